// Excel workbooks: the person list the Excel export writes (.xlsx through
// libxlsxwriter) and the name lists the Excel import reads (.xlsx through
// libzip, .xls through freexl), told apart by their content.
#pragma once

#include "exchange/export_fields.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

namespace nexalia::exchange {

// Writes the table as the first worksheet of a new .xlsx at path, titles in
// row 1, every cell a string (an empty text leaves its cell empty); `tick` is
// called after every cell. False when the file could not be written.
bool write_person_list_workbook(const QString &path, const ExportTable &table, const std::function<void()> &tick = {});

// The cell texts of the first worksheet of a name list. A file that is no
// workbook, or a damaged one, reads as no cells.
class SheetCells {
public:
    // 1-based row and column (A is 1, AA 27); "" for an empty cell or one
    // outside a worksheet.
    QString cell(int row, int column) const;
    void set(int row, int column, const QString &text);
    bool empty() const { return cells_.isEmpty(); }
    // Every non-empty cell, in no particular order.
    void for_each(const std::function<void(int row, int column, const QString &text)> &f) const;
    void clear() { cells_.clear(); }

private:
    QHash<qint64, QString> cells_;
};

// Cell texts: numbers as "%.15g", date cells as the date text, booleans TRUE
// and FALSE, strings as they stand, formulas by their stored result.
SheetCells read_name_list_workbook(const QString &path);
SheetCells read_xlsx(const QByteArray &bytes);
// freexl reads formula cells as empty and booleans as 1 and 0. freexl 1.0.6
// overruns memory and crashes on some damaged files, so read_xls runs it in a
// child process of its own: a child that fails, or takes more than
// `timeout_ms`, leaves the file unread.
SheetCells read_xls(const QString &path, int timeout_ms = 30000);
// The same inside this process (for the fuzzer, which must see freexl run).
SheetCells read_xls_in_this_process(const QString &path);

} // namespace nexalia::exchange
