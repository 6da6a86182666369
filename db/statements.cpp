#include "db/statements.h"

#include <QFile>

namespace nexalia::db {

namespace {

thread_local int latest = SQLITE_OK;

int noted(int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        latest = rc;
    return rc;
}

} // namespace

int latest_failure() { return latest; }

int Stmt::step() { return noted(s_ && !bind_failed_ ? sqlite3_step(s_) : SQLITE_ERROR); }

void Stmt::bind(int i, const QVariant &v, FieldType t)
{
    switch (t) {
    case FieldType::Integer:
    case FieldType::Logical: note_bind(sqlite3_bind_int64(s_, i, v.toLongLong())); break;
    case FieldType::Real:
    case FieldType::DateTime: note_bind(sqlite3_bind_double(s_, i, v.toDouble())); break;
    case FieldType::Bytes: {
        const QByteArray b = v.toByteArray();
        note_bind(sqlite3_bind_blob(s_, i, b.isEmpty() ? "" : b.constData(), int(b.size()), SQLITE_TRANSIENT));
        break;
    }
    default: {
        const QByteArray u = v.toString().toUtf8();
        note_bind(sqlite3_bind_text(s_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT));
    }
    }
}

QVariant Stmt::column(int i, FieldType t) const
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

bool exec(sqlite3 *db, const QByteArray &sql)
{
    return noted(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr)) == SQLITE_OK;
}

bool exec_in_transaction(sqlite3 *db, const QByteArray &sql)
{
    return !sqlite3_get_autocommit(db) && exec(db, sql);
}

bool for_each_row(Stmt &st, const std::function<bool(Stmt &)> &each)
{
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        if (!each(st))
            return false;
    return rc == SQLITE_DONE;
}

QByteArray quoted(const QString &name)
{
    QByteArray n = name.toUtf8();
    n.replace('"', "\"\"");
    return '"' + n + '"';
}

// The key is handed over as bytes, never as SQL text.
sqlite3 *open_connection(const QString &path, const QByteArray &key, bool create, int *rc)
{
    sqlite3 *conn = nullptr;
    // A connection is used by one thread at a time, so SQLite needs no mutex of its own.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &conn, flags, nullptr);
    if (result == SQLITE_OK && !key.isEmpty())
        result = sqlite3_key(conn, key.constData(), int(key.size()));
    // Encrypted pages of 4 KB, as SQLite's own pages: a quarter of the
    // per-page cipher work of SQLCipher's default of 1 KB.
    if (result == SQLITE_OK && !key.isEmpty())
        result = sqlite3_exec(conn, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    if (result == SQLITE_OK)
        result = sqlite3_busy_timeout(conn, 0);
    if (result == SQLITE_OK)
        result = sqlite3_exec(conn, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc)
        *rc = result;
    if (result != SQLITE_OK) {
        sqlite3_close(conn);
        return nullptr;
    }
    return conn;
}

} // namespace nexalia::db
