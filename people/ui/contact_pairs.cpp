/*
 * Drives the paired caption buttons and text boxes of the contact pages. Each pair shows one
 * variant of a contact field at a time, chosen from a popup menu on its button, and the button's
 * caption names that variant. The constructor builds the menus and actions once, and attach_page
 * later binds each page's widgets by object name. Boxes show edits_ in edit mode and the shown
 * person's record otherwise, and user typing goes back into edits_. The captions are the shared
 * state: recognised_variant reads them back to learn which field a box holds, and work captions
 * follow the occupation type.
 */
#include "people/ui/contact_pairs.h"

#include "people/tree_store.h"
#include "people/ui/text_fields.h"
#include "platform/ui/line_edit_display.h"
#include "state/app_state.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

namespace nexalia::people {

using namespace contacts;

ContactPairs::ContactPairs(db::Engine &engine, ContactEdits &edits, std::function<int()> current_page,
                           QWidget *menu_parent)
    : QObject(menu_parent), engine_(engine), edits_(edits), current_page_(std::move(current_page)) {
    // There is one menu per menus() entry and one action per variant. items_ and menus_ are
    // indexed by the enum values, and each action's object name joins its menu name and caption.
    for (const MenuInfo &m : menus()) {
        QMenu *menu = new QMenu(menu_parent);
        menu->setObjectName(m.name.toString());
        for (Variant v : m.items) {
            QAction *item = menu->addAction(variant_info(v).caption.toString());
            item->setObjectName(m.name.toString() + u'_' + variant_info(v).caption.toString());
            connect(item, &QAction::triggered, this, [this, v] { on_variant_chosen(v); });
            items_[std::size_t(v)] = item;
        }
        menus_[std::size_t(m.menu)] = menu;
    }
}

void ContactPairs::attach_page(int page, QWidget *page_widget) {
    for (const PairInfo &p : pairs()) {
        if (p.page != page)
            continue;
        // A pair whose button or box is missing on the page stays unbound, and its button() and
        // box() stay null.
        QPushButton *button = page_widget->findChild<QPushButton *>(p.button.toString());
        QLineEdit *box = page_widget->findChild<QLineEdit *>(p.box.toString());
        if (!button || !box)
            continue;
        buttons_[std::size_t(p.pair)] = button;
        boxes_[std::size_t(p.pair)] = box;
        // The variants of one pair are fields of one length.
        limit_to_field(box, variant_info(first_variant(p.pair)).field.toString());
        const Pair pair = p.pair;
        connect(button, &QPushButton::clicked, this, [this, pair] { on_button_clicked(pair); });
        connect(box, &QLineEdit::textChanged, this, [this, pair] { on_box_text_changed(pair); });
        // Qt emits textEdited only for user typing, not for set_text_from_start, so only typing
        // reaches edits_. textChanged fires for both.
        connect(box, &QLineEdit::textEdited, this, [this, pair] { on_box_text_edited(pair); });
    }
}

void ContactPairs::on_button_clicked(Pair p) {
    const PairInfo &info = pair_info(p);
    QMenu *m = menu(info.menu);
    // The state of each item is set again on every click, so the menu fits the pair that opened
    // it.
    for (Variant v : menu_info(info.menu).items) {
        const ItemState state = menu_item_state(p, v);
        items_[std::size_t(v)]->setVisible(state.visible);
        items_[std::size_t(v)]->setEnabled(state.enabled);
    }
    QPushButton *b = button(p);
    if (b)
        m->popup(b->mapToGlobal(QPoint(b->width(), 0))); // at the button's top-right corner
}

QString ContactPairs::variant_text(Variant v) {
    AppState &s = app_state();
    // In edit mode the unsaved typed text wins over the stored record.
    if (s.edit_mode)
        return edits_.variant(v);
    const int number = s.current_record_id;
    // Looking up the number moves the engine to the library's first record of the shown person.
    // With no shown person, or no such record, the box is left empty.
    if (number == 0 || !go_to_number(engine_, number))
        return QString();
    return engine_.read(variant_info(v).field.toString()).toString();
}

void ContactPairs::show_variant(Pair p, Variant v, const QString &text) {
    if (!button(p) || !box(p))
        return;
    const QString caption = contacts::caption(v, occupation_type_);
    if (button(p)->text() != caption)
        button(p)->setText(caption); // before the box: its change already sees the new caption
    ui::set_text_from_start(box(p), text);
}

void ContactPairs::on_variant_chosen(Variant v) {
    // The variant goes to the pair on the visible page. A variant with no pair there changes
    // nothing.
    const std::optional<Pair> p = pair_for_variant(v, current_page_());
    if (p)
        show_variant(*p, v, variant_text(v));
}

void ContactPairs::on_box_text_changed(Pair p) {
    const PairInfo &info = pair_info(p);
    // Only a change in a box on the visible page is passed on, to each twin whose button shows the
    // same caption.
    if (info.page != current_page_() || !box(p))
        return;
    for (Pair twin : info.twins)
        if (button(twin) && box(twin) && button(twin)->text() == button(p)->text())
            ui::set_text_from_start(box(twin), box(p)->text());
}

void ContactPairs::on_box_text_edited(Pair p) {
    AppState &s = app_state();
    if (!s.edit_mode || !box(p))
        return;
    // The text is stored under the variant the caption names. A caption that names no variant
    // stores nothing.
    if (const std::optional<Variant> v = recognised_variant(p, button(p)->text()))
        edits_.variant(*v) = box(p)->text();
}

void ContactPairs::apply_vocabulary(int occupation_type) {
    // Types outside 0..7 are ignored, and the previous captions stay.
    if (occupation_type < 0 || occupation_type > 7)
        return;
    occupation_type_ = occupation_type;
    for (const VariantInfo &v : variants())
        if (v.work)
            items_[std::size_t(v.variant)]->setText(caption(v.variant, occupation_type));
    // Each work pair's button is reset to its first variant's caption, whatever variant it showed
    // before.
    for (const PairInfo &p : pairs())
        if (variant_info(first_variant(p.pair)).work && button(p.pair))
            button(p.pair)->setText(caption(first_variant(p.pair), occupation_type));
}

void ContactPairs::relabel_for_chosen_occupation(int occupation_type) {
    // Example: a work pair showing its second variant gets its first variant's caption from
    // apply_vocabulary. Now differs from named, so the box is refilled with the first variant's
    // text rather than keeping the other field's text.
    std::array<std::optional<Variant>, kPairCount> named;
    for (const PairInfo &p : pairs())
        if (button(p.pair))
            named[std::size_t(p.pair)] = recognised_variant(p.pair, button(p.pair)->text());
    apply_vocabulary(occupation_type);
    for (const PairInfo &p : pairs()) {
        if (!button(p.pair) || !box(p.pair))
            continue;
        const std::optional<Variant> now = recognised_variant(p.pair, button(p.pair)->text());
        if (now && now != named[std::size_t(p.pair)])
            ui::set_text_from_start(box(p.pair), variant_text(*now));
    }
}

void ContactPairs::show_record(db::Database &rec, bool) {
    apply_vocabulary(rec.read_int(QStringLiteral("职业类型")));
    auto field_text = [&rec](QStringView f) { return rec.read_text(f.toString()); };
    // Messaging pairs show the variant picked from the record's fields. Every other pair shows its
    // first variant.
    const Variant messaging = shown_messaging_variant(field_text);
    for (const PairInfo &p : pairs()) {
        const bool is_messaging = menu_info(p.menu).menu == Menu::Messaging;
        const Variant v = is_messaging ? messaging : first_variant(p.pair);
        show_variant(p.pair, v, field_text(variant_info(v).field));
    }
}

void ContactPairs::redisplay() {
    db::Database *rec = engine_.current();
    if (!rec)
        return;
    // The work captions follow the stored occupation type, not a discarded choice.
    if (const int stored_type = rec->read_int(QStringLiteral("职业类型")); stored_type != occupation_type_)
        apply_vocabulary(stored_type);
    for (const PairInfo &p : pairs()) {
        if (!button(p.pair) || !box(p.pair))
            continue;
        // Each box is refilled from the field its caption names. A box whose caption names no
        // variant keeps its text.
        if (const std::optional<Variant> v = recognised_variant(p.pair, button(p.pair)->text()))
            ui::set_text_from_start(box(p.pair), rec->read_text(variant_info(*v).field.toString()));
    }
}

void ContactPairs::clear() {
    // The occupation type is set to 0 directly and through apply_vocabulary, then every pair shows
    // its first variant with an empty box.
    occupation_type_ = 0;
    apply_vocabulary(0);
    for (const PairInfo &p : pairs())
        show_variant(p.pair, first_variant(p.pair), QString());
}

} // namespace nexalia::people
