// SQLite connections and statements as the engine uses them.
#pragma once

#include "db/record_db.h"

#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace nexalia::db {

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
    void reset()
    {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    void bind(int i, const QVariant &v, FieldType t);
    QVariant column(int i, FieldType t) const;

private:
    sqlite3_stmt *s_ = nullptr;
    bool owned_ = true;
};

bool exec(sqlite3 *db, const QByteArray &sql);

// A name as an SQL identifier.
QByteArray quoted(const QString &name);

// Opens a connection and applies the key (none when empty).
sqlite3 *open_connection(const QString &path, const QByteArray &key, bool create);

} // namespace nexalia::db
