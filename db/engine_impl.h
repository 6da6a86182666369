// Inside the engine: a database's records in memory and the engine's list of
// open databases. Shared by the engine's source files only.
#pragma once

#include "db/columns.h"
#include "db/files.h"
#include "db/record_db.h"
#include "db/schema.h"
#include "db/statements.h"

#include <QHash>

#include <array>
#include <functional>

#include <vector>

namespace nexalia::db {

// One record in memory. Its loaded values lie in the database's columns at
// its slot; values changed in memory and not yet in the file wait in
// `changes` (byte sets are never kept, except while a change to them waits
// for the end of a transaction).
struct Row {
    qint64 order = 0; // file order
    qint64 id = 0;    // the record's identity in the byte-set table
    quint32 slot = 0;
    bool deleted = false;
    bool inserted = false; // the whole record is not yet in the file
    // (field index, value) of the fields changed; the other fields of an
    // inserted record are blank.
    QList<QPair<int, QVariant>> changes;
};

// The engine's transaction: open from begin() to commit() or rollback();
// failed once a part of it failed, when only a rollback remains.
struct EngineTransaction {
    bool open = false;
    bool failed = false;
};

struct Database::Impl {
    sqlite3 *conn = nullptr;
    QString path;
    QString canonical_path;
    QString alias;
    QByteArray key;
    int share_mode = kShared;
    FileLock lock; // beside the file, held while it is open
    QList<FieldDef> fields;
    QHash<QString, int> field_index; // lower-case name -> 0-based index
    QHash<QString, int> field_named; // name as defined -> 0-based index
    struct NameSeen {
        QString name;
        int index = -1;
    };
    std::array<NameSeen, 64> names_seen; // see Database::field_index (64: its index takes 6 bits)
    QByteArray insert_sql;               // a whole record into the record table
    QList<QVariant> blanks;              // by field
    std::vector<Row> rows;
    std::vector<Column> columns; // by field; numbers are loaded from the start
    quint32 slot_count = 0;
    std::vector<quint32> free_slots; // of records purged
    // The record last read on its own, for its fields not loaded: a record
    // shown reads its row once, not every record's columns.
    static constexpr quint32 kNoSlot = quint32(-1);
    struct RecordRead {
        quint32 slot = kNoSlot;
        QList<QVariant> values; // by field; invalid where not read
        QList<int> asked;       // the fields asked of it
        qint64 last_row = -1;   // the record a field not loaded was last asked of
        int onward = 0;         // how many such records in a row followed one another in file order
    } one;
    int cursor = -1; // 0-based, -1 when the table is empty
    qint64 next_id = 1;
    bool in_transaction = false;    // this file takes part in the engine's transaction
    bool stale = false;             // memory could not be read again from the file
    bool opened = false;            // the opening went through: the file is sound
    Engine::Impl *engine = nullptr; // the engine that opened it
    QHash<QByteArray, sqlite3_stmt *> statements;

    ~Impl() { close(); }
    void close();

    void forget_statements();
    // A prepared statement kept for the life of the connection.
    Stmt cached(const QByteArray &sql);

    void index_fields();
    // Reads the fields and the records' order, identity and numbers; on a
    // failure memory stays as it was.
    bool load();
    // Reads memory again after the file went back to an earlier state; when
    // the file cannot be read now, memory holds no records until it can.
    void reload();
    // Brings stale memory up to date when the file can be read again.
    void refresh();
    // Reads columns of every record into memory; values changed in memory
    // and not yet written are kept.
    bool load_columns(QList<int> wanted);
    // A value of a record: a change waiting in memory, else numbers and
    // loaded columns from memory, a byte set each time from its table, and a
    // text field not loaded from the record's own row (see read_unloaded).
    // A read that fails gives an invalid QVariant.
    QVariant value(size_t row, int k);
    // A field not loaded: the record's row is read on its own (every field
    // not loaded, in one statement), and read again only for another
    // record. A pass over the records in file order, noticed after
    // kPassLength records, loads the fields it asks for into memory instead.
    static constexpr int kPassLength = 16;
    // The first row whose integer field k holds value, or -1.
    int first_row_holding(int k, int value) const;
    QVariant read_unloaded(size_t row, int k);
    bool read_one(size_t row);
    void forget_record_read();

