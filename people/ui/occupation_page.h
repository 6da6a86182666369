// The page 职业信息: the occupation type, which names the page's fields and
// work contacts, and the work data of the shown person.
#pragma once

#include "people/record_part.h"
#include "people/ui/main_page.h"

#include <memory>

namespace nexalia::ui {
class ViewLock;
}

namespace Ui {
class OccupationPage;
}

namespace nexalia::people {

class OccupationPage : public MainPage, public RecordPart {
    Q_OBJECT

public:
    explicit OccupationPage(const PageContext &context, QWidget *parent = nullptr);
    ~OccupationPage() override;

    QWidget *page_shown(bool edit_mode) override;
    void place(int W, int H) override;

    void show_record(db::Database &rec, bool new_person) override;
    void redisplay() override;
    void set_edit_mode(bool editing) override;
    bool write_record(db::Database &rec, bool is_me) override;
    void clear() override;

    // The captions of the page for an occupation type (0–7; others change nothing).
    void apply_occupation_labels(int type);
    void relabel_occupation_page(int type) { apply_occupation_labels(type); }

signals:
    // The work contacts follow the occupation type.
    // The page names another occupation type: the stored one of a shown person ...
    void occupation_type_changed(int type);
    // ... or the one the user chose in 职业类型组合框.
    void occupation_type_chosen(int type);

private:
    void show_fields(const db::Database &rec);

    std::unique_ptr<Ui::OccupationPage> ui;
    ui::ViewLock *lock_ = nullptr; // the record boxes, locked in view mode
};

} // namespace nexalia::people
