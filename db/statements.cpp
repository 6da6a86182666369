#include "db/statements.h"

#include <QFile>

namespace nexalia::db {

void Stmt::bind(int i, const QVariant &v, FieldType t)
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
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

QByteArray quoted(const QString &name)
{
    QByteArray n = name.toUtf8();
    n.replace('"', "\"\"");
    return '"' + n + '"';
}

// The key is handed over as bytes, never as SQL text.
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

} // namespace nexalia::db