    quint32 new_slot();
    void free_slot(quint32 slot);
    // A new record not yet in the file, every field blank.
    Row blank_row();
    // The value of field k waiting with the record (blank for a field of an
    // inserted record not written yet); nullptr when none waits.
    const QVariant *change_of(const Row &r, int k) const;
    static void set_change(Row &r, int k, const QVariant &value);
    // Binds every row-stored field of an inserted record, in field order,
    // from parameter 1; the number of the next parameter.
    int bind_new_record(Stmt &st, Row &r) const;
    // After the record's changes reached the file: loaded columns take them.
    void settle(Row &r);

    // False once SQLite has rolled the file's transaction back by itself
    // (after a failed write or read) or when there is none.
    bool transaction_alive() const { return !sqlite3_get_autocommit(conn); }
    // Makes the file take part in the engine's open transaction (its BEGIN
    // on first use); false when that transaction has failed.
    bool join_engine_transaction();
    // Runs `work` in one transaction of the file: the engine's when one is
    // open, else one of its own, committed at once. False when anything
    // failed: then an own transaction has left the file as it was, and the
    // engine's is marked failed.
    bool write_transaction(const std::function<bool()> &work);
    // COMMIT; false when the transaction did not take effect (it is then
    // rolled back).
    bool commit_file();
    void rollback_file();
    // Writes the changed byte sets of a record; an empty byte set keeps no row.
    bool store_byte_sets(const Row &r);
    // Writes the changes of one record into the file: the whole record when
    // it is new, else the changed fields. Memory takes them at settle().
    bool store_row(Row &r);
    // Writes every change waiting in memory into the file; stops at the
    // first failure.
    bool flush();
    bool write_field(int k, const QVariant &value);
    // Appends a blank record.
    bool append_row();
    // Order keys for `count` new records to stand in front of row `at` (0-based;
    // the number of rows for the end), in `keys`: spread over the gap between
    // the neighbours, or, when that gap is too small, over a wider window whose
    // records are moved to new keys in the file and in memory first (inside
    // the file's open transaction). False when the file failed.
    bool make_room(size_t at, int count, std::vector<qint64> &keys);
    // Reads the loaded columns of rows first .. first + count - 1, which the
    // file holds and memory does not yet.
    bool load_range(size_t first, size_t count);
};

struct Engine::Impl {
    std::vector<std::unique_ptr<Database>> open;
    Database *current = nullptr;
    EngineTransaction tx;
    QString fail_commit_of;     // a test asked the next COMMIT of this database to fail
    int last_error = SQLITE_OK; // SQLite's code for the latest failure

    // Notes SQLite's code for a failure on `conn`; returns false.
    bool note_failure(sqlite3 *conn);

    // After an operation failed inside the engine's transaction: every file
    // is rolled back and read again at once, and the transaction stays open
    // as failed until the caller ends it.
    void fail_transaction();
    void roll_back_files();

    // Engine::open with a lock on the file that may be held already (when a
    // swapped file is opened again); the lock moves into the database.
    bool open_database(const QString &path, const QString &alias, int share_mode, const QString &password,
                       OpenError *error, FileLock &lock);
    Database *find(const QString &name) const;
    // The current database, its memory brought up to date first.
    Database *current_db();
    bool path_is_open(const QString &path) const;

    // Runs `cond` once per record of db with that record current; the
    // cursor is restored afterwards.
    template <typename F> static void for_each_matching(Database &db, const Condition &cond, F &&f) {
        const int saved = db.d->cursor;
        for (int i = 0; i < int(db.d->rows.size()); ++i) {
            db.d->cursor = i;
            if (!cond || cond(db))
                f(i);
        }
        db.d->cursor = saved;
    }
    static std::vector<int> all_rows(Database &db);
    // The key fields of a sort, or false when one is unknown or no key.
    static bool key_fields(Database &db, const QStringList &keys, QList<int> &key_idx);

    // Writes the records of `src` given by `order` (0-based indices) with the
    // fields `field_idx` (indices into src's fields) as a new database file
    // encrypted with `key`, under a temporary name (of `kind`) beside target;
    // that name, or "" on failure, when nothing is left behind.
    QString write_temp_file(Database &src, const std::vector<int> &order, const QList<int> &field_idx,
                            const QString &target, const QByteArray &key, const char *kind);
    // The same as a file that replaces target atomically, holding target's
    // lock: a target held open elsewhere is not replaced.
    bool write_file(Database &src, const std::vector<int> &order, const QList<int> &field_idx, const QString &target,
                    const QByteArray &key);
};

} // namespace nexalia::db
