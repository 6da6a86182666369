// The engine: open databases, the current one, and record services.
#include "db/engine_impl.h"
#include "db/files.h"
#include "db/isolated_check.h"

#include "platform/text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace nexalia::db {

// Aliases are matched first, ignoring case; the canonical path is then compared only against
// databases opened without an alias, so a database opened under an alias can be found by that
// alias alone, never by its path.
Database *Engine::Impl::find(const QString &name) const {
    for (const auto &db : open)
        if (!db->d->alias.isEmpty() && db->d->alias.compare(name, Qt::CaseInsensitive) == 0)
            return db.get();
    const QString c = canonical(name);
    for (const auto &db : open)
        if (db->d->alias.isEmpty() && db->d->canonical_path == c)
            return db.get();
    return nullptr;
}

// Only this accessor refreshes the database before handing it out; the plain forwarders further
// down (record_count, go_to, read, write) use the current pointer as it stands.
Database *Engine::Impl::current_db() {
    if (current)
        current->d->refresh();
    return current;
}

// Unlike find, this matches aliased databases too, so it answers whether the file itself is open
// under any name.
bool Engine::Impl::path_is_open(const QString &path) const {
    const QString c = canonical(path);
    for (const auto &db : open)
        if (db->d->canonical_path == c)
            return true;
    return false;
}

