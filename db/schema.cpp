/*
 * Builds the SQL for a library file's three tables, checks that an opened file holds exactly those
 * tables, and copies record values between two field lists. field_map pairs each target field with
 * a source field. mapped_select reads the source rows: order in column 0, identity in column 1,
 * mapped fields from column 2 on. full_insert prepares the target insert. bind_mapped fills its
 * field parameters and returns the number of the parameter where the caller binds identity, then
 * order. ByteSetCopier then copies each record's byte sets by identity, since byte sets have no
 * column in the record table.
 */
#include "db/schema.h"

#include "platform/text.h"

#include <QHash>

namespace nexalia::db {

namespace {

// Memo reaches TEXT through the default branch. BLOB is returned for Bytes, but create_table_sql
// never asks for it, because byte sets get no column.
const char *sql_type(FieldType t) {
    switch (t) {
    case FieldType::Integer:
    case FieldType::Logical: return "INTEGER";
    case FieldType::Real:
    case FieldType::DateTime: return "REAL";
    case FieldType::Bytes: return "BLOB";
    default: return "TEXT";
    }
}

// Types are compatible within the numeric group or within the textual group. Integer and DateTime
// match, Text and Memo match, Bytes matches only Bytes, and Text never matches Integer.
bool compatible(FieldType a, FieldType b) {
    return a == b || (is_numeric(a) && is_numeric(b)) || (is_textual(a) && is_textual(b));
}

// byte_set_table_sql fills in %1. The composite primary key makes SQLite create
// sqlite_autoindex_byte_sets_1, the only index schema_is_sound accepts.
const char *const kByteSetTable = "CREATE TABLE %1 (record INTEGER NOT NULL, field INTEGER NOT NULL, "
                                  "data BLOB NOT NULL, PRIMARY KEY (record, field))";
// schema_is_sound compares the SQL kept in the file with this exact text, so any edit here also
// changes what counts as a sound file.
const char *const kFieldTable = "CREATE TABLE fields (no INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                                "type INTEGER NOT NULL, length INTEGER NOT NULL)";

// Any int can be cast to FieldType. Numbers outside the enumerators, such as 4, fall past the
// switch and give false.
bool valid_type(int t) {
    switch (FieldType(t)) {
    case FieldType::Integer:
    case FieldType::Real:
    case FieldType::Logical:
    case FieldType::DateTime:
    case FieldType::Text:
    case FieldType::Bytes:
    case FieldType::Memo: return true;
    }
    return false;
}

// The SQL SQLite keeps for a table the engine made under `name`, or under
// another name and then renamed (SQLite then quotes the new name).
bool made_by_engine(const QByteArray &kept, const QByteArray &made, const char *name) {
    // For "fields", plain is `CREATE TABLE fields (` and renamed is `CREATE TABLE "fields" (`. A
    // renamed table matches when everything after its prefix equals everything after made's
    // prefix.
    const QByteArray plain = "CREATE TABLE " + QByteArray(name) + " (";
    const QByteArray renamed = "CREATE TABLE \"" + QByteArray(name) + "\" (";
    return made.startsWith(plain)
           && (kept == made || (kept.startsWith(renamed) && kept.mid(renamed.size()) == made.mid(plain.size())));
}

} // namespace

bool is_numeric(FieldType t) {
    return t == FieldType::Integer || t == FieldType::Real || t == FieldType::Logical || t == FieldType::DateTime;
}

bool is_textual(FieldType t) { return t == FieldType::Text || t == FieldType::Memo; }

bool is_stored_in_row(const FieldDef &f) { return f.type != FieldType::Bytes; }

QVariant blank_value(FieldType t) {
    switch (t) {
    case FieldType::Integer: return 0;
    case FieldType::Real:
    case FieldType::DateTime: return 0.0;
    case FieldType::Logical: return false;
    case FieldType::Bytes: return QByteArray();
    default: return QString();
    }
}

