// The engine's transaction over every open database.
#include "db/engine_impl.h"

namespace nexalia::db {

void Engine::Impl::roll_back_files() {
    for (const auto &db : open) {
        Database::Impl &x = *db->d;
        if (!x.in_transaction)
            continue;
        x.rollback_file();
        x.in_transaction = false;
        const int cursor = x.cursor;
        x.reload();
        x.cursor = std::min(cursor, int(x.rows.size()) - 1);
    }
}

void Engine::Impl::fail_transaction() {
    if (!tx.open)
        return;
    tx.failed = true;
    roll_back_files();
}

bool Engine::Impl::note_failure(sqlite3 *conn) {
    // The statement that failed is the latest to fail: what ran after it
    // (finalising, resetting) may have cleared the connection's own code.
    const int code = latest_failure();
    last_error = code != SQLITE_OK ? code : sqlite3_errcode(conn);
    return false;
}

bool Engine::begin() {
    if (d->tx.open)
        return false;
    d->tx = {true, false};
    d->last_error = SQLITE_OK;
    return true;
}

bool Engine::disk_full() const { return d->last_error == SQLITE_FULL; }
bool Engine::io_error() const { return (d->last_error & 0xff) == SQLITE_IOERR; }

bool Engine::commit() {
    if (!d->tx.open)
        return false;
    bool ok = !d->tx.failed;
    // Every change waiting in memory goes into its file before any file
    // commits: a full disk then stops the group while nothing is durable.
    for (const auto &db : d->open) {
        Database::Impl &x = *db->d;
        if (ok && x.in_transaction)
            ok = (x.transaction_alive() && x.flush()) || d->note_failure(x.conn);
    }
    // Then the files commit in the order they were opened; the first that
    // fails stops the commit, and the files after it are rolled back.
    for (const auto &db : d->open) {
        Database::Impl &x = *db->d;
        if (!ok || !x.in_transaction)
            continue;
        ok = x.commit_file();
        if (ok)
            x.in_transaction = false;
    }
    if (!ok)
        d->roll_back_files();
    d->tx = {};
    return ok;
}

void Engine::rollback() {
    if (!d->tx.open)
        return;
    d->roll_back_files();
    d->tx = {};
}

bool Engine::transaction_failed() const { return d->tx.open && d->tx.failed; }

void Engine::fail_next_commit(const QString &name) { d->fail_commit_of = name; }

} // namespace nexalia::db