// The identity order of the rows: three rows give {0, 1, 2}.
std::vector<int> Engine::Impl::all_rows(Database &db) {
    std::vector<int> order(db.d->rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    return order;
}

// Indices are appended as names are resolved, so on a false result key_idx keeps those appended
// before the first unknown, Bytes or Memo field.
bool Engine::Impl::key_fields(Database &db, const QStringList &keys, QList<int> &key_idx) {
    for (const QString &k : keys) {
        const int i = db.field_index(k);
        if (i < 0 || db.fields()[i].type == FieldType::Bytes || db.fields()[i].type == FieldType::Memo)
            return false;
        key_idx.append(i);
    }
    return true;
}

Engine::Engine() : d(std::make_unique<Impl>()) {}
Engine::~Engine() { close_all(); }

// A plain SQLite file starts with the 16-byte header "SQLite format 3\0"; anything else non-empty
// counts as encrypted, including a file shorter than 16 bytes, while an unreadable or empty file
// counts as plain.
bool Engine::is_encrypted(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(16);
    return !head.isEmpty() && head != QByteArray("SQLite format 3\0", 16);
}

// Wraps the key's lowercase hex in x'...', so the bytes 0xAB 0x01 become "x'ab01'".
QString Engine::raw_key_password(const QByteArray &key) { return QString::fromLatin1("x'" + key.toHex() + "'"); }

// The lock starts empty, so open_database acquires it itself rather than reusing one.
bool Engine::open(const QString &path, const QString &alias, int share_mode, const QString &password,
                  OpenError *error) {
    FileLock lock;
    return d->open_database(path, alias, share_mode, password, error, lock);
}

bool Engine::Impl::open_database(const QString &path, const QString &alias, int share_mode, const QString &password,
                                 OpenError *error, FileLock &lock) {
    auto fail = [&](OpenError e) {
        if (error)
            *error = e;
        return false;
    };
    if (error)
        *error = OpenError::None;
    if (!QFileInfo(path).isFile())
        return fail(OpenError::Missing);
    // With no alias the path is the lookup name, which find also compares against existing
    // aliases.
    if (find(alias.isEmpty() ? path : alias))
        return fail(OpenError::AliasInUse);
    const QString canon = canonical(path);
    // Within this process a file may be open several times only while no opening of it is
    // exclusive.
    for (const auto &db : open)
        if (db->d->canonical_path == canon && (share_mode == kExclusive || db->d->share_mode == kExclusive))
            return fail(OpenError::InUse);
    // A lock already held is kept as it is for an exclusive opening and downgraded to shared
    // otherwise (the comma makes that branch true); an empty lock is acquired in the mode the
    // share mode asks for.
    const bool locked = lock.held()
                            ? share_mode == kExclusive || (lock.make_shared(), true)
                            : lock.acquire(path, share_mode == kExclusive ? FileLock::Exclusive : FileLock::Shared);
    if (!locked)
        return fail(OpenError::InUse);
    remove_leftovers(path); // no one else can be writing them while this lock is held

    const bool enc = is_encrypted(path);
    // An encrypted file with no password fails here, before any connection is made.
    if (enc && password.isEmpty())
        return fail(OpenError::WrongPassword);
    const QByteArray key = enc ? password.toUtf8() : QByteArray();
    // The first statement that reads the file decides: a wrong key reads as
    // "not a database", another holder of the file as "busy".
    auto error_of = [enc](int rc) {
        return rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? OpenError::InUse
               : enc                                    ? OpenError::WrongPassword
                                                        : OpenError::Damaged;
    };
    int rc = SQLITE_OK;
    sqlite3 *conn = connect_without_schema(path, key, false, &rc);
    if (!conn)
        return fail(error_of(rc));
    // From here every fail destroys impl and with it the connection.
    auto impl = std::make_unique<Database::Impl>(); // closes the connection on failure
    impl->conn = conn;
    impl->path = path;
    impl->canonical_path = canon;
    impl->alias = alias;
    impl->key = key;
    impl->share_mode = share_mode;
    impl->engine = this;

    // A file open here already was checked when it was first opened.
    const FileCheck check = path_is_open(path) ? FileCheck::Sound : check_before_first_open(path, conn);
    switch (check) {
    case FileCheck::Sound: break;
    case FileCheck::InUse: return fail(OpenError::InUse);
    case FileCheck::Damaged: return fail(OpenError::Damaged);
    }
    // Settings are applied only after the check has passed, so this process runs no statement on
    // an unchecked file.
    rc = apply_settings(conn);
    if (rc != SQLITE_OK)
        return fail(error_of(rc));
    if (share_mode == kExclusive && !exec(conn, "PRAGMA locking_mode=EXCLUSIVE"))
        return fail(OpenError::Damaged);
    // The schema is parsed in this process only now; its errors map through error_of as the
    // connection's did.
    if (!exec(conn, "SELECT count(*) FROM sqlite_master"))
        return fail(error_of(latest_failure()));
    // A file may come from anyone: only the engine's own tables are read.
    if (!schema_is_sound(conn))
        return fail(OpenError::Damaged);
    if (share_mode == kExclusive) {
        // Take the exclusive lock now and keep it until the file is closed.
        if (!exec(conn, "BEGIN EXCLUSIVE; COMMIT"))
            return fail(latest_failure() == SQLITE_BUSY ? OpenError::InUse : OpenError::Damaged);
    }
    if (!impl->load())
        return fail(OpenError::Damaged);
    // The lock passes to the database only on success; after any failure it stays with the
    // caller's FileLock.
    impl->lock = std::move(lock);
    impl->opened = true;
    // The newly opened database always becomes the current one.
    open.push_back(std::unique_ptr<Database>(new Database(std::move(impl))));
    current = open.back().get();
    return true;
}

bool Engine::set_current(const QString &name) {
    Database *db = d->find(name);
    if (!db)
        return false;
    d->current = db;
    return true;
}

// The pointer comes from open, so find_if always finds it; erasing the unique_ptr destroys the
// database and its connection, while the engine's transaction state is left as it is.
bool Engine::close(const QString &name) {
    Database *db = d->find(name);
    if (!db)
        return false;
    if (d->current == db)
        d->current = nullptr;
    d->open.erase(std::find_if(d->open.begin(), d->open.end(), [db](const auto &p) { return p.get() == db; }));
    return true;
}

// Also resets the transaction state, which close leaves alone.
void Engine::close_all() {
    d->current = nullptr;
    d->open.clear();
    d->tx = {};
}

bool Engine::is_open(const QString &name) const { return d->find(name) != nullptr; }
Database *Engine::current() { return d->current; }
Database *Engine::database(const QString &name) { return d->find(name); }
// The path as it was given to open, not its canonical form.
QString Engine::file_name() const { return d->current ? d->current->d->path : QString(); }

QString Engine::field_name(const QString &name) const {
    Database *db = d->current_db();
    if (!db)
        return QString();
    const int i = db->field_index(name);
    return i < 0 ? QString() : db->d->fields[i].name;
}

// Field numbers are 1-based: number 1 names fields[0].
QString Engine::field_name(int number) const {
    Database *db = d->current_db();
    if (!db || number < 1 || number > db->d->fields.size())
        return QString();
    return db->d->fields[number - 1].name;
}

int Engine::record_count() const { return d->current ? d->current->record_count() : 0; }
bool Engine::go_to(int n) { return d->current && d->current->go_to(n); }
bool Engine::go_first() { return d->current && d->current->go_first(); }

// The scan starts at the current record, inclusive, and an empty condition matches it at once;
// when nothing matches, the cursor returns to where it was. A cursor of -1 (no records) gives
// false.
bool Engine::find(const Condition &condition) {
    Database *db = d->current_db();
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

// find restores the cursor to 0 on a miss, so the saved position is restored again here.
bool Engine::find_first(const Condition &condition) {
    Database *db = d->current_db();
    if (!db || db->d->cursor < 0)
        return false;
    const int saved = db->d->cursor;
    db->d->cursor = 0;
    if (find(condition))
        return true;
    db->d->cursor = saved;
    return false;
}

// Only Integer fields use first_row_holding; any other type is compared through toInt on each
// record in turn, so a text field holding "12" matches 12.
bool Engine::find_first_equal(const QString &field, int value) {
    Database *db = d->current_db();
    if (!db || db->d->cursor < 0)
        return false;
    const int k = db->field_index(field);
    if (k < 0)
        return false;
    if (db->d->fields[k].type != FieldType::Integer)
        return find_first([k, value](Database &d) { return d.read(k + 1).toInt() == value; });
    const int row = db->d->first_row_holding(k, value);
    if (row < 0)
        return false;
    db->d->cursor = row;
    return true;
}

QVariant Engine::read(const QString &field) const { return d->current ? d->current->read(field) : QVariant(); }
QVariant Engine::read(int number) const { return d->current ? d->current->read(number) : QVariant(); }
bool Engine::write(const QString &field, const QVariant &value) {
    return d->current && d->current->write(field, value);
}
bool Engine::write(int number, const QVariant &value) { return d->current && d->current->write(number, value); }

bool Engine::replace(const Condition &condition, const QList<QPair<QString, QVariant>> &values) {
    Database *db = d->current_db();
    if (!db)
        return false;
    std::vector<int> hits;
    // Matches are collected before any write, so writes that change a matched field cannot alter
    // which records are visited.
    Impl::for_each_matching(*db, condition, [&](int i) { hits.push_back(i); });
    if (hits.empty())
        return true;
    // One transaction for the whole replace, unless the caller already has one.
    const bool own = begin();
    bool ok = true;
    const int saved = db->d->cursor;
    // The loop stops at the first failed write; the cursor is restored whether or not all writes
    // succeed.
    for (size_t h = 0; ok && h < hits.size(); ++h) {
        db->d->cursor = hits[h];
        for (const auto &[field, value] : values)
            ok = ok && db->write(field, value);
    }
    db->d->cursor = saved;
    if (own)
        ok = (ok && commit()) || (rollback(), false);
    return ok;
}

bool Engine::add_blank() {
    Database *db = d->current_db();
    return db && db->d->append_row();
}

// Records are only marked deleted; purge removes them, and the result is true even when nothing
// matched.
bool Engine::delete_records(const Condition &condition) {
    Database *db = d->current_db();
    if (!db)
        return false;
    Impl::for_each_matching(*db, condition, [&](int i) { db->d->rows[size_t(i)].deleted = true; });
    return true;
}

bool Engine::purge() {
    Database *db = d->current_db();
    if (!db)
        return false;
    Database::Impl &x = *db->d;
    auto &rows = x.rows;
    if (std::none_of(rows.begin(), rows.end(), [](const Row &r) { return r.deleted; }))
        return true;
    // Records still only in memory are skipped because the file does not hold them yet; a record
    // is found by its order key, its byte sets by its id.
    const bool ok = x.write_transaction([&] {
        Stmt del(x.conn, "DELETE FROM records WHERE " + QByteArray(kOrderColumn) + " = ?");
        Stmt del_bytes(x.conn, "DELETE FROM byte_sets WHERE record = ?");
        for (const Row &r : rows) {
            if (!r.deleted || r.inserted)
                continue;
            del.bind(1, r.order, FieldType::Integer);
            del_bytes.bind(1, r.id, FieldType::Integer);
            if (del.step() != SQLITE_DONE || del_bytes.step() != SQLITE_DONE)
                return false;
            del.reset();
            del_bytes.reset();
        }
        return true;
    });
    if (!ok) {
        d->fail_transaction();
        return false;
    }
    // Memory changes only after the file transaction succeeds: slots are freed, marked rows
    // erased, and the cursor set to the first remaining record, or -1 when none remain.
    for (const Row &r : rows)
        if (r.deleted)
            x.free_slot(r.slot);
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const Row &r) { return r.deleted; }), rows.end());
    x.forget_record_read();
    x.cursor = rows.empty() ? -1 : 0;
    return true;
}

