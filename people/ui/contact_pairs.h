// The contact pairs of the general, personal and occupation pages: a button
// that names a variant (home phone or fax, mobile 1 or 2, …) and the box that
// shows it. The pairs of two pages that name the same variant mirror each
// other; in edit mode the typed text is kept per variant until the save. The
// pairs are found by their object names in the pages handed over.
#pragma once

#include "people/contact_edits.h"
#include "people/contact_items.h"
#include "people/record_part.h"

#include <QObject>

#include <array>
#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace nexalia::people {

class ContactPairs : public QObject, public RecordPart {
    Q_OBJECT

public:
    // current_page: the index of the main tab's current page; edits: the texts
    // held in edit mode.
    ContactPairs(db::Engine &engine, ContactEdits &edits, std::function<int()> current_page, QWidget *menu_parent);

    // Takes the pairs of one record page (0 general, 1 personal, 2 occupation).
    void attach_page(int page, QWidget *page_widget);

    void show_record(db::Database &rec, bool new_person) override;
    void redisplay() override;
    void clear() override;

    // The work captions of the menus and buttons for an occupation type.
    void apply_vocabulary(int occupation_type);
    // The same for a type the user chose: a box whose button now names another
    // variant shows that variant's text (what was typed stays with the variant
    // it was typed for).
    void relabel_for_chosen_occupation(int occupation_type);

    QMenu *menu(contacts::Menu m) const { return menus_[std::size_t(m)]; }
    QPushButton *button(contacts::Pair p) const { return buttons_[std::size_t(p)]; }
    QLineEdit *box(contacts::Pair p) const { return boxes_[std::size_t(p)]; }

    void on_button_clicked(contacts::Pair p);
    void on_variant_chosen(contacts::Variant v);
    void on_box_text_changed(contacts::Pair p);
    void on_box_text_edited(contacts::Pair p);

private:
    // The text a variant shows now: its edit slot in edit mode, else the
    // shown person's stored field.
    QString variant_text(contacts::Variant v);
    void show_variant(contacts::Pair p, contacts::Variant v, const QString &text);

    db::Engine &engine_;
    ContactEdits &edits_;
    std::function<int()> current_page_;
    std::array<QMenu *, contacts::kMenuCount> menus_{};
    std::array<QAction *, contacts::kVariantCount> items_{};
    std::array<QPushButton *, contacts::kPairCount> buttons_{};
    std::array<QLineEdit *, contacts::kPairCount> boxes_{};
    int occupation_type_ = 0;
};

} // namespace nexalia::people
