// The tables of a library file and the SQL that builds, fills and maps them.
#pragma once

#include "db/statements.h"

#include <QList>
#include <QPair>
#include <QSet>

namespace nexalia::db {

// Hidden columns of the record table: the file order (SQLite's rowid) and the
// record's identity, which keys its byte sets and never changes while the
// record lives in this file.
constexpr const char *kOrderColumn = "_order";
constexpr const char *kIdColumn = "_id";
// Order keys are spaced: a whole file is written with keys kOrderGap apart,
// and an appended record takes the last key plus kOrderGap, so that records
// inserted between others find keys free between their neighbours.
constexpr qint64 kOrderGap = qint64(1) << 20;
// No file may ask for more fields than this (the person library has 96).
constexpr int kMaxFields = kMaxColumns - 10;

bool is_numeric(FieldType t);
bool is_textual(FieldType t);
bool is_stored_in_row(const FieldDef &f);
QVariant blank_value(FieldType t);
// The value as the field stores it: numbers converted, texts cut to the
// field's length at a whole character.
QVariant coerce(const FieldDef &f, const QVariant &v);
bool valid_field_list(const QList<FieldDef> &fields);
QList<int> identity_map(int n);

QByteArray create_table_sql(const char *table, const QList<FieldDef> &fields);
QByteArray byte_set_table_sql(const char *table);
// Replaces the field definitions kept in the file (inside a transaction).
bool write_field_table(sqlite3 *conn, const QList<FieldDef> &fields);
// Creates the tables of a new database file on an open connection, inside
// a transaction.
bool create_schema(sqlite3 *conn, const QList<FieldDef> &fields);
// Whether the file holds this engine's tables and nothing else (no view,
// trigger, virtual table or other table or index), each exactly as the
// engine makes them, with a field list of at most kMaxFields valid fields
// that matches the record table column for column.
bool schema_is_sound(sqlite3 *conn);

// For each field of `to`, the index of the field of `from` with its name and
// a compatible type, or -1.
QList<int> field_map(const QList<FieldDef> &to, const QList<FieldDef> &from);
// SELECT of the order and identity columns, then the row-stored source fields
// that `map` takes, in target order; it feeds bind_mapped.
QByteArray mapped_select(const QList<FieldDef> &to, const QList<FieldDef> &from, const QList<int> &map);
// INSERT INTO table (the row-stored fields, identity, order) VALUES (...).
QByteArray full_insert(const QList<FieldDef> &to, const QByteArray &table);
// Binds the field parameters of a full_insert from the current row of a
// mapped_select: values pass unchanged where the field types agree, are
// converted where they differ, and unmatched fields get blank values.
// Returns the number of the next parameter. Values passed unchanged are not
// copied: `ins` steps before `sel` does.
int bind_mapped(Stmt &ins, const Stmt &sel, const QList<FieldDef> &to, const QList<FieldDef> &from,
                const QList<int> &map);

// Copies the byte sets that `map` takes from records of the database on
// `from` to records of the one on `to` (the same connection when a table is
// rebuilt in place).
class ByteSetCopier {
public:
    ByteSetCopier(sqlite3 *from, sqlite3 *to, const QList<FieldDef> &to_fields, const QList<int> &map,
                  const char *to_table = "byte_sets");
    // False when reading or writing failed (or the copier could not start).
    bool copy(qint64 from_id, qint64 to_id);
    // False when the copier could not start (a failed read of the byte sets).
    bool ok() const { return ok_; }

private:
    Stmt sel_, ins_;
    bool ok_ = true;
    QList<QPair<int, int>> pairs_; // (source field number, target field number)
    QSet<qint64> holders_;         // source records that hold a byte set
};

} // namespace nexalia::db