bool Engine::clear() {
    Database *db = d->current_db();
    if (!db)
        return false;
    Database::Impl &x = *db->d;
    if (!x.write_transaction([&] {
            return exec_in_transaction(x.conn, "DELETE FROM records")
                   && exec_in_transaction(x.conn, "DELETE FROM byte_sets");
        })) {
        d->fail_transaction();
        return false;
    }
    // With no rows, slot numbering starts over from zero and every loaded column is resized to
    // hold no slots.
    x.rows.clear();
    x.slot_count = 0;
    x.free_slots.clear();
    for (Column &c : x.columns)
        if (c.loaded())
            c.load(0);
    x.forget_record_read();
    x.cursor = -1;
    return true;
}

namespace {

// Orders two values of one field: numbers numerically, texts by their
// GB18030 bytes.
int compare_values(const QVariant &a, const QVariant &b, FieldType t) {
    // Numbers compare as doubles; texts compare byte by byte on their GB18030 encoding.
    if (is_numeric(t)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    const QByteArray x = text::to_gb18030(a.toString()), y = text::to_gb18030(b.toString());
    return x < y ? -1 : x > y ? 1 : 0;
}

// sign is 1 for the largest value and -1 for the smallest; the strict comparison keeps the first
// of equal values, so 3, 7, 7 gives record 2 as the maximum. Bytes and Memo fields, unknown fields
// and a missing database give an empty QVariant.
QVariant extreme(Database *db, const QString &field, const Condition &condition, int sign) {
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
    // The cursor is left on the record holding the extreme, or returned to where it was when no
    // record matched.
    db->go_to(best > 0 ? best : saved);
    return best_value;
}

} // namespace

QVariant Engine::maximum(const QString &field, const Condition &condition) {
    return extreme(d->current_db(), field, condition, 1);
}

QVariant Engine::minimum(const QString &field, const Condition &condition) {
    return extreme(d->current_db(), field, condition, -1);
}

// A function-local static: one engine for the whole program, built on the first call, destroyed at
// exit, when its destructor closes every database.
Engine &engine() {
    static Engine instance;
    return instance;
}

} // namespace nexalia::db
