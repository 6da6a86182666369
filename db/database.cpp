// A database's records in memory and their way into the file.
#include "db/engine_impl.h"
#include "db/isolated_check.h"

#include <algorithm>

namespace nexalia::db {

void Database::Impl::close() {
    if (!conn)
        return;
    // Closed amid the engine's transaction: its changes to this file are kept.
    if (in_transaction) {
        if (!transaction_alive() || !flush() || !commit_file())
            rollback_file();
        in_transaction = false;
    }
    forget_statements();
    sqlite3_close(conn);
    conn = nullptr;
    if (opened)
        know_sound(path); // as this process leaves it: its next opening needs no check
}

void Database::Impl::forget_statements() {
    for (sqlite3_stmt *st : std::as_const(statements))
        sqlite3_finalize(st);
    statements.clear();
}

Stmt Database::Impl::cached(const QByteArray &sql) {
    sqlite3_stmt *&st = statements[sql];
    if (!st)
        sqlite3_prepare_v2(conn, sql.constData(), -1, &st, nullptr);
    return Stmt(st);
}

void Database::Impl::index_fields() {
    field_index.clear();
    for (int i = 0; i < fields.size(); ++i)
        field_index.insert(fields[i].name.toLower(), i);
}

bool Database::Impl::load() {
    forget_statements();
    QList<FieldDef> defs;
    Stmt fs(conn, "SELECT name, type, length FROM fields ORDER BY no");
    const bool fields_read = for_each_row(fs, [&](Stmt &st) {
        FieldDef f;
        f.name = st.column(0, FieldType::Text).toString();
        f.type = FieldType(st.column(1, FieldType::Integer).toInt());
        f.length = st.column(2, FieldType::Integer).toInt();
        defs.append(f);
        return true;
    });
    if (!fields_read || defs.isEmpty())
        return false;
    // The numeric fields come with the first pass: they are cheap to hold,
    // and the tree needs them at once.
    QList<int> numeric;
    for (int k = 0; k < defs.size(); ++k)
        if (is_numeric(defs[k].type))
            numeric.append(k);
    QByteArray sql = "SELECT " + QByteArray(kOrderColumn) + ", " + kIdColumn;
    for (int k : numeric)
        sql += ", " + quoted(defs[k].name);
    Stmt rs(conn, sql + " FROM records ORDER BY " + kOrderColumn);
    std::vector<Row> read;
    qint64 last_id = 0;
    const bool rows_read = for_each_row(rs, [&](Stmt &st) {
        Row r;
        r.order = sqlite3_column_int64(st.get(), 0);
        r.id = sqlite3_column_int64(st.get(), 1);
        r.values.resize(defs.size());
        for (int c = 0; c < numeric.size(); ++c)
            r.values[numeric[c]] = st.column(c + 2, defs[numeric[c]].type);
        last_id = std::max(last_id, r.id);
        read.push_back(std::move(r));
        return true;
    });
    if (!rows_read)
        return false;
    fields = defs;
    index_fields();
    rows = std::move(read);
    column_loaded.assign(size_t(fields.size()), false);
    for (int k : numeric)
        column_loaded[size_t(k)] = true;
    next_id = last_id + 1;
    cursor = rows.empty() ? -1 : 0;
    return true;
}

bool Database::Impl::load_columns(QList<int> wanted) {
    wanted.removeIf([&](int k) { return column_loaded[size_t(k)] || !is_stored_in_row(fields[k]); });
    if (wanted.isEmpty())
        return true;
    QByteArray sql = "SELECT " + QByteArray(kOrderColumn);
    for (int k : wanted)
        sql += ", " + quoted(fields[k].name);
    Stmt st(conn, sql + " FROM records ORDER BY " + kOrderColumn);
    size_t i = 0;
    const bool read = for_each_row(st, [&](Stmt &st) {
        const qint64 order = sqlite3_column_int64(st.get(), 0);
        while (i < rows.size() && rows[i].order < order)
            ++i;
        if (i < rows.size() && rows[i].order == order)
            for (int c = 0; c < wanted.size(); ++c)
                if (!rows[i].values[wanted[c]].isValid())
                    rows[i].values[wanted[c]] = st.column(c + 1, fields[wanted[c]].type);
        return true;
    });
    // After a failure the column is read again when next asked for.
    if (read)
        for (int k : wanted)
            column_loaded[size_t(k)] = true;
    return read;
}

QVariant Database::Impl::value(size_t row, int k) {
    Row &r = rows[row];
    if (r.values[k].isValid())
        return r.values[k];
    if (!is_stored_in_row(fields[k])) {
        Stmt st = cached("SELECT data FROM byte_sets WHERE record = ? AND field = ?");
        st.bind(1, r.id, FieldType::Integer);
        st.bind(2, k + 1, FieldType::Integer);
        const int rc = st.step();
        return rc == SQLITE_ROW    ? st.column(0, FieldType::Bytes)
               : rc == SQLITE_DONE ? QVariant(QByteArray())
                                   : QVariant();
    }
    if (!column_loaded[size_t(k)])
        load_columns({k});
    return r.values[k];
}

bool Database::Impl::join_engine_transaction() {
    if (engine->tx.failed || (in_transaction && !transaction_alive()))
        return false;
    if (!in_transaction) {
        if (!exec(conn, "BEGIN IMMEDIATE"))
            return false;
        in_transaction = true;
    }
    return true;
}

bool Database::Impl::write_transaction(const std::function<bool()> &work) {
    if (engine->tx.open) {
        if (join_engine_transaction() && work() && transaction_alive())
            return true;
        engine->tx.failed = true;
        return engine->note_failure(conn);
    }
    if (!exec(conn, "BEGIN IMMEDIATE"))
        return engine->note_failure(conn);
    if (work() && commit_file())
        return true;
    engine->note_failure(conn);
    rollback_file();
    return false;
}

void Database::Impl::reload() {
    stale = !load();
    if (stale) {
        rows.clear();
        cursor = -1;
    }
}

void Database::Impl::refresh() {
    if (stale)
        reload();
}

// Every commit advances the file's user_version. When COMMIT reports a
// failure after its commit point (the sync that follows it failed), the
// number read back says that the transaction did take effect.
bool Database::Impl::commit_file() {
    const Database *failing = engine->fail_commit_of.isEmpty() ? nullptr : engine->find(engine->fail_commit_of);
    if (failing && failing->d.get() == this) {
        engine->fail_commit_of.clear();
        return false;
    }
    auto user_version = [this] {
        Stmt st(conn, "PRAGMA user_version");
        return st.step() == SQLITE_ROW ? sqlite3_column_int64(st.get(), 0) : -1;
    };
    const qint64 version = transaction_alive() ? user_version() : -1;
    if (version < 0 || !exec(conn, "PRAGMA user_version = " + QByteArray::number(int((version + 1) & 0x7fffffff))))
        return false;
    if (exec(conn, "COMMIT"))
        return true;
    engine->note_failure(conn);
    rollback_file();
    return user_version() == ((version + 1) & 0x7fffffff);
}

void Database::Impl::rollback_file() {
    if (transaction_alive())
        exec(conn, "ROLLBACK");
}

bool Database::Impl::store_byte_sets(Row &r, const QList<int> &which) {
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

bool Database::Impl::store_row(Row &r) {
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

bool Database::Impl::flush() {
    for (Row &r : rows)
        if ((r.inserted || !r.dirty.isEmpty()) && !store_row(r))
            return false;
    return true;
}

bool Database::Impl::write_field(int k, const QVariant &value) {
    refresh();
    if (cursor < 0 || k < 0 || k >= fields.size())
        return false;
    // Inside the engine's transaction the change waits in memory until commit.
    if (engine->tx.open && !join_engine_transaction())
        return false;
    Row &r = rows[size_t(cursor)];
    const QVariant old = r.values[k];
    r.values[k] = coerce(fields[k], value);
    if (!r.inserted && !r.dirty.contains(k))
        r.dirty.append(k);
    if (engine->tx.open || write_transaction([&] { return store_row(r); }))
        return true;
    r.values[k] = old;
    r.dirty.clear();
    return false;
}

bool Database::Impl::append_row(QList<QVariant> values) {
    if (engine->tx.open && !join_engine_transaction())
        return false;
    Row r;
    r.id = next_id;
    r.values = std::move(values);
    r.inserted = true;
    std::vector<qint64> key;
    // Only a file whose last keys run out of room has records moved here.
    const bool stored = write_transaction([&] {
        if (!make_room(rows.size(), 1, key))
            return false;
        r.order = key[0];
        return engine->tx.open || store_row(r);
    });
    if (!stored) {
        if (engine->tx.open)
            engine->fail_transaction();
        else
            reload();
        return false;
    }
    ++next_id;
    rows.push_back(std::move(r));
    cursor = int(rows.size()) - 1;
    return true;
}

QList<QVariant> Database::Impl::blank_values() const {
    QList<QVariant> v;
    v.reserve(fields.size());
    for (const FieldDef &f : fields)
        v.append(blank_value(f.type));
    return v;
}

Database::Database(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Database::~Database() = default;

const QString &Database::path() const { return d->path; }
const QString &Database::alias() const { return d->alias; }
bool Database::encrypted() const { return !d->key.isEmpty(); }
const QList<FieldDef> &Database::fields() const {
    d->refresh();
    return d->fields;
}

int Database::field_index(const QString &name) const {
    d->refresh();
    return d->field_index.value(name.toLower(), -1);
}
int Database::record_count() const {
    d->refresh();
    return int(d->rows.size());
}
int Database::record_number() const { return d->cursor + 1; }

bool Database::go_to(int n) {
    d->refresh();
    if (n < 1 || n > int(d->rows.size()))
        return false;
    d->cursor = n - 1;
    return true;
}

bool Database::go_first() { return go_to(1); }

bool Database::go_next() {
    d->refresh();
    if (d->cursor + 1 >= int(d->rows.size()))
        return false;
    ++d->cursor;
    return true;
}

QVariant Database::read(const QString &field) const { return read(field_index(field) + 1); }

QVariant Database::read(int number) const {
    d->refresh();
    if (d->cursor < 0 || number < 1 || number > d->fields.size())
        return QVariant();
    return d->value(size_t(d->cursor), number - 1);
}

bool Database::load_columns(const QList<int> &numbers) {
    d->refresh();
    QList<int> wanted;
    for (int n : numbers)
        if (n >= 1 && n <= d->fields.size() && !wanted.contains(n - 1))
            wanted.append(n - 1);
    return d->load_columns(wanted);
}

bool Database::write(const QString &field, const QVariant &value) { return d->write_field(field_index(field), value); }
bool Database::write(int number, const QVariant &value) { return d->write_field(number - 1, value); }

} // namespace nexalia::db
