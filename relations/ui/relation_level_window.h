// RelationLevelWindow: every person with the judgement of their levels, the
// advice for the user's development intention and their star level, which
// can be set here for the chosen row.
#pragma once

#include "relations/ui/library_records.h"

#include <QWidget>

#include <memory>

namespace Ui {
class RelationLevelWindow;
}

namespace nexalia {
struct AppState;
}

namespace nexalia::relations {

class RelationLevelWindow : public QWidget {
    Q_OBJECT

public:
    RelationLevelWindow(db::Engine &engine, AppState &state, QWidget *parent = nullptr);
    ~RelationLevelWindow() override;

    // Caption by the intention, the list from the records, the first row chosen.
    void init_relation_level_window(const QList<LibraryRecord> &records);

    // Handlers.
    void show_relation_level_person();
    void locate_relation_level_person();
    void view_relation_level_person();
    void set_star_level_from_level_window(int item);

signals:
    // The person numbered item_number named name is wanted in the main window.
    void person_requested(int item_number, const QString &name);
    // 星级 of every record numbered item_number is now level.
    void star_level_written(int item_number, int level);

private:
    void fill_relation_level_list(const QList<LibraryRecord> &records);
    void show_levels_of(int item_number);
    int marked_row() const;

    db::Engine &engine_;
    AppState &state_;
    std::unique_ptr<Ui::RelationLevelWindow> ui;
};

} // namespace nexalia::relations
