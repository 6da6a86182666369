#include "db/record_db.h"

#include "platform/text.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace nexalia::db {

namespace {

// Hidden columns of the record table: the file order (SQLite's rowid) and the
// record's identity, which keys its byte sets and never changes while the
// record lives in this file.
constexpr const char *kOrderColumn = "_order";
constexpr const char *kIdColumn = "_id";

bool is_numeric(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::Real || t == FieldType::Logical
        || t == FieldType::DateTime;
}

bool is_textual(FieldType t) { return t == FieldType::Text || t == FieldType::Memo; }

const char *sql_type(FieldType t)
{
    switch (t) {
    case FieldType::Integer:
    case FieldType::Logical: return "INTEGER";
    case FieldType::Real:
    case FieldType::DateTime: return "REAL";
    case FieldType::Bytes: return "BLOB";
    default: return "TEXT";
    }
}

QByteArray quoted(const QString &name)
{
    QByteArray n = name.toUtf8();
    n.replace('"', "\"\"");
    return '"' + n + '"';
}

QVariant blank_value(FieldType t)
{
    switch (t) {
    case FieldType::Integer: return 0;
    case FieldType::Real:
    case FieldType::DateTime: return 0.0;
    case FieldType::Logical: return false;
    case FieldType::Bytes: return QByteArray();
    default: return QString();
    }
}

// The value as the field stores it: numbers converted, texts cut to the
// field's length at a whole character.
QVariant coerce(const FieldDef &f, const QVariant &v)
{
    switch (f.type) {
    case FieldType::Integer: {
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
        return s.size() * 4 <= f.length ? s : text::gb_left(s, f.length);
    }
    case FieldType::Memo: return v.toString();
    }
    return v;
}

bool compatible(FieldType a, FieldType b)
{
    return a == b || (is_numeric(a) && is_numeric(b)) || (is_textual(a) && is_textual(b));
}

// A prepared statement that finalises itself.
class Stmt {
public:
    Stmt(sqlite3 *db, const QByteArray &sql) { sqlite3_prepare_v2(db, sql.constData(), -1, &s_, nullptr); }
    // Borrows a statement kept elsewhere; it is reset when this one ends.
    explicit Stmt(sqlite3_stmt *borrowed) : s_(borrowed), owned_(false) {}
    Stmt(Stmt &&o) noexcept : s_(o.s_), owned_(o.owned_) { o.s_ = nullptr; }
    ~Stmt()
    {
        if (owned_)
            sqlite3_finalize(s_);
        else if (s_)
            reset();
    }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    bool ok() const { return s_ != nullptr; }
    sqlite3_stmt *get() const { return s_; }
    int step() { return s_ ? sqlite3_step(s_) : SQLITE_ERROR; }
    void reset() { sqlite3_reset(s_); sqlite3_clear_bindings(s_); }

    void bind(int i, const QVariant &v, FieldType t)
    {
        switch (t) {
        case FieldType::Integer:
        case FieldType::Logical: sqlite3_bind_int64(s_, i, v.toLongLong()); break;
        case FieldType::Real:
        case FieldType::DateTime: sqlite3_bind_double(s_, i, v.toDouble()); break;
        case FieldType::Bytes: {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(s_, i, b.isEmpty() ? "" : b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray u = v.toString().toUtf8();
            sqlite3_bind_text(s_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
        }
    }

    QVariant column(int i, FieldType t) const
    {
        switch (t) {
        case FieldType::Integer: return sqlite3_column_int(s_, i);
        case FieldType::Logical: return sqlite3_column_int(s_, i) != 0;
        case FieldType::Real:
        case FieldType::DateTime: return sqlite3_column_double(s_, i);
        case FieldType::Bytes: {
            const void *p = sqlite3_column_blob(s_, i);
            return QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(s_, i));
        }
        default: {
            const int n = sqlite3_column_bytes(s_, i);
            if (n == 0)
                return QString();
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s_, i)), n);
        }
        }
    }

private:
    sqlite3_stmt *s_ = nullptr;
    bool owned_ = true;
};

