// ReminderWindow ("提醒"): today's interaction, affairs and birthday
// reminders. Built from the records read beforehand, before it is shown; it
// processes no events while it builds, and reads the clock once for all
// three lists.
#pragma once

#include "relations/ui/library_records.h"

#include <QWidget>

#include <memory>

class QTreeWidget;

namespace Ui {
class ReminderWindow;
}

namespace nexalia::relations {

class ReminderWindow : public QWidget {
    Q_OBJECT

public:
    // settings_directory: the folder of "SET.DLL", where 提醒选择框 writes
    // the reminder switch.
    explicit ReminderWindow(const QString &settings_directory, QWidget *parent = nullptr);
    ~ReminderWindow() override;

    // Fills the three lists from the records as due today, shows the pages
    // that have rows and 提醒选择框 as automatic reminding stands. False when
    // nothing is to be reminded.
    bool build_reminder_window(const QList<LibraryRecord> &records, bool auto_remind);
    // The rows of the two plan lists, in the order shown.
    const PlanList &interaction_reminders() const { return interactions_; }
    const PlanList &affairs_reminders() const { return affairs_; }
    bool has_birthday_reminders() const { return has_birthdays_; }

    // 选择框_显示提醒 changed: 提醒选择框 shows the opposite.
    void show_auto_remind(bool auto_remind);

signals:
    // A row was double-clicked: the person numbered item_number named name.
    void person_requested(int item_number, const QString &name);
    // 提醒选择框 changed automatic reminding.
    void auto_remind_changed(bool auto_remind);

private:
    // Handlers.
    void show_interaction_reminder_detail();
    void show_affairs_reminder_detail();
    void mark_birthday_reminder_row();
    void set_no_auto_reminder(bool checked);

    void fill_plan_rows(QTreeWidget *list, const PlanList &rows);
    void show_plan_detail(QTreeWidget *list, const PlanList &rows, bool affairs);
    void request_person(QTreeWidget *list);

    const QString settings_directory_;
    PlanList interactions_, affairs_;
    bool has_birthdays_ = false;
    std::unique_ptr<Ui::ReminderWindow> ui;
};

// Marks row (0-based) of a list in column `column` with "√", clearing the others.
void mark_list_row(QTreeWidget *list, int row, int column);

} // namespace nexalia::relations
