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
        // A transaction that has died, or whose pending rows fail to write or commit, is rolled
        // back instead.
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
        if (st) // one that did not prepare is kept as null
            sqlite3_finalize(st);
    statements.clear();
}

Stmt Database::Impl::cached(const QByteArray &sql) {
    // Statements are kept per SQL text; a failed prepare leaves null in the map, so the next call
    // with the same text tries again.
    sqlite3_stmt *&st = statements[sql];
    if (!st)
        sqlite3_prepare_v2(conn, sql.constData(), -1, &st, nullptr);
    return Stmt(st);
}

void Database::Impl::index_fields() {
    // The names-seen cache is emptied too, since its indexes belong to the old field list.
    field_index.clear();
    field_named.clear();
    names_seen.fill({});
    for (int i = 0; i < fields.size(); ++i) {
        field_index.insert(fields[i].name.toLower(), i);
        field_named.insert(fields[i].name, i);
    }
    insert_sql = full_insert(fields, "records");
    // blanks holds each field's blank value, which a record not yet written reads until the field
    // is set (change_of).
    blanks.clear();
    for (const FieldDef &f : fields)
        blanks.append(blank_value(f.type));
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
    // An unreadable or empty field list fails the load and leaves the records in memory as they
    // were.
    if (!fields_read || defs.isEmpty())
        return false;
    // The numeric fields come with the first pass: they are cheap to hold,
    // and the tree needs them at once.
    QList<int> numeric;
    std::vector<Column> cols;
    for (int k = 0; k < defs.size(); ++k) {
        cols.emplace_back(defs[k].type);
        if (is_numeric(defs[k].type)) {
            numeric.append(k);
            cols.back().load(0);
        }
    }
    // Result columns: 0 the order key, 1 the identity, then the numeric fields, so numeric field c
    // is read from column c + 2.
    QByteArray sql = "SELECT " + QByteArray(kOrderColumn) + ", " + kIdColumn;
    for (int k : numeric)
        sql += ", " + quoted(defs[k].name);
    Stmt rs(conn, sql + " FROM records ORDER BY " + kOrderColumn);
    std::vector<Row> read;
    qint64 last_id = 0;
    size_t room = 0;
    const bool rows_read = for_each_row(rs, [&](Stmt &st) {
        Row r;
        r.order = sqlite3_column_int64(st.get(), 0);
        r.id = sqlite3_column_int64(st.get(), 1);
        r.slot = quint32(read.size());
        // Numeric columns grow by doubling from 1024 slots; example: 1500 rows grow them to 1024,
        // then 2048, and the resize after the loop trims them to 1500.
        if (read.size() == room) {
            room = std::max<size_t>(1024, room * 2);
            for (int k : numeric)
                cols[size_t(k)].resize(room);
        }
        for (int c = 0; c < numeric.size(); ++c)
            cols[size_t(numeric[c])].set(r.slot, st.get(), c + 2);
        last_id = std::max(last_id, r.id);
        read.push_back(std::move(r));
        return true;
    });
    if (!rows_read)
        return false;
    for (int k : numeric)
        cols[size_t(k)].resize(read.size());
    // A new record's identity holds no byte set yet, even in a file made elsewhere.
    Stmt held(conn, "SELECT max(record) FROM byte_sets");
    if (held.step() != SQLITE_ROW)
        return false;
    last_id = std::max(last_id, sqlite3_column_int64(held.get(), 0));
    // The new state replaces the old only once everything is read: slots follow row order, none is
    // free, and the cursor goes to the first record or to -1.
    fields = defs;
    index_fields();
    rows = std::move(read);
    columns = std::move(cols);
    slot_count = quint32(rows.size());
    free_slots.clear();
    forget_record_read();
    next_id = last_id + 1;
    cursor = rows.empty() ? -1 : 0;
    return true;
}

