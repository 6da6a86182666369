#include "db/statements.h"

#include "platform/vector_state.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <new>
#include <sys/mman.h>

namespace nexalia::db {

namespace {

thread_local int latest = SQLITE_OK;
// When the step now running began; zero when none runs.
thread_local std::chrono::steady_clock::time_point step_began;

// A step that runs longer than this, or makes SQLite hold more memory, is a
// runaway (a crafted file can ask for either): the engine's own steps take
// well under a second and a few megabytes.
constexpr auto kLongestStep = std::chrono::seconds(30);
constexpr sqlite3_int64 kMostMemory = sqlite3_int64(1) << 30;

int end_runaway(void *) {
    const bool too_long = step_began != std::chrono::steady_clock::time_point()
                          && std::chrono::steady_clock::now() - step_began > kLongestStep;
    return too_long || sqlite3_memory_used() > kMostMemory;
}

// Runs one step of SQLite under the runaway watch, with the vector state
// clear: a step may derive a key or encrypt and decrypt pages, and the
// engine's own work before it (any QHash lookup) leaves that state in use.
template <typename F> int timed(F &&step) {
    vector_state::clear();
    step_began = std::chrono::steady_clock::now();
    const int rc = step();
    step_began = {};
    return rc;
}

// What a file may ask of SQLite: a byte set or text up to 100 MB, no more
// columns or parameters than the engine's fields need, no deep expressions,
// no attached databases, no trigger recursion.
void limit(sqlite3 *conn) {
    const struct {
        int what, most;
    } limits[] = {
        {SQLITE_LIMIT_LENGTH, 100'000'000}, {SQLITE_LIMIT_SQL_LENGTH, 1'000'000},
        {SQLITE_LIMIT_COLUMN, kMaxColumns}, {SQLITE_LIMIT_VARIABLE_NUMBER, kMaxColumns},
        {SQLITE_LIMIT_EXPR_DEPTH, 100},     {SQLITE_LIMIT_COMPOUND_SELECT, 8},
        {SQLITE_LIMIT_VDBE_OP, 250'000},    {SQLITE_LIMIT_FUNCTION_ARG, 8},
        {SQLITE_LIMIT_ATTACHED, 0},         {SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 1000},
        {SQLITE_LIMIT_TRIGGER_DEPTH, 1},
    };
    // SQLite lowers a limit to its own ceiling where that is lower still.
    for (const auto &l : limits)
        sqlite3_limit(conn, l.what, l.most);
    sqlite3_progress_handler(conn, 10'000, end_runaway, nullptr);
}

// Shared with forked children, whose connections count too.
std::atomic<int> *const key_derivations_made = [] {
    void *p = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : new (p) std::atomic<int>(0);
}();

int noted(int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        latest = rc;
    return rc;
}

} // namespace

int latest_failure() { return latest; }

int Stmt::step() {
    return noted(s_ && !bind_failed_ ? timed([this] { return sqlite3_step(s_); }) : SQLITE_ERROR);
}

void Stmt::bind(int i, const QVariant &v, FieldType t) {
    if (!s_) // its step fails
        return;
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
        const QString text = v.toString();
        if (text.isEmpty()) { // most fields of most records: nothing to copy
            note_bind(sqlite3_bind_text(s_, i, "", 0, SQLITE_STATIC));
            break;
        }
        const QByteArray u = text.toUtf8();
        note_bind(sqlite3_bind_text(s_, i, u.constData(), int(u.size()), SQLITE_TRANSIENT));
    }
    }
}

void Stmt::bind_column(int i, const Stmt &from, int c) {
    if (!s_ || !from.s_) {
        note_bind(SQLITE_MISUSE);
        return;
    }
    // One call for the value: each column call of SQLite costs as much again.
    sqlite3_value *v = sqlite3_column_value(from.s_, c);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: note_bind(sqlite3_bind_int64(s_, i, sqlite3_value_int64(v))); break;
    case SQLITE_FLOAT: note_bind(sqlite3_bind_double(s_, i, sqlite3_value_double(v))); break;
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        note_bind(text ? sqlite3_bind_text(s_, i, text, sqlite3_value_bytes(v), SQLITE_STATIC) : SQLITE_NOMEM);
        break;
    }
    case SQLITE_BLOB: {
        const void *blob = sqlite3_value_blob(v);
        const int n = sqlite3_value_bytes(v);
        note_bind(sqlite3_bind_blob(s_, i, n ? blob : "", n, SQLITE_STATIC));
        break;
    }
    default: note_bind(sqlite3_bind_null(s_, i));
    }
}