QVariant coerce(const FieldDef &f, const QVariant &v) {
    switch (f.type) {
    case FieldType::Integer: {
        // Doubles are cut toward zero by int(), so 2.9 becomes 2 and -2.9 becomes -2. Strings go
        // through text_to_number first.
        if (v.typeId() == QMetaType::Double)
            return int(v.toDouble());
        if (v.typeId() == QMetaType::QString)
            return int(text::text_to_number(v.toString()));
        return v.toInt();
    }
    case FieldType::Real:
    case FieldType::DateTime:
        if (v.typeId() == QMetaType::QString)
            return text::text_to_number(v.toString());
        return v.toDouble();
    case FieldType::Logical: return v.toBool();
    case FieldType::Bytes: return v.toByteArray();
    case FieldType::Text: {
        // No text of n UTF-16 units takes more than 4n GB18030 bytes.
        const QString s = v.toString();
        // With a length of 20, a text of 5 units passes unchanged because 5 × 4 ≤ 20. A text of 6
        // units is cut by gb_left.
        return s.size() * 4 <= f.length ? s : text::gb_left(s, f.length);
    }
    case FieldType::Memo: return v.toString();
    }
    return v;
}

// Names compare lowercased, so "Name" and "NAME" are duplicates. The hidden column names are
// refused so that no field collides with _order or _id. An empty list is invalid.
bool valid_field_list(const QList<FieldDef> &fields) {
    if (fields.isEmpty())
        return false;
    QSet<QString> names;
    for (const FieldDef &f : fields) {
        const QString key = f.name.toLower();
        if (f.name.isEmpty() || names.contains(key) || key == QLatin1String(kOrderColumn)
            || key == QLatin1String(kIdColumn))
            return false;
        names.insert(key);
    }
    return true;
}

// A map in field_map's form where field k takes source field k; n = 3 gives [0, 1, 2].
QList<int> identity_map(int n) {
    QList<int> map;
    for (int k = 0; k < n; ++k)
        map.append(k);
    return map;
}

// The fields (Name Text, Photo Bytes, Age Integer) give the columns Name TEXT, Age INTEGER, _id
// INTEGER NOT NULL, _order INTEGER PRIMARY KEY. _order therefore aliases the rowid and sets the
// file order.
QByteArray create_table_sql(const char *table, const QList<FieldDef> &fields) {
    QByteArray sql = "CREATE TABLE " + QByteArray(table) + " (";
    for (const FieldDef &f : fields)
        if (is_stored_in_row(f))
            sql += quoted(f.name) + ' ' + sql_type(f.type) + ", ";
    return sql + kIdColumn + " INTEGER NOT NULL, " + kOrderColumn + " INTEGER PRIMARY KEY)";
}

// Definitions are numbered from 1 in list order, which schema_is_sound requires when it reads them
// back.
bool write_field_table(sqlite3 *conn, const QList<FieldDef> &fields) {
    if (!exec_in_transaction(conn, "DELETE FROM fields"))
        return false;
    Stmt ins(conn, "INSERT INTO fields (no, name, type, length) VALUES (?, ?, ?, ?)");
    for (int i = 0; i < fields.size(); ++i) {
        ins.bind(1, i + 1, FieldType::Integer);
        ins.bind(2, fields[i].name, FieldType::Text);
        ins.bind(3, int(fields[i].type), FieldType::Integer);
        ins.bind(4, fields[i].length, FieldType::Integer);
        if (ins.step() != SQLITE_DONE)
            return false;
        // The reset lets the single prepared insert be reused for the next field.
        ins.reset();
    }
    return true;
}

QByteArray byte_set_table_sql(const char *table) { return QByteArray(kByteSetTable).replace("%1", table); }

bool create_schema(sqlite3 *conn, const QList<FieldDef> &fields) {
    // && stops at the first failing step, so the definitions are written only after all three
    // tables exist.
    return exec_in_transaction(conn, kFieldTable) && exec_in_transaction(conn, create_table_sql("records", fields))
           && exec_in_transaction(conn, byte_set_table_sql("byte_sets")) && write_field_table(conn, fields);
}