bool Database::Impl::load_columns(QList<int> wanted) {
    // Fields already loaded or kept as byte sets are dropped, and the rest sorted without
    // duplicates.
    wanted.removeIf([&](int k) { return columns[size_t(k)].loaded() || !is_stored_in_row(fields[k]); });
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    if (wanted.isEmpty())
        return true;
    QByteArray sql = "SELECT " + QByteArray(kOrderColumn);
    for (int k : wanted) {
        sql += ", " + quoted(fields[k].name);
        // Each column is loaded blank for every slot first, so a record the file lacks keeps blank
        // values.
        columns[size_t(k)].load(slot_count);
    }
    Stmt st(conn, sql + " FROM records ORDER BY " + kOrderColumn);
    size_t i = 0;
    const bool read = for_each_row(st, [&](Stmt &st) {
        const qint64 order = sqlite3_column_int64(st.get(), 0);
        // Both sides run in order-key order (rows as load read them), so one forward walk matches
        // file rows to rows in memory; a file row with no match is skipped.
        while (i < rows.size() && rows[i].order < order)
            ++i;
        if (i < rows.size() && rows[i].order == order)
            for (int c = 0; c < wanted.size(); ++c)
                if (!columns[size_t(wanted[c])].set(rows[i].slot, st.get(), c + 1))
                    return false;
        return true;
    });
    // After a failure the fields are read from the file again when asked for.
    if (!read)
        for (int k : wanted)
            columns[size_t(k)].unload();
    return read;
}

QVariant Database::Impl::value(size_t row, int k) {
    const Row &r = rows[row];
    // A pending change, or the blank of a record not yet written, wins over the file.
    if (const QVariant *changed = change_of(r, k))
        return *changed;
    if (!is_stored_in_row(fields[k])) {
        // Byte sets are found by record identity and field number k + 1; no row gives an empty
        // byte array, an error an invalid value.
        Stmt st = cached("SELECT data FROM byte_sets WHERE record = ? AND field = ?");
        st.bind(1, r.id, FieldType::Integer);
        st.bind(2, k + 1, FieldType::Integer);
        const int rc = st.step();
        return rc == SQLITE_ROW    ? st.column(0, FieldType::Bytes)
               : rc == SQLITE_DONE ? QVariant(QByteArray())
                                   : QVariant();
    }
    if (columns[size_t(k)].loaded())
        return columns[size_t(k)].get(r.slot);
    return read_unloaded(row, k);
}

QVariant Database::Impl::read_unloaded(size_t row, int k) {
    const quint32 slot = rows[row].slot;
    // one holds the unloaded fields of the last record read; it is reread only for another slot or
    // for a field whose value it lacks.
    if (one.slot != slot || !one.values[k].isValid()) {
        // onward counts reads that moved to a later row with no step back between; a move back
        // resets it, the same row leaves it as it is.
        if (qint64(row) != one.last_row)
            one.onward = qint64(row) > one.last_row ? one.onward + 1 : 0;
        one.last_row = qint64(row);
        // After kPassLength forward moves in a row, the fields asked for so far plus k are loaded
        // for every record at once; if that fails, the single-record read follows.
        if (one.onward >= kPassLength) {
            QList<int> wanted = one.asked;
            wanted.append(k);
            if (load_columns(wanted))
                return columns[size_t(k)].get(slot);
        }
        if (!read_one(row))
            return QVariant();
    }
    if (!one.asked.contains(k))
        one.asked.append(k);
    return one.values[k];
}

int Database::Impl::first_row_holding(int k, int value) const {
    const Column &column = columns[size_t(k)]; // numbers are always loaded
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        // Only rows with pending changes or not yet written consult change_of; the rest compare
        // the loaded integer. Returns -1 when no row holds the value.
        const QVariant *changed = r.inserted || !r.changes.isEmpty() ? change_of(r, k) : nullptr;
        if (changed ? changed->toInt() == value : column.int_at(r.slot) == value)
            return int(i);
    }
    return -1;
}

