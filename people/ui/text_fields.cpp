/*
 * Links a page's line edits, found by object name, to person fields of a record, so that they can
 * be shown, written, cleared and limited in length. Each helper works through the TextField list
 * in order.
 */
#include "people/ui/text_fields.h"

#include "library/person_schema.h"
#include "platform/ui/byte_length_validator.h"
#include "platform/ui/line_edit_display.h"

#include <QLineEdit>

namespace nexalia::people {

namespace {
QLineEdit *box_of(const QWidget *page, const TextField &f) {
    // The box is looked up among all the page's descendants by object name on every call.
    return page->findChild<QLineEdit *>(QString::fromUtf16(f.box));
}
} // namespace

void limit_to_field(QLineEdit *box, const QString &field) {
    // Only a Text field gets a validator; an unknown name or another field type leaves the box
    // unlimited. The box is the validator's parent, so it goes with the box.
    if (const db::FieldDef *f = library::person_field(field); f && f->type == db::FieldType::Text)
        box->setValidator(new ui::ByteLengthValidator(f->length, box));
}

void limit_text_fields(QWidget *page, std::span<const TextField> fields) {
    for (const TextField &f : fields)
        limit_to_field(box_of(page, f), QString::fromUtf16(f.field));
}

void show_text_fields(QWidget *page, std::span<const TextField> fields, const db::Database &rec) {
    for (const TextField &f : fields)
        ui::set_text_from_start(box_of(page, f), rec.read_text(QString::fromUtf16(f.field)));
}

// Writes stop at the first failure, so fields earlier in the list stay written in rec.
bool write_text_fields(const QWidget *page, std::span<const TextField> fields, db::Database &rec) {
    for (const TextField &f : fields)
        if (!rec.write(QString::fromUtf16(f.field), box_of(page, f)->text()))
            return false;
    return true;
}

void clear_text_fields(QWidget *page, std::span<const TextField> fields) {
    for (const TextField &f : fields)
        box_of(page, f)->clear();
}

} // namespace nexalia::people