QVariant Stmt::column(int i, FieldType t) const {
    if (!s_)
        return QVariant();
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

bool exec(sqlite3 *db, const QByteArray &sql) {
    return noted(timed([&] { return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr); })) == SQLITE_OK;
}

bool exec_in_transaction(sqlite3 *db, const QByteArray &sql) { return !sqlite3_get_autocommit(db) && exec(db, sql); }

bool for_each_row(Stmt &st, const std::function<bool(Stmt &)> &each) {
    int rc;
    while ((rc = st.step()) == SQLITE_ROW)
        if (!each(st))
            return false;
    return rc == SQLITE_DONE;
}

QByteArray quoted(const QString &name) {
    QByteArray n = name.toUtf8();
    n.replace('"', "\"\"");
    return '"' + n + '"';
}

// The key is handed over as bytes, never as SQL text.
sqlite3 *connect_without_schema(const QString &path, const QByteArray &key, bool create, int *rc) {
    vector_state::clear(); // for the key derivation below (see timed)
    sqlite3 *conn = nullptr;
    // A connection is used by one thread at a time, so SQLite needs no mutex of its own.
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &conn, flags, nullptr);
    if (result == SQLITE_OK)
        limit(conn);
    if (result == SQLITE_OK && !key.isEmpty()) {
        result = sqlite3_key(conn, key.constData(), int(key.size()));
        if (key_derivations_made)
            ++*key_derivations_made;
    }
    // Encrypted pages of 4 KB, as SQLite's own pages: a quarter of the
    // per-page cipher work of SQLCipher's default of 1 KB.
    if (result == SQLITE_OK && !key.isEmpty())
        result = sqlite3_exec(conn, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    if (result == SQLITE_OK)
        result = sqlite3_busy_timeout(conn, 0);
    // The header alone: the key is derived here (a wrong one reads as "not a
    // database"), and the schema is not parsed yet.
    if (result == SQLITE_OK && !key.isEmpty() && !create)
        result = sqlite3_exec(conn, "PRAGMA user_version", nullptr, nullptr, nullptr);
    if (rc)
        *rc = result;
    if (result != SQLITE_OK) {
        sqlite3_close(conn);
        return nullptr;
    }
    return conn;
}

int apply_settings(sqlite3 *conn) {
    int result = sqlite3_exec(conn, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    // A page cache that holds the record table of a large library (SQLite's
    // default of 2 MB does not): a tree edit then reads no page twice, and
    // its changes never spill into the file before the commit.
    if (result == SQLITE_OK)
        result = sqlite3_exec(conn, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    // A page whose cells overlap or overrun it is damage, found before use.
    if (result == SQLITE_OK)
        result = sqlite3_exec(conn, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
    return result;
}

sqlite3 *open_connection(const QString &path, const QByteArray &key, bool create, int *rc) {
    sqlite3 *conn = connect_without_schema(path, key, create, rc);
    const int result = conn ? apply_settings(conn) : SQLITE_OK;
    if (rc && conn)
        *rc = result;
    if (result != SQLITE_OK) {
        sqlite3_close(conn);
        return nullptr;
    }
    return conn;
}

int testing::key_derivations() { return key_derivations_made ? key_derivations_made->load() : 0; }

} // namespace nexalia::db