bool Database::Impl::read_one(size_t row) {
    QList<int> wanted;
    QByteArray sql;
    for (int k = 0; k < fields.size(); ++k) {
        if (columns[size_t(k)].loaded() || !is_stored_in_row(fields[k]))
            continue;
        wanted.append(k);
        sql += (sql.isEmpty() ? "SELECT " : ", ") + quoted(fields[k].name);
    }
    if (wanted.isEmpty()) // every field is in memory: no statement to make
        return false;
    Stmt st = cached(sql + " FROM records WHERE " + kOrderColumn + " = ?");
    st.bind(1, rows[row].order, FieldType::Integer);
    if (st.step() != SQLITE_ROW)
        return false;
    // asked starts over for a new record and keeps growing for the same one.
    if (one.slot != rows[row].slot)
        one.asked.clear();
    one.slot = rows[row].slot;
    // Fields not read here, loaded or kept as byte sets, stay invalid in values.
    one.values = QList<QVariant>(fields.size());
    for (int c = 0; c < wanted.size(); ++c)
        one.values[wanted[c]] = st.column(c, fields[wanted[c]].type);
    return true;
}

void Database::Impl::forget_record_read() {
    one.slot = kNoSlot;
    one.values.clear();
    one.asked.clear();
}

quint32 Database::Impl::new_slot() {
    // Freed slots are reused last-freed first; otherwise every loaded column grows by one slot.
    if (!free_slots.empty()) {
        const quint32 slot = free_slots.back();
        free_slots.pop_back();
        return slot;
    }
    ++slot_count;
    for (Column &c : columns)
        c.resize(slot_count);
    return slot_count - 1;
}

void Database::Impl::free_slot(quint32 slot) {
    for (size_t k = 0; k < columns.size(); ++k)
        if (columns[k].loaded() && is_textual(fields[int(k)].type))
            columns[k].set(slot, QVariant()); // its text leaves the buffer
    free_slots.push_back(slot);
}

Row Database::Impl::blank_row() {
    Row r;
    r.id = next_id;
    r.slot = new_slot();
    r.inserted = true;
    return r;
}

const QVariant *Database::Impl::change_of(const Row &r, int k) const {
    for (const auto &c : r.changes)
        if (c.first == k)
            return &c.second;
    // A record not yet written reads its field's blank when it has no change for it.
    return r.inserted ? &blanks[k] : nullptr;
}

void Database::Impl::set_change(Row &r, int k, const QVariant &value) {
    for (auto &c : r.changes)
        if (c.first == k) {
            c.second = value;
            return;
        }
    r.changes.append({k, value});
}

int Database::Impl::bind_new_record(Stmt &st, Row &r) const {
    // Sorting by field lets one pass merge the changes with the field list; example: with three
    // fields, the second a byte set, two parameters are bound and 3 is returned for the identity.
    std::sort(r.changes.begin(), r.changes.end(),
              [](const QPair<int, QVariant> &a, const QPair<int, QVariant> &b) { return a.first < b.first; });
    int p = 1, c = 0;
    for (int k = 0; k < fields.size(); ++k) {
        const bool changed = c < r.changes.size() && r.changes[c].first == k;
        const QVariant &v = changed ? r.changes[c++].second : blanks[k];
        if (is_stored_in_row(fields[k]))
            st.bind(p++, v, fields[k].type);
    }
    return p;
}

void Database::Impl::settle(Row &r) {
    // A column grown too large to hold is read from the file (Column::set).
    if (r.inserted) { // its slot may hold the values of a record purged before
        for (size_t k = 0; k < columns.size(); ++k)
            if (columns[k].loaded() && is_stored_in_row(fields[int(k)]))
                columns[k].set(r.slot, *change_of(r, int(k)));
    } else {
        for (const auto &[k, v] : std::as_const(r.changes))
            if (columns[size_t(k)].loaded() && is_stored_in_row(fields[k]))
                columns[size_t(k)].set(r.slot, v);
    }
    // From here the record reads from its columns or the file; a cached single-record read of its
    // slot is dropped as stale.
    r.changes.clear();
    r.inserted = false;
    if (one.slot == r.slot)
        forget_record_read();
}

