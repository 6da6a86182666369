// ReminderWindow ("提醒"): today's interaction, affairs and birthday
// reminders. Built from the records read beforehand, before it is shown; it
// processes no events while it builds.
#pragma once

#include "relations/ui/library_records.h"

#include <QWidget>

#include <memory>

class QTreeWidget;

namespace Ui {
class ReminderWindow;
}

namespace nexalia {
struct AppState;
}

namespace nexalia::relations {

class ReminderWindow : public QWidget {
    Q_OBJECT

public:
    explicit ReminderWindow(AppState &state, QWidget *parent = nullptr);
    // Empties the reminder rows of the application state.
    ~ReminderWindow() override;

    // Fills the three lists from the records and shows the pages that have
    // rows. False when nothing is to be reminded.
    bool build_reminder_window(const QList<LibraryRecord> &records);
    // Whether a built window with reminders is to be shown (automatic
    // reminding on, or asked for from the menu).
    bool wanted() const;

    // Handlers.
    void show_interaction_reminder_detail();
    void show_affairs_reminder_detail();
    void mark_birthday_reminder_row();
    void set_no_auto_reminder(bool checked);
    // 选择框_显示提醒 changed: 提醒选择框 shows the opposite.
    void show_auto_remind();

signals:
    // A row was double-clicked: the person numbered item_number named name.
    void person_requested(int item_number, const QString &name);
    // 提醒选择框 changed automatic reminding.
    void auto_remind_changed(bool auto_remind);

private:
    void fill_plan_rows(QTreeWidget *list, const PlanList &rows);
    void show_plan_detail(QTreeWidget *list, const PlanList &rows, bool affairs);
    void request_person(QTreeWidget *list);

    AppState &state_;
    std::unique_ptr<Ui::ReminderWindow> ui;
};

// Marks row (0-based) of a list in column `column` with "√", clearing the others.
void mark_list_row(QTreeWidget *list, int row, int column);

} // namespace nexalia::relations