bool schema_is_sound(sqlite3 *conn) {
    QHash<QByteArray, QByteArray> tables; // name -> SQL
    int indexes = 0;
    // Every table and index has a b-tree of its own, none on the schema's own
    // page 1: two entries on one b-tree would read each other's rows (only a
    // full integrity check would find that later).
    QSet<qint64> root_pages;
    Stmt entries(conn, "SELECT type, name, tbl_name, sql, rootpage FROM sqlite_master");
    const bool listed = for_each_row(entries, [&](Stmt &st) {
        const qint64 root = sqlite3_column_int64(st.get(), 4);
        // Views and triggers have rootpage 0, so the test root < 2 rejects them along with
        // anything on page 1. A second table of an already seen name falls to the index branch and
        // fails there.
        if (root < 2 || root_pages.contains(root))
            return false;
        root_pages.insert(root);
        const QByteArray type = st.column(0, FieldType::Text).toString().toUtf8();
        const QByteArray name = st.column(1, FieldType::Text).toString().toUtf8();
        if (type == "table" && !tables.contains(name)) {
            tables.insert(name, st.column(3, FieldType::Text).toString().toUtf8());
            return true;
        }
        // The one index: SQLite's own for the byte sets' primary key.
        ++indexes;
        return type == "index" && name == "sqlite_autoindex_byte_sets_1"
               && st.column(2, FieldType::Text).toString() == u"byte_sets"
               && sqlite3_column_type(st.get(), 3) == SQLITE_NULL;
    });
    // Exactly one index and three tables; the fields and byte_sets tables must match the engine's
    // SQL.
    if (!listed || indexes != 1 || tables.size() != 3 || !made_by_engine(tables.value("fields"), kFieldTable, "fields")
        || !made_by_engine(tables.value("byte_sets"), byte_set_table_sql("byte_sets"), "byte_sets"))
        return false;
    QList<FieldDef> fields;
    Stmt defs(conn, "SELECT no, name, type, length FROM fields ORDER BY no");
    const bool read = for_each_row(defs, [&](Stmt &st) {
        if (fields.size() == kMaxFields || st.column(0, FieldType::Integer).toInt() != fields.size() + 1
            || !valid_type(st.column(2, FieldType::Integer).toInt()))
            return false;
        fields.append({st.column(1, FieldType::Text).toString(), FieldType(st.column(2, FieldType::Integer).toInt()),
                       st.column(3, FieldType::Integer).toInt()});
        return fields.last().length >= 0;
    });
    // The record table must equal what create_table_sql makes from these definitions, so its
    // columns agree with the field list in order and type.
    return read && valid_field_list(fields)
           && made_by_engine(tables.value("records"), create_table_sql("records", fields), "records");
}

// Takes the first source field whose name matches case-insensitively and whose type is compatible.
// For the target Age Integer and the sources age Text and AGE Real, the result is 1.
QList<int> field_map(const QList<FieldDef> &to, const QList<FieldDef> &from) {
    QList<int> map;
    for (const FieldDef &t : to) {
        int found = -1;
        for (int i = 0; i < from.size() && found < 0; ++i)
            if (from[i].name.compare(t.name, Qt::CaseInsensitive) == 0 && compatible(t.type, from[i].type))
                found = i;
        map.append(found);
    }
    return map;
}

// Unmapped fields and byte-set fields add no column, which keeps the column count in step with
// bind_mapped's col counter.
QByteArray mapped_select(const QList<FieldDef> &to, const QList<FieldDef> &from, const QList<int> &map) {
    QByteArray sql = "SELECT " + QByteArray(kOrderColumn) + ", " + kIdColumn;
    for (int k = 0; k < map.size(); ++k)
        if (map[k] >= 0 && is_stored_in_row(to[k]))
            sql += ", " + quoted(from[map[k]].name);
    return sql + " FROM records";
}

