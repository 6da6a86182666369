// The plain text fields of a record page: each person field shown, as
// stored, in the edit box of that name on the page.
#pragma once

#include "db/record_db.h"

#include <span>

class QLineEdit;
class QWidget;

namespace nexalia::people {

struct TextField {
    const char16_t *field; // the person field
    const char16_t *box;   // the edit box's object name
};

void show_text_fields(QWidget *page, std::span<const TextField> fields, const db::Database &rec);
// False when a write failed (the rest are not tried).
bool write_text_fields(const QWidget *page, std::span<const TextField> fields, db::Database &rec);
void clear_text_fields(QWidget *page, std::span<const TextField> fields);
// Lets the boxes take no more than their fields hold (GB18030 bytes), so that
// what a box shows is what the save stores.
void limit_text_fields(QWidget *page, std::span<const TextField> fields);
void limit_to_field(QLineEdit *box, const QString &field);

} // namespace nexalia::people
