// Operations that write a whole new file: sorted copies, copies, a new
// password.
#include "db/engine_impl.h"
#include "db/files.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace nexalia::db {

namespace {

// Starts a new database in an empty private temporary file: no journal (a
// failure removes the whole file), one transaction.
sqlite3 *begin_temp_file(const QString &tmp, const QByteArray &key) {
    sqlite3 *conn = tmp.isEmpty() ? nullptr : open_connection(tmp, key, true);
    if (conn && exec(conn, "PRAGMA journal_mode=OFF") && exec(conn, "BEGIN"))
        return conn;
    sqlite3_close(conn);
    QFile::remove(tmp);
    return nullptr;
}

// Commits and closes a temporary file; removes it when anything failed.
// SQLite's code for a failure goes to `error`.
bool finish_temp_file(sqlite3 *conn, bool ok, const QString &tmp, int *error = nullptr) {
    ok = ok && exec(conn, "COMMIT");
    if (!ok && error)
        *error = sqlite3_errcode(conn);
    ok = sqlite3_close(conn) == SQLITE_OK && ok;
    if (!ok)
        QFile::remove(tmp);
    return ok;
}

} // namespace

QString Engine::Impl::write_temp_file(Database &src, const std::vector<int> &order, const QList<int> &field_idx,
                                      const QString &target, const QByteArray &key, const char *kind) {
    QList<FieldDef> defs;
    for (int k : field_idx)
        defs.append(src.d->fields[k]);
    if (!valid_field_list(defs))
        return QString();
    Database::Impl &from = *src.d;
    // Values are copied straight from the source file: changes still
    // waiting in memory go there first.
    if (from.in_transaction && !from.flush()) {
        note_failure(from.conn);
        fail_transaction();
        return QString();
    }
    const QString tmp = new_private_file(target, kind);
    sqlite3 *conn = begin_temp_file(tmp, key);
    if (!conn)
        return QString();
    // One read transaction over the source: every record as of one moment.
    const bool own_read = !from.in_transaction;
    bool ok = (!own_read || exec(from.conn, "BEGIN")) && create_schema(conn, defs);
    if (ok) {
        Stmt one = from.cached(mapped_select(defs, from.fields, field_idx) + " WHERE " + kOrderColumn + " = ?");
        Stmt ins(conn, full_insert(defs, "records"));
        ByteSetCopier byte_sets(from.conn, conn, defs, field_idx);
        qint64 position = 1;
        for (size_t n = 0; ok && n < order.size(); ++n, ++position) {
            const Row &r = from.rows[size_t(order[n])];
            one.bind(1, r.order, FieldType::Integer);
            ok = one.step() == SQLITE_ROW;
            if (ok) {
                const int p = bind_mapped(ins, one, defs, from.fields, field_idx);
                ins.bind(p, position, FieldType::Integer);
                ins.bind(p + 1, position * kOrderGap, FieldType::Integer);
                ok = ins.step() == SQLITE_DONE && byte_sets.copy(r.id, position);
            }
            ins.reset();
            one.reset();
        }
    }
    if (!ok)
        note_failure(from.conn);
    if (own_read)
        from.rollback_file(); // it only read
    else if (!from.transaction_alive())
        fail_transaction(); // a failed read made SQLite give up the source's transaction
    int error = SQLITE_OK;
    if (finish_temp_file(conn, ok, tmp, &error))
        return tmp;
    if (error != SQLITE_OK)
        last_error = error;
    return QString();
}

bool Engine::Impl::write_file(Database &src, const std::vector<int> &order, const QList<int> &field_idx,
                              const QString &target, const QByteArray &key) {
    FileLock lock;
    if (path_is_open(target) || !lock.acquire(target, FileLock::Exclusive))
        return false;
    const QString tmp = write_temp_file(src, order, field_idx, target, key, "tmp");
    return !tmp.isEmpty() && replace_file(tmp, target);
}

bool Engine::create(const QString &path, const QList<FieldDef> &fields) {
    FileLock lock;
    if (d->path_is_open(path) || !valid_field_list(fields) || !lock.acquire(path, FileLock::Exclusive))
        return false;
    const QString tmp = new_private_file(path, "tmp");
    sqlite3 *conn = begin_temp_file(tmp, QByteArray());
    return conn && finish_temp_file(conn, create_schema(conn, fields), tmp) && replace_file(tmp, path);
}

bool Engine::sort(const QString &target, const QStringList &keys, const QList<bool> &ascending,
                  const Condition &condition, const QStringList &fields) {
    Database *db = d->current_db();
    QList<int> key_idx;
    if (!db || !Impl::key_fields(*db, keys, key_idx))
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

bool Engine::copy_records(const QString &path) {
    Database *db = d->current_db();
    return db && d->write_file(*db, Impl::all_rows(*db), identity_map(int(db->d->fields.size())), path, db->d->key);
}

bool Engine::set_password(const QString &password) {
    Database *db = d->current_db();
    if (!db || d->tx.open)
        return false;
    // The file is written with the new key (or none) under a temporary name
    // first, so a failure leaves the old file intact; then it is closed,
    // replaced and opened again as it was. Its lock is held exclusively
    // throughout: no other process opens the old or the new file between.
    Database::Impl &x = *db->d;
    if (!x.lock.make_exclusive())
        return false;
    const QString tmp = d->write_temp_file(*db, Impl::all_rows(*db), identity_map(int(x.fields.size())), x.path,
                                           password.toUtf8(), "rekey");
    if (tmp.isEmpty()) {
        if (x.share_mode != kExclusive)
            x.lock.make_shared();
        return false;
    }
    const QString path = x.path, alias = x.alias, old_password = QString::fromUtf8(x.key);
    const int share = x.share_mode, cursor = x.cursor;
    FileLock lock = std::move(x.lock);
    close(alias.isEmpty() ? path : alias);
    const bool replaced = replace_file(tmp, path);
    // Opened again with the password the file has now. The new file is
    // already on disk: one read error must not leave it closed, so a
    // failed opening is tried once more.
    const QString now = replaced ? password : old_password;
    bool reopened = false;
    for (int attempt = 0; attempt < 2 && !reopened; ++attempt)
        reopened = d->open_database(path, alias, share, now, nullptr, lock);
    if (reopened)
        d->current->go_to(cursor + 1);
    return replaced && reopened;
}

} // namespace nexalia::db