bool Database::Impl::join_engine_transaction() {
    // Fails once the engine's transaction has failed or this file's part of it has died; otherwise
    // this file's BEGIN IMMEDIATE runs on its first write.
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
    // Inside the engine's transaction any failure marks the whole transaction failed; outside it
    // the work gets its own BEGIN IMMEDIATE and COMMIT, rolled back on failure.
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
    // A failed load leaves no records and marks the database stale, so refresh tries again on the
    // next access.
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
    // When the engine names this database in fail_commit_of, this commit fails once without
    // touching the file and the name is cleared.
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
    // The version wraps within 31 bits: example 0x7fffffff is followed by 0.
    if (version < 0 || !exec(conn, "PRAGMA user_version = " + QByteArray::number(int((version + 1) & 0x7fffffff))))
        return false;
    if (exec(conn, "COMMIT"))
        return true;
    engine->note_failure(conn);
    rollback_file();
    // After a failed COMMIT the rollback runs; a version equal to the one just set then means the
    // commit took effect.
    return user_version() == ((version + 1) & 0x7fffffff);
}

void Database::Impl::rollback_file() {
    if (transaction_alive())
        exec(conn, "ROLLBACK");
}

bool Database::Impl::store_byte_sets(const Row &r) {
    for (const auto &[k, v] : r.changes) {
        if (is_stored_in_row(fields[k]))
            continue;
        const QByteArray data = v.toByteArray();
        // A new record's identity holds no byte set (see load).
        if (data.isEmpty() && r.inserted)
            continue;
        // An empty byte set is deleted rather than stored; field numbers in byte_sets count from
        // 1.
        Stmt st = cached(data.isEmpty() ? "DELETE FROM byte_sets WHERE record = ? AND field = ?"
                                        : "INSERT OR REPLACE INTO byte_sets (record, field, data) VALUES (?, ?, ?)");
        st.bind(1, r.id, FieldType::Integer);
        st.bind(2, k + 1, FieldType::Integer);
        if (!data.isEmpty())
            st.bind(3, data, FieldType::Bytes);
        if (st.step() != SQLITE_DONE)
            return false;
    }
    return true;
}

bool Database::Impl::store_row(Row &r) {
    if (r.inserted) {
        // The statement is prepared once: the fields, in order, then identity and order.
        Stmt st = cached(insert_sql);
        int p = bind_new_record(st, r);
        st.bind(p++, r.id, FieldType::Integer);
        st.bind(p, r.order, FieldType::Integer);
        if (st.step() != SQLITE_DONE)
            return false;
    } else {
        // Sorting gives each set of changed fields one SQL text, so its cached statement is
        // reused; only in-row fields go into the UPDATE, byte sets follow it.
        std::sort(r.changes.begin(), r.changes.end(),
                  [](const QPair<int, QVariant> &a, const QPair<int, QVariant> &b) { return a.first < b.first; });
        QByteArray sql;
        for (const auto &c : std::as_const(r.changes))
            if (is_stored_in_row(fields[c.first]))
                sql += (sql.isEmpty() ? "" : ", ") + quoted(fields[c.first].name) + " = ?";
        if (!sql.isEmpty()) {
            Stmt st = cached("UPDATE records SET " + sql + " WHERE " + kOrderColumn + " = ?");
            int p = 1;
            for (const auto &[k, v] : std::as_const(r.changes))
                if (is_stored_in_row(fields[k]))
                    st.bind(p++, v, fields[k].type);
            // The last parameter is the order key naming the record.
            st.bind(p, r.order, FieldType::Integer);
            if (st.step() != SQLITE_DONE)
                return false;
        }
    }
    return store_byte_sets(r);
}

