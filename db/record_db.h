// The record-database engine: several databases open at once, each named by
// an alias (or by its path when opened without one), one of them current, and
// a current record in each. Every library is one SQLite file (through
// SQLCipher, so a password really encrypts it) holding a table "records"
// whose columns are the fields in field order (byte sets excepted), a table
// "byte_sets" with the byte-set values of the records, and a table "fields"
// with the field definitions. Record numbers are positions in file order,
// 1-based.
//
// Every writing call is durable when it returns, unless the caller has opened
// a Transaction, which then makes the whole group durable at once. Every
// writing call is all or nothing: when it fails (a full disk, a read error)
// the file is as it was, and inside a Transaction the whole group is
// rolled back at once and can no longer commit.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

namespace nexalia::db {

// Field types, numbered as the program has always numbered them.
enum class FieldType { Integer = 3, Real = 6, Logical = 7, DateTime = 8, Text = 10, Bytes = 11, Memo = 12 };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int length = 20; // maximum GB18030 bytes of a Text field; ignored otherwise
};

enum ShareMode { kShared = 0, kExclusive = 4 };

class Database;

// A condition is called once per record, with that record current in `db`.
using Condition = std::function<bool(Database &db)>;

// One open database file.
class Database {
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    const QString &path() const;
    const QString &alias() const;
    bool encrypted() const;

    const QList<FieldDef> &fields() const;
    int field_index(const QString &name) const; // 0-based, -1 when none (case-insensitive)

    int record_count() const;
    int record_number() const; // 1-based, 0 when the table is empty
    bool go_to(int n);
    bool go_first();
    bool go_next(); // false (and stays) at the last record

    // Values of the current record. A blank value reads as 0, 0.0, false, the
    // empty date 0.0, "" or an empty byte array by field type; an unknown
    // field or an empty table reads as an invalid QVariant.
    QVariant read(const QString &field) const;
    QVariant read(int number) const; // 1-based field number
    QString read_text(const QString &field) const { return read(field).toString(); }
    int read_int(const QString &field) const { return read(field).toInt(); }
    double read_real(const QString &field) const { return read(field).toDouble(); }
    bool read_bool(const QString &field) const { return read(field).toBool(); }

    bool write(const QString &field, const QVariant &value);
    bool write(int number, const QVariant &value);

