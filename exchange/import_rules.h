// The imports of name lists and address books: which field a column fills
// (by its header text), what each cell writes, how a row is completed, and
// the new group the rows become, written in one transaction.
#pragma once

#include "db/record_db.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace nexalia::exchange {

class SheetCells;

// The header aliases of Excel name lists and of CSV address books differ a little.
enum class ImportVariant { Excel, Csv };

struct ImportHeader {
    QStringList texts;                // column j has texts[j - 1]
    bool has_name_header = false;     // a text "姓名" or "名"
    bool has_birthday_header = false; // a text "生日", "出生日" or "公历生日"
};
ImportHeader make_import_header(const QStringList &texts);

// The working values of the row being imported.
struct ImportRowValues {
    QString full_name;
    bool has_full_name = false;
    QString given_name, surname; // the right-most non-empty "名" and "姓"
    QString home_address;
    bool home_address_given = false;
    QString home_province, home_city, home_street;
    QString work_address;
    bool work_address_given = false;
    QString work_country, work_province, work_city, work_street;
    bool gender_seen = false;
};

// The field values a row writes, by field name; a later write of a field
// replaces an earlier one.
using ImportRecord = QMap<QString, QVariant>;

// Applies one cell under its header text (matched byte for byte) to the row.
// Besides the aliases of name lists and address books, every column title the
// export writes names the field it came from, and the texts the export gives
// 婚姻 and 职业类型 read back as their values.
void apply_import_cell(const QString &header_text, const QString &value, ImportVariant variant,
                       const ImportHeader &header, ImportRowValues &row, ImportRecord &record);
// The fields that depend on the whole row: name and label, the two addresses,
// the gender when no "性别" cell was seen.
void complete_import_row(const ImportRowValues &row, ImportRecord &record);

// The header of a name list: row 1 from A on, blanks removed, up to the last
// non-empty cell before five empty ones (past Z as well: AA, AB, ...).
QStringList name_list_header(const SheetCells &cells);
// The last row (row 1 counting) with a non-empty cell among the first n
// columns before five rows without one.
int name_list_last_row(const SheetCells &cells, int n);
// Rows 2 to last_row, each with the cells of columns 1..n as they stand.
QList<QStringList> name_list_rows(const SheetCells &cells, int n, int last_row);

// Appends a new top-level group `group_name` after every node of "人际库",
// one person under it per row in row order, with consecutive new numbers,
// and marks the group expanded, all in one transaction. A row's cells past
// its own end or past the header are not applied. Returns the group's
// position, -1 when nothing was written (no library, a failed write).
int import_person_rows(db::Engine &engine, const QString &group_name, const ImportHeader &header,
                       const QList<QStringList> &rows, ImportVariant variant);

// For tests: called before each row (1-based) is written; false makes that
// write fail as a failing engine would.
using ImportRowHook = std::function<bool(int row)>;
void set_import_row_hook(ImportRowHook hook);

} // namespace nexalia::exchange
