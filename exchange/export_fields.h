// What an export writes: the 54 fields the export page offers, the cell text
// of one field of a person, the persons the five selection commands of tree
// view 2 choose, and the table of titles and cell texts both exports write.
#pragma once

#include "db/record_db.h"
#include "platform/dates.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace nexalia::exchange {

// The field number standing for the age computed from 出生日.
constexpr int kAgeField = 10000;

// One item of the export page's field list: its title and its field number.
struct ExportField {
    const char16_t *title;
    int number;
};
// The 54 fields in list order.
const QList<ExportField> &export_fields();

// The names an export cell gives the coded fields 婚姻 and 职业类型, by the
// stored value; a value without a name (婚姻 0) has the empty text.
const QStringList &marriage_names();
const QStringList &occupation_type_names();

// The date text of an export cell: 2012年1月5日, followed by the time of day
// without its trailing zero parts (10时30分, 10时, 10时30分15秒).
QString export_date_text(dates::DateTime v);

// The text of field `number` of the current record of `db`: genders, marriage
// and occupation types by name, 出生日 as its date text, kAgeField as the age
// in calendar years ("未知" for both without a known birth date), every other
// field as stored.
QString export_field_text(const db::Database &db, int number);

// 1..26 "a".."z", 27..52 "aa".."az", 53..78 "ba".."bz", above 78 "".
QString excel_column_name(int column);

// The condition that finds a person by 项目编号.
db::Condition export_person_condition(int number);

// The five selection commands of 右键3 on the export page.
enum class ExportSelectionRule { PersonOnly, PersonAndChildren, PersonAndBranches, Children, Branches };

// The 项目编号s a command takes on the item at position n of the library
// "人际库": the item first for the commands offered on a person, then the
// persons under it in file order, each number once. A position no record
// holds takes nothing.
QList<int> build_export_selection(db::Engine &engine, ExportSelectionRule rule, int n);

// The titles and cell texts of one export.
struct ExportTable {
    QStringList titles;
    QList<QStringList> rows;
};

// The rows of the persons of `selection` (a number without a record gives
// none) with the fields of `numbers`, read in one pass over "人际库"; no rows
// when no library is open.
ExportTable collect_export_table(db::Engine &engine, const QList<int> &selection, const QList<int> &numbers,
                                 const QStringList &titles);

} // namespace nexalia::exchange