    // Reads the listed fields (1-based numbers) of every record into memory
    // in one statement, so that a pass over all records reads no more from
    // the file. Fields already in memory and byte sets are skipped. False
    // when the file could not be read (the fields are then read when asked for).
    bool load_columns(const QList<int> &numbers);

private:
    friend class Engine;
    friend class Transaction;
    struct Impl;
    explicit Database(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // A new empty database with the given fields, replacing a file of that name.
    bool create(const QString &path, const QList<FieldDef> &fields);
    // Opens the file and makes it current. A wrong or missing password of an
    // encrypted file, a damaged file, a missing file or a file held
    // exclusively elsewhere fails; `error` (when given) tells which.
    enum class OpenError { None, Missing, WrongPassword, Damaged, InUse, AliasInUse };
    bool open(const QString &path, const QString &alias = QString(), int share_mode = kShared,
              const QString &password = QString(), OpenError *error = nullptr);
    static bool is_encrypted(const QString &path);

    // Sets, changes or (with the empty text) removes the password of the
    // current database; the file is rewritten through a temporary copy.
    bool set_password(const QString &password);
    // The password under which SQLCipher takes `key`, 32 random bytes, as the
    // key itself, so that no derivation runs for it: a random key of full
    // strength needs no stretching. Every other password is derived from
    // (PBKDF2, 64,000 iterations) at each opening.
    static QString raw_key_password(const QByteArray &key);

    bool set_current(const QString &name);
    bool close(const QString &name);
    void close_all();
    bool is_open(const QString &name) const;

    Database *current();
    Database *database(const QString &name); // by alias or path; nullptr when not open
    QString file_name() const;               // path of the current database, "" when none

    // Field services of the current database.
    QString field_name(const QString &name) const; // "" when no such field
    QString field_name(int number) const;
    bool rename_field(const QString &old_name, const QString &new_name);

    // Record services of the current database (see Database).
    int record_count() const;
    bool go_to(int n);
    bool go_first();
    // From the current record onward, moves to the first record meeting the
    // condition; false (the current record unchanged) when none does.
    bool find(const Condition &condition);
    // The first matching record in file order; when none matches, the
    // current record stays where it was before the call.
    bool find_first(const Condition &condition);
    // find_first for the condition "the field, read as an integer, holds
    // value"; for an integer field without calling a condition per record:
    // it looks over the field's values in memory.
    bool find_first_equal(const QString &field, int value);
    QVariant read(const QString &field) const;
    QVariant read(int number) const;
    bool write(const QString &field, const QVariant &value);
    bool write(int number, const QVariant &value);
    // Writes the pairs into every record meeting the condition (all records
    // when the condition is empty). Returns false on a write failure.
    bool replace(const Condition &condition, const QList<QPair<QString, QVariant>> &values);
    bool add_blank();
    // A blank record becomes record n (1 .. record_count() + 1) and current;
    // the records from n on follow it. Only the new record is written (its
    // order key lies between its neighbours'), unless no key is free there:
    // then a few records around it get new keys first.
    bool insert_blank(int n);
    // Adds `by` to integer fields of the records first .. last (record
    // numbers), in one UPDATE statement: each shift changes its field where
    // the value is above `above`, and every condition sees the values from
    // before the statement.
    struct Shift {
        QString field;
        int by = 0;
        int above = INT_MIN;
    };
    bool shift(int first, int last, const QList<Shift> &shifts);
    // Marks the records meeting the condition; purge() removes the marked ones.
    bool delete_records(const Condition &condition);
    bool purge();
    bool clear();
    // The extreme value of a field over the records meeting the condition (all
    // when empty); the current record moves to the first record holding it.
    // An invalid QVariant and no move when no record qualifies.
    QVariant maximum(const QString &field, const Condition &condition = {});
    QVariant minimum(const QString &field, const Condition &condition = {});

    // Writes the records of the current database that meet the condition,
    // ordered by the keys (stable; text compares by GB18030 bytes), into a new
    // database file at target holding the listed fields (all when empty),
    // replacing that file. ascending[i] false sorts key i descending; missing
    // flags mean ascending. Memo and byte-set fields are no keys. A copy of an
    // encrypted database carries the same password.
    bool sort(const QString &target, const QStringList &keys, const QList<bool> &ascending = {},
              const Condition &condition = {}, const QStringList &fields = {});
    // Appends the records of another open database meeting the condition to
    // the current one, fields matched by name and compatible type.
    bool append(const QString &source, const Condition &condition = {});
    // The same records inserted as records n, n + 1, ... of the current one
    // (n from 1 to record_count() + 1), the first of them current; the
    // records from n on follow them and are not rewritten (see insert_blank).
    bool insert(const QString &source, int n, const Condition &condition = {});
    // Writes all records of the current database as a new file at path, with
    // its fields and password, replacing that file.
    bool copy_records(const QString &path);

    // Rewrites the records of the current database in key order inside its
    // own file, in one transaction: a failure or a crash leaves the file as
    // it was, and the file keeps its password and its lock.
    bool sort_in_place(const QStringList &keys, const QList<bool> &ascending = {});
    // Gives the current database a new field list inside its own file, in
    // one transaction: values move to the field of the same name and a
    // compatible type; other fields start blank.
    bool restructure(const QList<FieldDef> &fields);

    // Groups writes: the changes become durable together at commit().
    // begin() is false when a transaction is open already. commit() writes
    // every file's changes first, then commits the files in the order they
    // were opened; it stops at the first file that fails and rolls back the
    // files not yet committed. False when anything failed.
    bool begin();
    bool commit();
    void rollback();
    // True inside a transaction of which a part failed: every file has been
    // rolled back, and the transaction can only end in failure.
    bool transaction_failed() const;
    // What the latest failure of a write (since begin(), for a transaction)
    // was: want of disk space, or an I/O error of the file (a failed read,
    // write or sync).
    bool disk_full() const;
    bool io_error() const;

    // For tests: the next COMMIT of the database of that alias or path (open
    // now or later) fails as a real one would: its transaction is rolled back.
    void fail_next_commit(const QString &name);

private:
    friend class Database; // an open database takes part in the engine's transaction
    static void sort_rows(Database &db, const QList<int> &key_idx, const QList<bool> &ascending,
                          std::vector<int> &order);
    // Runs `rebuild` in one transaction of the current file: the engine's
    // transaction (begun here when none is open) or its own.
    bool rewrite_in_place(const std::function<bool(Database &)> &rebuild, bool takes_pending);
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Groups the writes of one scope into one transaction of the engine; rolls
// back when left without commit(). Opened inside a caller's transaction it
// joins that one: commit() then reports whether that transaction can still
// commit, and the caller's commit decides.
class Transaction {
public:
    explicit Transaction(Engine &engine) : engine_(engine) { own_ = engine_.begin(); }
    ~Transaction() {
        if (own_ && !done_)
            engine_.rollback();
    }
    bool commit() {
        if (done_)
            return false;
        done_ = true;
        return own_ ? engine_.commit() : !engine_.transaction_failed();
    }

private:
    Engine &engine_;
    bool own_ = false;
    bool done_ = false;
};

} // namespace nexalia::db

namespace nexalia::db {
// The engine of the running program (one per process).
Engine &engine();
} // namespace nexalia::db
