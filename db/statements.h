// SQLite connections and statements as the engine uses them.
#pragma once

#include "db/record_db.h"

#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>

namespace nexalia::db {

// A prepared statement that finalises itself.
class Stmt {
public:
    Stmt(sqlite3 *db, const QByteArray &sql) { sqlite3_prepare_v2(db, sql.constData(), -1, &s_, nullptr); }
    // Borrows a statement kept elsewhere; it is reset when this one ends.
    explicit Stmt(sqlite3_stmt *borrowed) : s_(borrowed), owned_(false) {}
    Stmt(Stmt &&o) noexcept : s_(o.s_), owned_(o.owned_) { o.s_ = nullptr; }
    ~Stmt() {
        if (s_ && owned_)
            sqlite3_finalize(s_);
        else
            reset();
    }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    bool ok() const { return s_ != nullptr; }
    sqlite3_stmt *get() const { return s_; }
    // A statement that failed to prepare or to take a value fails its step.
    int step();
    // Nothing reaches SQLite without a statement: one that did not prepare
    // (a damaged schema can hide a table the engine just created) only fails.
    void reset() {
        if (s_) {
            sqlite3_reset(s_);
            sqlite3_clear_bindings(s_);
        }
        bind_failed_ = false;
    }
    void bind(int i, const QVariant &v, FieldType t);
    // Column c of the current row of `from`, not copied: valid until `from`
    // steps or resets, so this statement must step before that.
    void bind_column(int i, const Stmt &from, int c);
    QVariant column(int i, FieldType t) const;

private:
    void note_bind(int rc) { bind_failed_ = bind_failed_ || rc != SQLITE_OK; }
    sqlite3_stmt *s_ = nullptr;
    bool owned_ = true;
    bool bind_failed_ = false;
};

bool exec(sqlite3 *db, const QByteArray &sql);
// SQLite's code for the latest statement of this thread that failed.
int latest_failure();
// exec of a statement that must not run outside the transaction it belongs
// to: SQLite may have rolled that back by itself after a failed write.
bool exec_in_transaction(sqlite3 *db, const QByteArray &sql);
// Runs a query whose rows `each` takes until it returns false; false then
// and on any failure of SQLite, which is never taken for the end of the rows.
bool for_each_row(Stmt &st, const std::function<bool(Stmt &)> &each);

// A name as an SQL identifier.
QByteArray quoted(const QString &name);

// The most columns or parameters a statement of the engine needs (fields,
// identity, order).
constexpr int kMaxColumns = 510;

// Opens a connection, bounds what a file may ask of it (lengths, columns,
// depth; a runaway statement is ended), and applies the key (none when
// empty) and the engine's settings, which read the file: a failure gives
// nullptr and, in `rc` when given, SQLite's code (SQLITE_NOTADB for a wrong
// key, SQLITE_BUSY for a file held elsewhere).
sqlite3 *open_connection(const QString &path, const QByteArray &key, bool create, int *rc = nullptr);
// The same in two steps, so that a file can be checked between them: the
// first reads no more than the file's header (with a key, which it derives
// there, once) and closes the connection on failure; the second applies the
// settings, which read the schema, and gives SQLite's code.
sqlite3 *connect_without_schema(const QString &path, const QByteArray &key, bool create, int *rc = nullptr);
int apply_settings(sqlite3 *conn);

namespace testing {
// How many connections with a key (each derives the key from the password
// once, the costly part of opening an encrypted file, unless the password is
// a raw key: see Engine::raw_key_password) this process and the check
// processes it forked have opened.
int key_derivations();
} // namespace testing

} // namespace nexalia::db