// With two row fields, parameters 1 and 2 are the fields, 3 is _id and 4 is _order.
QByteArray full_insert(const QList<FieldDef> &to, const QByteArray &table) {
    QByteArray sql = "INSERT INTO " + table + " (", marks;
    for (const FieldDef &f : to) {
        if (!is_stored_in_row(f))
            continue;
        sql += quoted(f.name) + ", ";
        marks += "?, ";
    }
    return sql + kIdColumn + ", " + kOrderColumn + ") VALUES (" + marks + "?, ?)";
}

int bind_mapped(Stmt &ins, const Stmt &sel, const QList<FieldDef> &to, const QList<FieldDef> &from,
                const QList<int> &map) {
    int col = 2, param = 1;
    // col advances only past mapped row fields, just as mapped_select emits them. param advances
    // for every row field, because the insert lists them all.
    for (int k = 0; k < map.size(); ++k) {
        const FieldDef &t = to[k];
        if (!is_stored_in_row(t))
            continue;
        if (map[k] < 0) {
            ins.bind(param++, blank_value(t.type), t.type);
            continue;
        }
        const FieldDef &f = from[map[k]];
        // A value passes unchanged only when the types agree and a Text target is at least as long
        // as the source, so no cut is needed. Otherwise coerce converts or cuts it.
        if (t.type == f.type && (t.type != FieldType::Text || t.length >= f.length))
            ins.bind_column(param++, sel, col);
        else
            ins.bind(param++, coerce(t, sel.column(col, f.type)), t.type);
        ++col;
    }
    return param;
}

ByteSetCopier::ByteSetCopier(sqlite3 *from, sqlite3 *to, const QList<FieldDef> &to_fields, const QList<int> &map,
                             const char *to_table)
    : sel_(from, "SELECT data FROM byte_sets WHERE record = ? AND field = ?"),
      ins_(to, "INSERT OR REPLACE INTO " + QByteArray(to_table) + " (record, field, data) VALUES (?, ?, ?)") {
    // The pairs are 1-based field numbers, as the byte_sets table's field column holds them.
    for (int k = 0; k < map.size(); ++k)
        if (map[k] >= 0 && !is_stored_in_row(to_fields[k]))
            pairs_.append({map[k] + 1, k + 1});
    // With no byte-set field mapped, ok_ stays true and holders_ stays empty, so copy succeeds for
    // every record without reading anything.
    if (pairs_.isEmpty())
        return;
    // Most records hold no byte set: know which do, and look only there.
    Stmt holders(from, "SELECT DISTINCT record FROM byte_sets");
    // ok_ is false when either statement failed to prepare or listing the holders failed.
    ok_ = sel_.ok() && ins_.ok() && for_each_row(holders, [&](Stmt &st) {
              holders_.insert(sqlite3_column_int64(st.get(), 0));
              return true;
          });
}

bool ByteSetCopier::copy(qint64 from_id, qint64 to_id) {
    if (!ok_)
        return false;
    // A record that holds no byte set needs no query.
    if (!holders_.contains(from_id))
        return true;
    for (const auto &[from_field, to_field] : std::as_const(pairs_)) {
        sel_.bind(1, from_id, FieldType::Integer);
        sel_.bind(2, from_field, FieldType::Integer);
        // A failed read is a failure, never "no byte set".
        int rc = sel_.step();
        // A missing byte set leaves rc at SQLITE_DONE and the loop goes on. A failed read or
        // insert leaves another code and ends the copy with false. ins_ steps before sel_ is reset
        // because bind_column hands over sel_'s value.
        if (rc == SQLITE_ROW) {
            ins_.bind(1, to_id, FieldType::Integer);
            ins_.bind(2, to_field, FieldType::Integer);
            ins_.bind_column(3, sel_, 0);
            rc = ins_.step();
            ins_.reset();
        }
        sel_.reset();
        if (rc != SQLITE_DONE)
            return false;
    }
    return true;
}

} // namespace nexalia::db
