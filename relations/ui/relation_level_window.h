// RelationLevelWindow: every person with the judgement of their levels, the
// advice for the user's development intention and their star level, which
// can be set here for the chosen row.
#pragma once

#include "relations/ui/library_records.h"

#include <QWidget>

#include <memory>

class QTreeWidgetItem;

namespace Ui {
class RelationLevelWindow;
}

namespace nexalia::relations {

class RelationLevelWindow : public QWidget {
    Q_OBJECT

public:
    // intention: the development intention (1..5) the advice follows;
    // my_energy: the user's own energy the judgement is measured against.
    RelationLevelWindow(db::Engine &engine, int intention, int my_energy, QWidget *parent = nullptr);
    ~RelationLevelWindow() override;

    // Caption by the intention, the list from the records, the first row chosen.
    void init_relation_level_window(const QList<LibraryRecord> &records);
    // 项目编号 of the chosen person (the row marked "√"); 0 before any.
    int chosen_person() const { return chosen_number_; }

signals:
    // The person numbered item_number named name, still in the library, is
    // wanted in the main window.
    void person_requested(int item_number, const QString &name);
    // 星级 of every record numbered item_number is now level.
    void star_level_written(int item_number, int level);

private:
    // Handlers.
    void show_relation_level_person();
    void locate_relation_level_person();
    void view_relation_level_person();
    void set_star_level_from_level_window(int item);

    void fill_relation_level_list(const QList<LibraryRecord> &records);
    bool row_person_present(const QTreeWidgetItem *row, bool say);
    void show_levels_of(const QTreeWidgetItem *row);
    void request_person(const QTreeWidgetItem *row, bool say);
    int marked_row() const;

    db::Engine &engine_;
    const int intention_;
    const int my_energy_;
    int chosen_number_ = 0;
    // The row that was found without its person when it became current: the
    // double click that follows says so no second time.
    const QTreeWidgetItem *said_gone_ = nullptr;
    std::unique_ptr<Ui::RelationLevelWindow> ui;
};

} // namespace nexalia::relations