bool Database::Impl::flush() {
    // Rows are stored in order and each settles after its own write, so a failure stops the pass
    // with the earlier rows already settled.
    for (Row &r : rows) {
        if (!r.inserted && r.changes.isEmpty())
            continue;
        if (!store_row(r))
            return false;
        settle(r); // a later failure reads memory again from the file
    }
    return true;
}

bool Database::Impl::write_field(int k, const QVariant &value) {
    refresh();
    // Fails with no current record or a field out of range; the value is coerced to the field's
    // type before it is kept.
    if (cursor < 0 || k < 0 || k >= fields.size())
        return false;
    // Inside the engine's transaction the change waits in memory until commit.
    if (engine->tx.open && !join_engine_transaction())
        return false;
    Row &r = rows[size_t(cursor)];
    if (engine->tx.open) {
        set_change(r, k, coerce(fields[k], value));
        return true;
    }
    // Outside the engine's transaction the change is written at once; on failure the record's
    // earlier pending changes are restored.
    const QList<QPair<int, QVariant>> before = r.changes;
    set_change(r, k, coerce(fields[k], value));
    if (write_transaction([&] { return store_row(r); })) {
        settle(r);
        return true;
    }
    r.changes = before;
    return false;
}

bool Database::Impl::append_row() {
    if (engine->tx.open && !join_engine_transaction())
        return false;
    // The blank record takes the next identity and a slot; next_id advances only when the append
    // succeeds.
    Row r = blank_row();
    std::vector<qint64> key;
    // Only a file whose last keys run out of room has records moved here.
    const bool stored = write_transaction([&] {
        if (!make_room(rows.size(), 1, key))
            return false;
        r.order = key[0];
        // Inside the engine's transaction the record only gets its key here and is written by
        // flush at commit.
        return engine->tx.open || store_row(r);
    });
    if (!stored) {
        // A failure fails the engine's transaction, or outside it rereads the file so memory
        // matches it again.
        if (engine->tx.open)
            engine->fail_transaction();
        else
            reload();
        return false;
    }
    if (!engine->tx.open)
        settle(r);
    ++next_id;
    rows.push_back(std::move(r));
    // The new record becomes the current one.
    cursor = int(rows.size()) - 1;
    return true;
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
    // Callers name a field by the same few strings again and again: a string
    // seen before (the very same text in memory, which the copy kept here
    // holds on to) needs no hashing.
    const quint64 mixed = quint64(quintptr(name.constData())) * 0x9E3779B97F4A7C15ull; // neighbours spread apart
    // The top six bits of the mixed address pick an entry 0 to 63; it hits only for the very same
    // string data and size, and a null name never hits.
    Impl::NameSeen &seen = d->names_seen[size_t(mixed >> 58)];
    if (seen.name.constData() == name.constData() && seen.name.size() == name.size() && !name.isNull())
        return seen.index;
    const auto exact = d->field_named.constFind(name); // callers mostly spell it as defined
    // An exact match comes first, then a case-insensitive one; an unknown name gives -1, which is
    // cached too.
    const int index = exact != d->field_named.cend() ? *exact : d->field_index.value(name.toLower(), -1);
    seen = {name, index};
    return index;
}
int Database::record_count() const {
    d->refresh();
    return int(d->rows.size());
}
// Record numbers count from 1; 0 means no current record.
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

// An unknown name gives index -1, number 0, and so an invalid value.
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
    // Numbers count from 1; ones out of range and duplicates are dropped before the fields load.
    for (int n : numbers)
        if (n >= 1 && n <= d->fields.size() && !wanted.contains(n - 1))
            wanted.append(n - 1);
    return d->load_columns(wanted);
}

bool Database::write(const QString &field, const QVariant &value) { return d->write_field(field_index(field), value); }
bool Database::write(int number, const QVariant &value) { return d->write_field(number - 1, value); }

} // namespace nexalia::db
