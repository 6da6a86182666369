// Comma-separated files: the address book the CSV export writes and the
// address book the CSV import reads.
#pragma once

#include "exchange/export_fields.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace nexalia::exchange {

// The bytes of an exported address book: the titles, then "\r\n" and the
// cells of each row, joined by ","; GB18030 without a byte-order mark and
// without a line break at the end; nothing at all without titles. A value
// holding ",", '"', CR or LF is enclosed in double quotes with its quotes
// doubled; every other value stands byte for byte.
QByteArray person_list_csv(const ExportTable &table);

// False for a file in an encoding the import cannot read: one that starts
// with a UTF-16 or UTF-32 byte-order mark, or that has a NUL byte in its
// first line or right after its line feed (UTF-16 without a mark).
bool address_book_encoding_readable(const QByteArray &bytes);

// The text of an address-book file: cut at the first NUL or 1A byte; UTF-8
// when it starts with a UTF-8 byte-order mark (dropped) or is valid UTF-8
// throughout, else GB18030.
QString address_book_text(const QByteArray &bytes);

// The lines of an address book, each cut into its cells. CR LF or LF ends a
// line (a lone CR is an ordinary character); the text after the last line end
// is a line only when it is not empty; an empty line has no cells and the
// empty piece after a final comma is no cell. A cell starting with '"' that
// has a closing quote is quoted: commas and line ends inside belong to it, ""
// stands for ", and text after the closing quote is appended. Any other quote
// is an ordinary character.
QList<QStringList> read_address_book(const QByteArray &bytes);

} // namespace nexalia::exchange
