#include "people/ui/text_fields.h"

#include <QLineEdit>

namespace nexalia::people {

namespace {
QLineEdit *box_of(const QWidget *page, const TextField &f) {
    return page->findChild<QLineEdit *>(QString::fromUtf16(f.box));
}
} // namespace

void show_text_fields(QWidget *page, std::span<const TextField> fields, const db::Database &rec) {
    for (const TextField &f : fields)
        box_of(page, f)->setText(rec.read_text(QString::fromUtf16(f.field)));
}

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