bool exec(sqlite3 *db, const QByteArray &sql)
{
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

void fsync_directory_of(const QString &path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString canonical(const QString &path)
{
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

// Atomically puts a finished file in place of target. A journal left beside
// target belongs to the file being replaced and must not be applied to the
// new one.
bool replace_file(const QString &finished, const QString &target)
{
    QFile::remove(target + u"-journal"_s);
    if (::rename(QFile::encodeName(finished).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(finished);
        return false;
    }
    fsync_directory_of(target);
    return true;
}

// One record in memory. A value is loaded when its column is first read; an
// invalid QVariant is a value not loaded (byte sets are never kept, except
// while a change to them waits for the end of a transaction).
struct Row {
    qint64 order = 0;        // file order
    qint64 id = 0;           // the record's identity in the byte-set table
    QList<QVariant> values;
    QList<int> dirty;        // fields changed in memory, not yet in the file
    bool deleted = false;
    bool inserted = false;   // the whole record is not yet in the file
};

// Opens a connection and applies the key. The key is handed over as bytes,
// never as SQL text.
sqlite3 *open_connection(const QString &path, const QByteArray &key, bool create)
{
    sqlite3 *conn = nullptr;
    // A connection is used by one thread at a time, so SQLite needs no mutex of its own.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &conn, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(conn);
        return nullptr;
    }
    if (!key.isEmpty() && sqlite3_key(conn, key.constData(), int(key.size())) != SQLITE_OK) {
        sqlite3_close(conn);
        return nullptr;
    }
    // Encrypted pages of 4 KB, as SQLite's own pages: a quarter of the
    // per-page cipher work of SQLCipher's default of 1 KB.
    if (!key.isEmpty())
        exec(conn, "PRAGMA cipher_page_size = 4096");
    sqlite3_busy_timeout(conn, 0);
    exec(conn, "PRAGMA synchronous=FULL");
    return conn;
}

bool is_stored_in_row(const FieldDef &f) { return f.type != FieldType::Bytes; }

QByteArray create_table_sql(const char *table, const QList<FieldDef> &fields)
{
    QByteArray sql = "CREATE TABLE " + QByteArray(table) + " (";
    for (const FieldDef &f : fields)
        if (is_stored_in_row(f))
            sql += quoted(f.name) + ' ' + sql_type(f.type) + ", ";
    return sql + kIdColumn + " INTEGER NOT NULL, " + kOrderColumn + " INTEGER PRIMARY KEY)";
}

// Replaces the field definitions kept in the file.
bool write_field_table(sqlite3 *conn, const QList<FieldDef> &fields)
{
    if (!exec(conn, "DELETE FROM fields"))
        return false;
    Stmt ins(conn, "INSERT INTO fields (no, name, type, length) VALUES (?, ?, ?, ?)");
    for (int i = 0; i < fields.size(); ++i) {
        ins.bind(1, i + 1, FieldType::Integer);
        ins.bind(2, fields[i].name, FieldType::Text);
        ins.bind(3, int(fields[i].type), FieldType::Integer);
        ins.bind(4, fields[i].length, FieldType::Integer);
        if (ins.step() != SQLITE_DONE)
            return false;
        ins.reset();
    }
    return true;
}

const char *const kByteSetTable = "CREATE TABLE %1 (record INTEGER NOT NULL, field INTEGER NOT NULL, "
                                  "data BLOB NOT NULL, PRIMARY KEY (record, field))";

QByteArray byte_set_table_sql(const char *table) { return QByteArray(kByteSetTable).replace("%1", table); }

// Creates the tables of a new database file on an open connection.
bool create_schema(sqlite3 *conn, const QList<FieldDef> &fields)
{
    return exec(conn, "CREATE TABLE fields (no INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                      "type INTEGER NOT NULL, length INTEGER NOT NULL)")
        && exec(conn, create_table_sql("records", fields)) && exec(conn, byte_set_table_sql("byte_sets"))
        && write_field_table(conn, fields);
}

// For each field of `to`, the index of the field of `from` with its name and
// a compatible type, or -1.
QList<int> field_map(const QList<FieldDef> &to, const QList<FieldDef> &from)
{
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

// SELECT of the order and identity columns, then the row-stored source fields
// that `map` takes, in target order; it feeds bind_mapped.
QByteArray mapped_select(const QList<FieldDef> &to, const QList<FieldDef> &from, const QList<int> &map)
{
    QByteArray sql = "SELECT " + QByteArray(kOrderColumn) + ", " + kIdColumn;
    for (int k = 0; k < map.size(); ++k)
        if (map[k] >= 0 && is_stored_in_row(to[k]))
            sql += ", " + quoted(from[map[k]].name);
    return sql + " FROM records";
}

// INSERT INTO table (the row-stored fields, identity, order) VALUES (...).
QByteArray full_insert(const QList<FieldDef> &to, const QByteArray &table)
{
    QByteArray sql = "INSERT INTO " + table + " (", marks;
    for (const FieldDef &f : to) {
        if (!is_stored_in_row(f))
            continue;
        sql += quoted(f.name) + ", ";
        marks += "?, ";
    }
    return sql + kIdColumn + ", " + kOrderColumn + ") VALUES (" + marks + "?, ?)";
}

// Binds the field parameters of a full_insert from the current row of a
// mapped_select: values pass unchanged where the field types agree, are
// converted where they differ, and unmatched fields get blank values.
// Returns the number of the next parameter.
int bind_mapped(Stmt &ins, const Stmt &sel, const QList<FieldDef> &to, const QList<FieldDef> &from,
                const QList<int> &map)
{
    int col = 2, param = 1;
    for (int k = 0; k < map.size(); ++k) {
        const FieldDef &t = to[k];
        if (!is_stored_in_row(t))
            continue;
        if (map[k] < 0) {
            ins.bind(param++, blank_value(t.type), t.type);
            continue;
        }
        const FieldDef &f = from[map[k]];
        if (t.type == f.type && (t.type != FieldType::Text || t.length >= f.length))
            sqlite3_bind_value(ins.get(), param++, sqlite3_column_value(sel.get(), col));
        else
            ins.bind(param++, coerce(t, sel.column(col, f.type)), t.type);
        ++col;
    }
    return param;
}

// Copies the byte sets that `map` takes from records of the database on
// `from` to records of the one on `to` (the same connection when a table is
// rebuilt in place).
class ByteSetCopier {
public:
    ByteSetCopier(sqlite3 *from, sqlite3 *to, const QList<FieldDef> &to_fields, const QList<int> &map,
                  const char *to_table = "byte_sets")
        : sel_(from, "SELECT data FROM byte_sets WHERE record = ? AND field = ?"),
          ins_(to, "INSERT OR REPLACE INTO " + QByteArray(to_table) + " (record, field, data) VALUES (?, ?, ?)")
    {
        for (int k = 0; k < map.size(); ++k)
            if (map[k] >= 0 && !is_stored_in_row(to_fields[k]))
                pairs_.append({map[k] + 1, k + 1});
        // Most records hold no byte set: know which do, and look only there.
        Stmt holders(from, "SELECT DISTINCT record FROM byte_sets");
        while (!pairs_.isEmpty() && holders.step() == SQLITE_ROW)
            holders_.insert(sqlite3_column_int64(holders.get(), 0));
    }

    bool copy(qint64 from_id, qint64 to_id)
    {
        if (!holders_.contains(from_id))
            return true;
        for (const auto &[from_field, to_field] : std::as_const(pairs_)) {
            sel_.bind(1, from_id, FieldType::Integer);
            sel_.bind(2, from_field, FieldType::Integer);
            bool ok = true;
            if (sel_.step() == SQLITE_ROW) {
                ins_.bind(1, to_id, FieldType::Integer);
                ins_.bind(2, to_field, FieldType::Integer);
                sqlite3_bind_value(ins_.get(), 3, sqlite3_column_value(sel_.get(), 0));
                ok = ins_.step() == SQLITE_DONE;
                ins_.reset();
            }
            sel_.reset();
            if (!ok)
                return false;
        }
        return true;
    }

private:
    Stmt sel_, ins_;
    QList<QPair<int, int>> pairs_;  // (source field number, target field number)
    QSet<qint64> holders_;          // source records that hold a byte set
};

bool valid_field_list(const QList<FieldDef> &fields)
{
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

QList<int> identity_map(int n)
{
    QList<int> map;
    for (int k = 0; k < n; ++k)
        map.append(k);
    return map;
}

} // namespace

// ---------------------------------------------------------------------------
// Database

struct Database::Impl {
    sqlite3 *conn = nullptr;
    QString path;
    QString canonical_path;
    QString alias;
    QByteArray key;
    int share_mode = kShared;
    QList<FieldDef> fields;
    QHash<QString, int> field_index;  // lower-case name -> 0-based index
    std::vector<Row> rows;
    std::vector<bool> column_loaded;
    int cursor = -1;                  // 0-based, -1 when the table is empty
    qint64 next_order = 1;
    qint64 next_id = 1;
    bool in_transaction = false;
    bool *engine_in_tx = nullptr;     // the owning engine's transaction flag
    QHash<QByteArray, sqlite3_stmt *> statements;

    ~Impl() { close(); }

    void close()
    {
        if (!conn)
            return;
        if (in_transaction) {
            flush();
            exec(conn, "COMMIT");
            in_transaction = false;
        }
        forget_statements();
        sqlite3_close(conn);
        conn = nullptr;
    }

    void forget_statements()
    {
        for (sqlite3_stmt *st : std::as_const(statements))
            sqlite3_finalize(st);
        statements.clear();
    }

    // A prepared statement kept for the life of the connection.
    Stmt cached(const QByteArray &sql)
    {
        sqlite3_stmt *&st = statements[sql];
        if (!st)
            sqlite3_prepare_v2(conn, sql.constData(), -1, &st, nullptr);
        return Stmt(st);
    }

    void index_fields()
    {
        field_index.clear();
        for (int i = 0; i < fields.size(); ++i)
            field_index.insert(fields[i].name.toLower(), i);
    }

    bool load()
    {
        forget_statements();
        fields.clear();
        {
            Stmt st(conn, "SELECT name, type, length FROM fields ORDER BY no");
            if (!st.ok())
                return false;
            int rc;
            while ((rc = st.step()) == SQLITE_ROW) {
                FieldDef f;
                f.name = st.column(0, FieldType::Text).toString();
                f.type = FieldType(st.column(1, FieldType::Integer).toInt());
                f.length = st.column(2, FieldType::Integer).toInt();
                fields.append(f);
            }
            if (rc != SQLITE_DONE || fields.isEmpty())
                return false;
        }
        index_fields();
        rows.clear();
        column_loaded.assign(size_t(fields.size()), false);
        // The numeric fields come with the first pass: they are cheap to hold,
        // and the tree needs them at once.
        const QList<int> numeric = numeric_columns();
        QByteArray sql = "SELECT " + QByteArray(kOrderColumn) + ", " + kIdColumn;
        for (int k : numeric)
            sql += ", " + quoted(fields[k].name);
        Stmt st(conn, sql + " FROM records ORDER BY " + kOrderColumn);
        if (!st.ok())
            return false;
        int rc;
        next_id = 1;
        while ((rc = st.step()) == SQLITE_ROW) {
            Row r;
            r.order = sqlite3_column_int64(st.get(), 0);
            r.id = sqlite3_column_int64(st.get(), 1);
            r.values.resize(fields.size());
            for (int c = 0; c < numeric.size(); ++c)
                r.values[numeric[c]] = st.column(c + 2, fields[numeric[c]].type);
            next_id = std::max(next_id, r.id + 1);
            rows.push_back(std::move(r));
        }
        if (rc != SQLITE_DONE)
            return false;
        for (int k : numeric)
            column_loaded[size_t(k)] = true;
        next_order = rows.empty() ? 1 : rows.back().order + 1;
        cursor = rows.empty() ? -1 : 0;
        return true;
    }

    // Reads columns of every record into memory; values changed in memory
    // and not yet written are kept.
    void load_columns(QList<int> wanted)
    {
        wanted.removeIf([&](int k) { return column_loaded[size_t(k)] || !is_stored_in_row(fields[k]); });
        if (wanted.isEmpty())
            return;
        QByteArray sql = "SELECT " + QByteArray(kOrderColumn);
        for (int k : wanted)
            sql += ", " + quoted(fields[k].name);
        Stmt st(conn, sql + " FROM records ORDER BY " + kOrderColumn);
        size_t i = 0;
        while (st.step() == SQLITE_ROW) {
            const qint64 order = sqlite3_column_int64(st.get(), 0);
            while (i < rows.size() && rows[i].order < order)
                ++i;
            if (i == rows.size() || rows[i].order != order)
                continue;
            for (int c = 0; c < wanted.size(); ++c)
                if (!rows[i].values[wanted[c]].isValid())
                    rows[i].values[wanted[c]] = st.column(c + 1, fields[wanted[c]].type);
        }
        for (int k : wanted)
            column_loaded[size_t(k)] = true;
    }

    QList<int> numeric_columns() const
    {
        QList<int> cols;
        for (int k = 0; k < fields.size(); ++k)
            if (is_numeric(fields[k].type))
                cols.append(k);
        return cols;
    }

    // A value of a record: numbers are in memory from the start, a text
    // field is read for every record the first time it is asked for, a byte
    // set each time from its table.
    QVariant value(size_t row, int k)
    {
        Row &r = rows[row];
        if (r.values[k].isValid())
            return r.values[k];
        if (!is_stored_in_row(fields[k])) {
            Stmt st = cached("SELECT data FROM byte_sets WHERE record = ? AND field = ?");
            st.bind(1, r.id, FieldType::Integer);
            st.bind(2, k + 1, FieldType::Integer);
            return st.step() == SQLITE_ROW ? st.column(0, FieldType::Bytes) : QVariant(QByteArray());
        }
        if (!column_loaded[size_t(k)])
            load_columns({k});
        return r.values[k];
    }

    bool begin_if_needed()
    {
        if (*engine_in_tx && !in_transaction) {
            if (!exec(conn, "BEGIN IMMEDIATE"))
                return false;
            in_transaction = true;
        }
        return true;
    }

    // Writes the byte sets of a record held in memory (all of them for a
    // new record, else the changed ones); an empty byte set keeps no row.
    bool store_byte_sets(Row &r, const QList<int> &which)
    {
        for (int k : which) {
            if (is_stored_in_row(fields[k]) || !r.values[k].isValid())
                continue;
            const QByteArray data = r.values[k].toByteArray();
            Stmt st = cached(data.isEmpty() ? "DELETE FROM byte_sets WHERE record = ? AND field = ?"
                                            : "INSERT OR REPLACE INTO byte_sets (record, field, data) VALUES (?, ?, ?)");
            st.bind(1, r.id, FieldType::Integer);
            st.bind(2, k + 1, FieldType::Integer);
            if (!data.isEmpty())
                st.bind(3, data, FieldType::Bytes);
            if (st.step() != SQLITE_DONE)
                return false;
            r.values[k] = QVariant();
        }
        return true;
    }

    // Writes the changes of one record into the file: the whole record when
    // it is new, else the changed fields.
    bool store_row(Row &r)
    {
        QList<int> cols;
        if (r.inserted) {
            Stmt st = cached(full_insert(fields, "records"));
            int p = 1;
            for (int k = 0; k < fields.size(); ++k) {
                cols.append(k);
                if (is_stored_in_row(fields[k]))
                    st.bind(p++, r.values[k], fields[k].type);
            }
            st.bind(p++, r.id, FieldType::Integer);
            st.bind(p, r.order, FieldType::Integer);
            if (st.step() != SQLITE_DONE)
                return false;
        } else {
            cols = r.dirty;
            std::sort(cols.begin(), cols.end());
            QByteArray sql;
            for (int k : cols)
                if (is_stored_in_row(fields[k]))
                    sql += (sql.isEmpty() ? "" : ", ") + quoted(fields[k].name) + " = ?";
            if (!sql.isEmpty()) {
                Stmt st = cached("UPDATE records SET " + sql + " WHERE " + kOrderColumn + " = ?");
                int p = 1;
                for (int k : cols)
                    if (is_stored_in_row(fields[k]))
                        st.bind(p++, r.values[k], fields[k].type);
                st.bind(p, r.order, FieldType::Integer);
                if (st.step() != SQLITE_DONE)
                    return false;
            }
        }
        if (!store_byte_sets(r, cols))
            return false;
        r.inserted = false;
        r.dirty.clear();
        return true;
    }

    bool flush()
    {
        bool ok = true;
        for (Row &r : rows)
            if (r.inserted || !r.dirty.isEmpty())
                ok = store_row(r) && ok;
        return ok;
    }

    bool write_field(int k, const QVariant &value)
    {
        if (cursor < 0 || k < 0 || k >= fields.size())
            return false;
        if (!begin_if_needed())
            return false;
        Row &r = rows[size_t(cursor)];
        const QVariant old = r.values[k];
        r.values[k] = coerce(fields[k], value);
        if (!r.inserted && !r.dirty.contains(k))
            r.dirty.append(k);
        if (in_transaction)
            return true;
        if (store_row(r))
            return true;
        r.values[k] = old;
        r.dirty.clear();
        return false;
    }

    // Appends a record; the values are taken as they are (already coerced).
    bool append_row(QList<QVariant> values)
    {
        if (!begin_if_needed())
            return false;
        Row r;
        r.order = next_order;
        r.id = next_id;
        r.values = std::move(values);
        r.inserted = true;
        if (!in_transaction && !store_row(r))
            return false;
        ++next_order;
        ++next_id;
        rows.push_back(std::move(r));
        cursor = int(rows.size()) - 1;
        return true;
    }

    QList<QVariant> blank_values() const
    {
        QList<QVariant> v;
        v.reserve(fields.size());
        for (const FieldDef &f : fields)
            v.append(blank_value(f.type));
        return v;
    }
};

Database::Database(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Database::~Database() = default;

const QString &Database::path() const { return d->path; }
const QString &Database::alias() const { return d->alias; }
bool Database::encrypted() const { return !d->key.isEmpty(); }
const QList<FieldDef> &Database::fields() const { return d->fields; }
int Database::field_index(const QString &name) const { return d->field_index.value(name.toLower(), -1); }
int Database::record_count() const { return int(d->rows.size()); }
int Database::record_number() const { return d->cursor + 1; }

bool Database::go_to(int n)
{
    if (n < 1 || n > int(d->rows.size()))
        return false;
    d->cursor = n - 1;
    return true;
}

bool Database::go_first() { return go_to(1); }

bool Database::go_next()
{
    if (d->cursor + 1 >= int(d->rows.size()))
        return false;
    ++d->cursor;
    return true;
}

QVariant Database::read(const QString &field) const { return read(field_index(field) + 1); }

QVariant Database::read(int number) const
{
    if (d->cursor < 0 || number < 1 || number > d->fields.size())
        return QVariant();
    return d->value(size_t(d->cursor), number - 1);
}

bool Database::write(const QString &field, const QVariant &value) { return d->write_field(field_index(field), value); }
bool Database::write(int number, const QVariant &value) { return d->write_field(number - 1, value); }

// ---------------------------------------------------------------------------
// Engine

struct Engine::Impl {
    std::vector<std::unique_ptr<Database>> open;
    Database *current = nullptr;
    bool in_tx = false;

    Database *find(const QString &name) const
    {
        for (const auto &db : open)
            if (!db->d->alias.isEmpty() && db->d->alias.compare(name, Qt::CaseInsensitive) == 0)
                return db.get();
        const QString c = canonical(name);
        for (const auto &db : open)
            if (db->d->alias.isEmpty() && db->d->canonical_path == c)
                return db.get();
        return nullptr;
    }

    bool path_is_open(const QString &path) const
    {
        const QString c = canonical(path);
        for (const auto &db : open)
            if (db->d->canonical_path == c)
                return true;
        return false;
    }

    // Runs `cond` once per record of db with that record current; the
    // cursor is restored afterwards.
    template <typename F>
    static void for_each_matching(Database &db, const Condition &cond, F &&f)
    {
        const int saved = db.d->cursor;
        for (int i = 0; i < int(db.d->rows.size()); ++i) {
            db.d->cursor = i;
            if (!cond || cond(db))
                f(i);
        }
        db.d->cursor = saved;
    }

    static std::vector<int> all_rows(Database &db)
    {
        std::vector<int> order(db.d->rows.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        return order;
    }

    // Writes the records of `src` given by `order` (0-based indices) with the
    // fields `field_idx` (indices into src's fields) as a new database file
    // at target, encrypted with `key`; the file replaces target atomically.
    bool write_file(Database &src, const std::vector<int> &order, const QList<int> &field_idx,
                    const QString &target, const QByteArray &key)
    {
        if (path_is_open(target))
            return false;
        QList<FieldDef> defs;
        for (int k : field_idx)
            defs.append(src.d->fields[k]);
        if (!valid_field_list(defs))
            return false;
        // Values are copied straight from the source file: changes still
        // waiting in memory go there first.
        if (src.d->in_transaction && !src.d->flush())
            return false;
        Stmt one = src.d->cached(mapped_select(defs, src.d->fields, field_idx) + " WHERE " + kOrderColumn + " = ?");
        const QString tmp = target + u".tmp-"_s + QUuid::createUuid().toString(QUuid::Id128);
        sqlite3 *conn = open_connection(tmp, key, true);
        if (!conn)
            return false;
        bool ok = exec(conn, "PRAGMA journal_mode=OFF") && exec(conn, "BEGIN") && create_schema(conn, defs);
        if (ok) {
            Stmt ins(conn, full_insert(defs, "records"));
            ByteSetCopier byte_sets(src.d->conn, conn, defs, field_idx);
            qint64 position = 1;
            for (int i : order) {
                one.bind(1, src.d->rows[size_t(i)].order, FieldType::Integer);
                if (!(ok = one.step() == SQLITE_ROW))
                    break;
                const int p = bind_mapped(ins, one, defs, src.d->fields, field_idx);
                ins.bind(p, position, FieldType::Integer);
                ins.bind(p + 1, position, FieldType::Integer);
                ok = ins.step() == SQLITE_DONE && byte_sets.copy(src.d->rows[size_t(i)].id, position);
                ins.reset();
                one.reset();
                if (!ok)
                    break;
                ++position;
            }
        }
        ok = ok && exec(conn, "COMMIT");
        sqlite3_close(conn);
        QFile::remove(tmp + u"-journal"_s);
        if (!ok) {
            QFile::remove(tmp);
            return false;
        }
        return replace_file(tmp, target);
    }

    // Every record with every field, in file order.
    bool write_whole_copy(Database &src, const QString &target, const QByteArray &key)
    {
        return write_file(src, all_rows(src), identity_map(int(src.d->fields.size())), target, key);
    }
};

Engine::Engine() : d(std::make_unique<Impl>()) {}
Engine::~Engine() { close_all(); }

bool Engine::create(const QString &path, const QList<FieldDef> &fields)
{
    if (d->path_is_open(path) || !valid_field_list(fields))
        return false;
    const QString tmp = path + u".tmp-"_s + QUuid::createUuid().toString(QUuid::Id128);
    sqlite3 *conn = open_connection(tmp, QByteArray(), true);
    if (!conn)
        return false;
    const bool ok = exec(conn, "BEGIN") && create_schema(conn, fields) && exec(conn, "COMMIT");
    sqlite3_close(conn);
    QFile::remove(tmp + u"-journal"_s);
    if (!ok) {
        QFile::remove(tmp);
        return false;
    }
    return replace_file(tmp, path);
}

bool Engine::is_encrypted(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(16);
    return !head.isEmpty() && head != QByteArray("SQLite format 3\0", 16);
}

bool Engine::open(const QString &path, const QString &alias, int share_mode, const QString &password,
                  OpenError *error)
{
    auto fail = [&](OpenError e) {
        if (error)
            *error = e;
        return false;
    };
    if (error)
        *error = OpenError::None;
    if (!QFileInfo(path).isFile())
        return fail(OpenError::Missing);
    if (d->find(alias.isEmpty() ? path : alias))
        return fail(OpenError::AliasInUse);
    const QString canon = canonical(path);
    for (const auto &db : d->open)
        if (db->d->canonical_path == canon && (share_mode == kExclusive || db->d->share_mode == kExclusive))
            return fail(OpenError::InUse);

    const bool enc = is_encrypted(path);
    if (enc && password.isEmpty())
        return fail(OpenError::WrongPassword);
    const QByteArray key = enc ? password.toUtf8() : QByteArray();
    sqlite3 *conn = open_connection(path, key, false);
    if (!conn)
        return fail(OpenError::Damaged);

    auto impl = std::make_unique<Database::Impl>();
    impl->conn = conn;
    impl->path = path;
    impl->canonical_path = canon;
    impl->alias = alias;
    impl->key = key;
    impl->share_mode = share_mode;
    impl->engine_in_tx = &d->in_tx;

    if (share_mode == kExclusive)
        exec(conn, "PRAGMA locking_mode=EXCLUSIVE");
    // The first statement decides: a wrong key reads as "not a database",
    // another holder of the file as "busy".
    const int rc = sqlite3_exec(conn, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const bool busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
        return fail(busy ? OpenError::InUse : enc ? OpenError::WrongPassword : OpenError::Damaged);
    }
    if (share_mode == kExclusive) {
        // Take the exclusive lock now and keep it until the file is closed.
        const int lrc = sqlite3_exec(conn, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr);
        if (lrc != SQLITE_OK)
            return fail(lrc == SQLITE_BUSY ? OpenError::InUse : OpenError::Damaged);
    }
    if (!impl->load())
        return fail(OpenError::Damaged);
    d->open.push_back(std::unique_ptr<Database>(new Database(std::move(impl))));
    d->current = d->open.back().get();
    return true;
}

bool Engine::set_password(const QString &password)
{
    Database *db = d->current;
    if (!db || d->in_tx)
        return false;
    // The file is written with the new key (or none) under a temporary name
    // first, so a failure leaves the old file intact; then it is closed,
    // replaced and opened again as it was.
    const QByteArray key = password.toUtf8();
    const QString path = db->d->path;
    const QString alias = db->d->alias;
    const int share = db->d->share_mode;
    const int cursor = db->d->cursor;
    const QString tmp = path + u".rekey-"_s + QUuid::createUuid().toString(QUuid::Id128);
    if (!d->write_whole_copy(*db, tmp, key))
        return false;
    close(alias.isEmpty() ? path : alias);
    const bool replaced = replace_file(tmp, path);
    const bool reopened = open(path, alias, share, replaced ? password : QString());
    if (reopened && d->current)
        d->current->go_to(cursor + 1);
    return replaced && reopened;
}

bool Engine::set_current(const QString &name)
{
    Database *db = d->find(name);
    if (!db)
        return false;
    d->current = db;
    return true;
}

bool Engine::close(const QString &name)
{
    Database *db = d->find(name);
    if (!db)
        return false;
    if (d->current == db)
        d->current = nullptr;
    d->open.erase(std::find_if(d->open.begin(), d->open.end(), [db](const auto &p) { return p.get() == db; }));
    return true;
}

void Engine::close_all()
{
    d->current = nullptr;
    d->open.clear();
    d->in_tx = false;
}

bool Engine::is_open(const QString &name) const { return d->find(name) != nullptr; }
Database *Engine::current() { return d->current; }
Database *Engine::database(const QString &name) { return d->find(name); }
QString Engine::file_name() const { return d->current ? d->current->d->path : QString(); }

QString Engine::field_name(const QString &name) const
{
    if (!d->current)
        return QString();
    const int i = d->current->field_index(name);
    return i < 0 ? QString() : d->current->d->fields[i].name;
}

QString Engine::field_name(int number) const
{
    if (!d->current || number < 1 || number > d->current->d->fields.size())
        return QString();
    return d->current->d->fields[number - 1].name;
}

bool Engine::rename_field(const QString &old_name, const QString &new_name)
{
    Database *db = d->current;
    if (!db)
        return false;
    const int i = db->field_index(old_name);
    if (i < 0 || new_name.isEmpty() || text::gb_length(new_name) > 16)
        return false;
    const int clash = db->field_index(new_name);
    QList<FieldDef> renamed = db->d->fields;
    renamed[i].name = new_name;
    if ((clash >= 0 && clash != i) || !valid_field_list(renamed))
        return false;
    // This SQLite has no RENAME COLUMN: the table is rebuilt.
    return rewrite_in_place([&](Database &target) {
        sqlite3 *c = target.d->conn;
        return exec(c, create_table_sql("records_new", renamed))
            && exec(c, "INSERT INTO records_new SELECT * FROM records") && exec(c, "DROP TABLE records")
            && exec(c, "ALTER TABLE records_new RENAME TO records") && write_field_table(c, renamed);
    }, false);
}

int Engine::record_count() const { return d->current ? d->current->record_count() : 0; }
bool Engine::go_to(int n) { return d->current && d->current->go_to(n); }
bool Engine::go_first() { return d->current && d->current->go_first(); }

bool Engine::find(const Condition &condition)
{
    Database *db = d->current;
    if (!db || db->d->cursor < 0)
        return false;
    const int saved = db->d->cursor;
    for (int i = saved; i < int(db->d->rows.size()); ++i) {
        db->d->cursor = i;
        if (!condition || condition(*db))
            return true;
    }
    db->d->cursor = saved;
    return false;
}

bool Engine::find_first(const Condition &condition)
{
    Database *db = d->current;
    if (!db || db->d->cursor < 0)
        return false;
    const int saved = db->d->cursor;
    db->d->cursor = 0;
    if (find(condition))
        return true;
    db->d->cursor = saved;
    return false;
}

QVariant Engine::read(const QString &field) const { return d->current ? d->current->read(field) : QVariant(); }
QVariant Engine::read(int number) const { return d->current ? d->current->read(number) : QVariant(); }
bool Engine::write(const QString &field, const QVariant &value) { return d->current && d->current->write(field, value); }
bool Engine::write(int number, const QVariant &value) { return d->current && d->current->write(number, value); }

bool Engine::replace(const Condition &condition, const QList<QPair<QString, QVariant>> &values)
{
    Database *db = d->current;
    if (!db)
        return false;
    std::vector<int> hits;
    Impl::for_each_matching(*db, condition, [&](int i) { hits.push_back(i); });
    if (hits.empty())
        return true;
    // One transaction for the whole replace, unless the caller already has one.
    const bool own = !d->in_tx;
    if (own)
        begin();
    bool ok = true;
    const int saved = db->d->cursor;
    for (int i : hits) {
        db->d->cursor = i;
        for (const auto &[field, value] : values)
            ok = db->write(field, value) && ok;
    }
    db->d->cursor = saved;
    if (own)
        ok = (ok && commit()) || (rollback(), false);
    return ok;
}

bool Engine::add_blank()
{
    Database *db = d->current;
    return db && db->d->append_row(db->d->blank_values());
}

bool Engine::delete_records(const Condition &condition)
{
    Database *db = d->current;
    if (!db)
        return false;
    Impl::for_each_matching(*db, condition, [&](int i) { db->d->rows[size_t(i)].deleted = true; });
    return true;
}

bool Engine::purge()
{
    Database *db = d->current;
    if (!db)
        return false;
    auto &rows = db->d->rows;
    if (std::none_of(rows.begin(), rows.end(), [](const Row &r) { return r.deleted; }))
        return true;
    sqlite3 *c = db->d->conn;
    if (!db->d->begin_if_needed())
        return false;
    const bool own = !db->d->in_transaction;
    if (own && !exec(c, "BEGIN IMMEDIATE"))
        return false;
    bool ok = true;
    Stmt del(c, "DELETE FROM records WHERE " + QByteArray(kOrderColumn) + " = ?");
    Stmt del_bytes(c, "DELETE FROM byte_sets WHERE record = ?");
    for (const Row &r : rows) {
        if (!r.deleted || r.inserted)
            continue;
        del.bind(1, r.order, FieldType::Integer);
        del_bytes.bind(1, r.id, FieldType::Integer);
        ok = del.step() == SQLITE_DONE && del_bytes.step() == SQLITE_DONE && ok;
        del.reset();
        del_bytes.reset();
    }
    if (own && (!ok || !exec(c, "COMMIT"))) {
        exec(c, "ROLLBACK");
        return false;
    }
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const Row &r) { return r.deleted; }), rows.end());
    db->d->cursor = rows.empty() ? -1 : 0;
    return ok;
}

bool Engine::clear()
{
    Database *db = d->current;
    if (!db || !db->d->begin_if_needed())
        return false;
    sqlite3 *c = db->d->conn;
    const bool own = !db->d->in_transaction;
    const bool ok = (!own || exec(c, "BEGIN IMMEDIATE")) && exec(c, "DELETE FROM records")
        && exec(c, "DELETE FROM byte_sets") && (!own || exec(c, "COMMIT"));
    if (!ok) {
        if (own)
            exec(c, "ROLLBACK");
        return false;
    }
    db->d->rows.clear();
    db->d->cursor = -1;
    return true;
}

namespace {

// Orders two values of one field: numbers numerically, texts by their
// GB18030 bytes.
int compare_values(const QVariant &a, const QVariant &b, FieldType t)
{
    if (is_numeric(t)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const QByteArray x = text::to_gb18030(a.toString()), y = text::to_gb18030(b.toString());
    return x < y ? -1 : x > y ? 1 : 0;
}

QVariant extreme(Database *db, const QString &field, const Condition &condition, int sign)
{
    if (!db)
        return QVariant();
    const int k = db->field_index(field);
    if (k < 0 || db->fields()[k].type == FieldType::Bytes || db->fields()[k].type == FieldType::Memo)
        return QVariant();
    const FieldType t = db->fields()[k].type;
    int best = -1;
    QVariant best_value;
    const int saved = db->record_number();
    for (int n = 1; n <= db->record_count(); ++n) {
        db->go_to(n);
        if (condition && !condition(*db))
            continue;
        const QVariant v = db->read(k + 1);
        if (best < 0 || compare_values(v, best_value, t) * sign > 0) {
            best = n;
            best_value = v;
        }
    }
    db->go_to(best > 0 ? best : saved);
    return best_value;
}

// The key fields of a sort, or false when one is unknown or no key.
bool key_fields(Database &db, const QStringList &keys, QList<int> &key_idx)
{
    for (const QString &k : keys) {
        const int i = db.field_index(k);
        if (i < 0 || db.fields()[i].type == FieldType::Bytes || db.fields()[i].type == FieldType::Memo)
            return false;
        key_idx.append(i);
    }
    return true;
}

} // namespace

QVariant Engine::maximum(const QString &field, const Condition &condition)
{
    return extreme(d->current, field, condition, 1);
}

QVariant Engine::minimum(const QString &field, const Condition &condition)
{
    return extreme(d->current, field, condition, -1);
}

// Orders the record indices `order` of db by the keys (stable). Text keys
// compare by their GB18030 bytes, each encoded once.
void Engine::sort_rows(Database &db, const QList<int> &key_idx, const QList<bool> &ascending, std::vector<int> &order)
{
    std::vector<std::vector<QVariant>> sort_keys(db.d->rows.size());
    for (int i : order)
        for (int k : key_idx) {
            const QVariant v = db.d->value(size_t(i), k);
            sort_keys[size_t(i)].push_back(is_numeric(db.d->fields[k].type) ? QVariant(v.toDouble())
                                                                            : QVariant(text::to_gb18030(v.toString())));
        }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int j = 0; j < key_idx.size(); ++j) {
            const QVariant &x = sort_keys[size_t(a)][size_t(j)], &y = sort_keys[size_t(b)][size_t(j)];
            int c;
            if (x.typeId() == QMetaType::Double)
                c = x.toDouble() < y.toDouble() ? -1 : x.toDouble() > y.toDouble() ? 1 : 0;
            else
                c = x.toByteArray() < y.toByteArray() ? -1 : x.toByteArray() > y.toByteArray() ? 1 : 0;
            if (c != 0)
                return (j < ascending.size() && !ascending[j]) ? c > 0 : c < 0;
        }
        return false;
    });
}

bool Engine::sort(const QString &target, const QStringList &keys, const QList<bool> &ascending,
                  const Condition &condition, const QStringList &fields)
{
    Database *db = d->current;
    QList<int> key_idx;
    if (!db || !key_fields(*db, keys, key_idx))
        return false;
    QList<int> field_idx;
    if (fields.isEmpty()) {
        field_idx = identity_map(int(db->d->fields.size()));
    } else {
        for (const QString &f : fields) {
            const int i = db->field_index(f);
            if (i < 0)
                return false;
            field_idx.append(i);
        }
    }
    std::vector<int> order;
    Impl::for_each_matching(*db, condition, [&](int i) { order.push_back(i); });
    sort_rows(*db, key_idx, ascending, order);
    return d->write_file(*db, order, field_idx, target, db->d->key);
}

bool Engine::append(const QString &source, const Condition &condition)
{
    Database *dst = d->current;
    Database *src = d->find(source);
    if (!dst || !src || src == dst)
        return false;
    // Field k of the target takes field map[k] of the source, or stays blank.
    const QList<int> map = field_map(dst->d->fields, src->d->fields);
    std::vector<bool> picked(src->d->rows.size(), false);
    Impl::for_each_matching(*src, condition, [&](int i) { picked[size_t(i)] = true; });
    const bool own = !d->in_tx;
    if (own)
        begin();
    Database::Impl &to = *dst->d, &from = *src->d;
    // Changes of the source still waiting in memory go into its file first,
    // so one pass over the source file sees every record as it stands.
    bool ok = to.begin_if_needed() && (!from.in_transaction || from.flush());
    Stmt sel(from.conn, mapped_select(to.fields, from.fields, map) + " ORDER BY " + kOrderColumn);
    Stmt ins = to.cached(full_insert(to.fields, "records"));
    ByteSetCopier byte_sets(from.conn, to.conn, to.fields, map);
    ok = ok && sel.ok() && ins.ok();
    size_t i = 0;
    int appended = 0;
    while (ok && sel.step() == SQLITE_ROW) {
        const qint64 order = sqlite3_column_int64(sel.get(), 0);
        while (i < from.rows.size() && from.rows[i].order < order)
            ++i;
        if (i == from.rows.size() || from.rows[i].order != order || !picked[i])
            continue;
        const int p = bind_mapped(ins, sel, to.fields, from.fields, map);
        ins.bind(p, to.next_id, FieldType::Integer);
        ins.bind(p + 1, to.next_order, FieldType::Integer);
        ok = ins.step() == SQLITE_DONE && byte_sets.copy(from.rows[i].id, to.next_id);
        ins.reset();
        Row r;
        r.order = to.next_order++;
        r.id = to.next_id++;
        r.values.resize(to.fields.size());
        to.rows.push_back(std::move(r));
        ++appended;
    }
    if (appended > 0) {
        // The new records' values are read from the file when first needed.
        to.column_loaded.assign(to.column_loaded.size(), false);
        to.cursor = int(to.rows.size()) - 1;
    }
    if (own)
        ok = (ok && commit()) || (rollback(), false);
    return ok;
}

bool Engine::copy_records(const QString &path)
{
    Database *db = d->current;
    return db && d->write_whole_copy(*db, path, db->d->key);
}

// Runs `rebuild` inside one transaction of the current database's file (the
// caller's transaction when there is one). Changes waiting in memory go into
// the file first unless `rebuild` takes them itself. On failure the file is
// left as it was; memory is read again from the file unless `rebuild` has
// brought it up to date itself.
bool Engine::rewrite_in_place(const std::function<bool(Database &)> &rebuild, bool takes_pending)
{
    Database *db = d->current;
    if (!db)
        return false;
    Database::Impl &x = *db->d;
    const bool own = !x.in_transaction;
    if (own && !exec(x.conn, "BEGIN IMMEDIATE"))
        return false;
    x.forget_statements();
    bool ok = (takes_pending || x.flush()) && rebuild(*db);
    if (own) {
        ok = ok && exec(x.conn, "COMMIT");
        if (!ok)
            exec(x.conn, "ROLLBACK");
    }
    if (!ok && !own)
        rollback();  // the caller's transaction can no longer be trusted
    if (!ok || !takes_pending)
        x.load();
    return ok;
}

bool Engine::sort_in_place(const QStringList &keys, const QList<bool> &ascending)
{
    Database *db = d->current;
    QList<int> key_idx;
    if (!db || !key_fields(*db, keys, key_idx))
        return false;
    std::vector<int> order = Impl::all_rows(*db);
    sort_rows(*db, key_idx, ascending, order);
    // One pass: every record is copied into the new table in key order with
    // its changes still waiting in memory, so a caller that shifted many
    // records and then re-sorts writes each record once. Byte sets stay where
    // they are: they belong to the record's identity, not to its place.
    return rewrite_in_place([&](Database &db) {
        Database::Impl &x = *db.d;
        if (!exec(x.conn, create_table_sql("records_new", x.fields)))
            return false;
        QByteArray cols;
        for (const FieldDef &f : x.fields)
            if (is_stored_in_row(f))
                cols += quoted(f.name) + ", ";
        cols += QByteArray(kIdColumn) + ", " + kOrderColumn;
        // A record whose fields `dirty` changed: those come from memory, the
        // rest from the old table; record k of the new order gets order k.
        QHash<QList<int>, std::shared_ptr<Stmt>> copies;
        auto copy_for = [&](const QList<int> &dirty) {
            std::shared_ptr<Stmt> &st = copies[dirty];
            if (!st) {
                QByteArray select;
                for (int k = 0; k < x.fields.size(); ++k)
                    if (is_stored_in_row(x.fields[k]))
                        select += (dirty.contains(k) ? QByteArray("?") : quoted(x.fields[k].name)) + ", ";
                st = std::make_shared<Stmt>(x.conn, "INSERT INTO records_new (" + cols + ") SELECT " + select
                                                        + kIdColumn + ", ? FROM records WHERE " + kOrderColumn + " = ?");
            }
            return st;
        };
        Stmt insert(x.conn, full_insert(x.fields, "records_new"));
        std::vector<Row> sorted;
        sorted.reserve(order.size());
        qint64 position = 1;
        for (int i : order) {
            Row &r = x.rows[size_t(i)];
            std::sort(r.dirty.begin(), r.dirty.end());
            Stmt &st = r.inserted ? insert : *copy_for(r.dirty);
            int p = 1;
            for (int k = 0; k < x.fields.size(); ++k)
                if (is_stored_in_row(x.fields[k]) && (r.inserted || r.dirty.contains(k)))
                    st.bind(p++, r.values[k], x.fields[k].type);
            if (r.inserted)
                st.bind(p++, r.id, FieldType::Integer);
            st.bind(p++, position, FieldType::Integer);
            if (!r.inserted)
                st.bind(p, r.order, FieldType::Integer);
            const bool stored = st.step() == SQLITE_DONE
                && x.store_byte_sets(r, r.inserted ? identity_map(int(x.fields.size())) : r.dirty);
            st.reset();
            if (!stored)
                return false;
            Row moved = std::move(r);
            moved.order = position++;
            moved.inserted = false;
            moved.dirty.clear();
            sorted.push_back(std::move(moved));
        }
        if (!exec(x.conn, "DROP TABLE records") || !exec(x.conn, "ALTER TABLE records_new RENAME TO records"))
            return false;
        x.rows = std::move(sorted);
        x.next_order = position;
        x.cursor = x.rows.empty() ? -1 : 0;
        return true;
    }, true);
}

bool Engine::restructure(const QList<FieldDef> &fields)
{
    if (!valid_field_list(fields))
        return false;
    return rewrite_in_place([&](Database &db) {
        Database::Impl &x = *db.d;
        const QList<int> map = field_map(fields, x.fields);
        if (!exec(x.conn, create_table_sql("records_new", fields)) || !exec(x.conn, byte_set_table_sql("byte_sets_new")))
            return false;
        Stmt sel(x.conn, mapped_select(fields, x.fields, map));
        Stmt ins(x.conn, full_insert(fields, "records_new"));
        ByteSetCopier byte_sets(x.conn, x.conn, fields, map, "byte_sets_new");
        if (!sel.ok() || !ins.ok())
            return false;
        while (sel.step() == SQLITE_ROW) {
            const int p = bind_mapped(ins, sel, fields, x.fields, map);
            const qint64 id = sqlite3_column_int64(sel.get(), 1);
            ins.bind(p, id, FieldType::Integer);
            ins.bind(p + 1, sqlite3_column_int64(sel.get(), 0), FieldType::Integer);
            if (ins.step() != SQLITE_DONE || !byte_sets.copy(id, id))
                return false;
            ins.reset();
        }
        return exec(x.conn, "DROP TABLE records") && exec(x.conn, "ALTER TABLE records_new RENAME TO records")
            && exec(x.conn, "DROP TABLE byte_sets") && exec(x.conn, "ALTER TABLE byte_sets_new RENAME TO byte_sets")
            && write_field_table(x.conn, fields);
    }, false);
}

bool Engine::begin()
{
    if (d->in_tx)
        return false;
    d->in_tx = true;
    return true;
}

bool Engine::commit()
{
    if (!d->in_tx)
        return false;
    bool ok = true;
    for (const auto &db : d->open) {
        Database::Impl &x = *db->d;
        if (!x.in_transaction)
            continue;
        if (x.flush() && exec(x.conn, "COMMIT")) {
            x.in_transaction = false;
        } else {
            ok = false;
            exec(x.conn, "ROLLBACK");
            x.in_transaction = false;
            x.load();
        }
    }
    d->in_tx = false;
    return ok;
}

void Engine::rollback()
{
    if (!d->in_tx)
        return;
    for (const auto &db : d->open) {
        Database::Impl &x = *db->d;
        if (!x.in_transaction)
            continue;
        exec(x.conn, "ROLLBACK");
        x.in_transaction = false;
        const int cursor = x.cursor;
        x.load();
        x.cursor = std::min(cursor, int(x.rows.size()) - 1);
    }
    d->in_tx = false;
}

Engine &engine()
{
    static Engine instance;
    return instance;
}

} // namespace nexalia::db
