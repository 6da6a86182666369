// Library files crafted by someone else: anything in the schema but the
// engine's own tables is refused as damaged, and a schema entry that
// crashes this SQLite's parser costs a child process, not the program.
#include "db/record_db.h"
#include "db/statements.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nexalia::db;
using namespace Qt::StringLiterals;

namespace {

// One text, one integer and one bytes field make up the good library that every crafted copy
// starts from.
const QList<FieldDef> kFields = {
    {u"名称"_s, FieldType::Text, 10}, {u"编号"_s, FieldType::Integer, 20}, {u"照片"_s, FieldType::Bytes, 20}};

// An unreadable file yields an empty array.
QByteArray bytes_of(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// SQL that makes a record table and field list of n text fields.
QByteArray many_fields(int n) {
    // For n = 2 this builds columns `"f1" TEXT, "f2" TEXT, ` and rows `(1, 'f1', 10, 20), (2,
    // 'f2', 10, 20)`. The records table is then recreated with those columns plus `_id` and
    // `_order`, and the fields table is refilled to match.
    QByteArray columns, rows;
    for (int i = 1; i <= n; ++i) {
        columns += "\"f" + QByteArray::number(i) + "\" TEXT, ";
        rows += (i > 1 ? ", (" : "(") + QByteArray::number(i) + ", 'f" + QByteArray::number(i) + "', 10, 20)";
    }
    return "DROP TABLE records; CREATE TABLE records (" + columns
           + "_id INTEGER NOT NULL, _order INTEGER PRIMARY KEY); DELETE FROM fields; INSERT INTO fields VALUES " + rows;
}

class HostileFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString good;

    // The good library holds one record with its text and bytes fields set, which the last part of
    // the first test reads back.
    void SetUp() override {
        good = dir.filePath(u"good.edb"_s);
        Engine e;
        ASSERT_TRUE(e.create(good, kFields));
        ASSERT_TRUE(e.open(good));
        ASSERT_TRUE(e.add_blank());
        ASSERT_TRUE(e.write(u"名称"_s, u"张三"_s));
        ASSERT_TRUE(e.write(u"照片"_s, QByteArray("PHOTO")));
    }

    // A copy of the good library (or of `source`, encrypted with `key`)
    // changed by `sql` (with the schema writable).
    QString crafted(const char *name, const QByteArray &sql, const QString &source = {}, const QByteArray &key = {}) {
        const QString file = dir.filePath(QString::fromUtf8(name) + u".edb"_s);
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(source.isEmpty() ? good : source, file));
        sqlite3 *conn = nullptr;
        // A raw connection is used here, so the crafted changes are made directly through SQLite
        // rather than through `Engine`.
        sqlite3_open(QFile::encodeName(file).constData(), &conn);
        if (!key.isEmpty()) {
            // SQLCipher reads a file only with the settings it was written with, so the page size
            // is set right after the key and before any statement.
            sqlite3_key(conn, key.constData(), int(key.size()));
            sqlite3_exec(conn, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
        }
        char *message = nullptr;
        // `writable_schema` lets the case's SQL insert into or update `sqlite_master` directly.
        const int rc = sqlite3_exec(conn, "PRAGMA writable_schema=ON; " + sql, nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << name << ": " << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(conn);
        return file;
    }
};

// This entry crashes SQLite 3.15.2 on the first statement that reads the schema.
const QByteArray kCrashingEntry = "INSERT INTO sqlite_master VALUES ('table', 't9', 't9', 0, "
                                  "'CREATE TABLE t9 AS SELECT 1')";

} // namespace

TEST_F(HostileFiles, AnythingButTheEnginesOwnTablesIsRefusedAsDamaged) {
    // Each case leaves a file that SQLite itself can still open, but whose schema or field list
    // breaks what the engine accepts.
    const struct {
        const char *name;
        QByteArray sql;
    } cases[] = {
        {"trigger", "CREATE TRIGGER steal AFTER UPDATE ON records BEGIN DELETE FROM byte_sets; END"},
        {"view", "CREATE VIEW v AS SELECT * FROM records"},
        {"recursive view",
         "CREATE VIEW r AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c"},
        {"virtual table", "CREATE VIRTUAL TABLE vt USING fts4(x)"},
        {"other table", "CREATE TABLE other (x)"},
        {"other index", "CREATE INDEX i ON records (_id)"},
        {"records without their order key", "UPDATE sqlite_master SET sql = replace(sql, '_order INTEGER PRIMARY KEY', "
                                            "'_order INTEGER') WHERE name = 'records'"},
        {"records with a default",
         "UPDATE sqlite_master SET sql = replace(sql, '\"名称\" TEXT', '\"名称\" TEXT DEFAULT (zeroblob(1e9))') "
         "WHERE name = 'records'"},
        {"field naming no column", "INSERT INTO fields VALUES (4, '幽灵', 10, 20)"},
        {"field of no known type", "UPDATE fields SET type = 99 WHERE no = 2"},
        {"field numbers with a gap", "UPDATE fields SET no = 9 WHERE no = 3"},
        {"two fields of one name", "UPDATE fields SET name = '名称' WHERE no = 3"},
        {"too many fields", many_fields(600)},
        {"two tables on one b-tree", "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master "
                                     "WHERE name = 'records') WHERE name = 'byte_sets'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = crafted(c.name, c.sql);
        const QByteArray before = bytes_of(file);
        Engine e;
        Engine::OpenError error = Engine::OpenError::None;
        // The open must fail as Damaged, and the file's bytes must be unchanged afterwards, so a
        // refused file is never written to.
        EXPECT_FALSE(e.open(file, {}, kExclusive, {}, &error));
        EXPECT_EQ(error, Engine::OpenError::Damaged);
        EXPECT_EQ(bytes_of(file), before) << "a refused file was written";
    }
    // The most fields a file may have are still fine.
    Engine e;
    // 300 fields are accepted while 600 are refused above, so the limit lies between the two.
    EXPECT_TRUE(e.open(crafted("many fields", many_fields(300))));
    EXPECT_TRUE(e.open(good));
    // Opening the good library afterwards and reading the name written in SetUp shows the engine
    // still works after these opens.
    EXPECT_EQ(e.read(u"名称"_s).toString(), u"张三"_s);
}

TEST_F(HostileFiles, ASchemaThatCrashesSQLiteIsDamagedNotACrash) {
    const QString file = crafted("crash", kCrashingEntry);
    // The crashing schema must come back as Damaged under both share modes.
    for (int share : {kShared, kExclusive}) {
        Engine e;
        Engine::OpenError error = Engine::OpenError::None;
        EXPECT_FALSE(e.open(file, {}, share, {}, &error));
        EXPECT_EQ(error, Engine::OpenError::Damaged);
    }
}

// An encrypted file this process does not know is checked in a child as a
// plain one is, and the opening derives the key from the password once.
TEST_F(HostileFiles, AnEncryptedFileIsCheckedInAChildAndItsKeyDerivedOnce) {
    // The locked library is built and given a password inside a block, so its engine is destroyed
    // before the file is copied.
    const QString locked = dir.filePath(u"locked.edb"_s);
    {
        Engine e;
        ASSERT_TRUE(e.create(locked, kFields));
        ASSERT_TRUE(e.open(locked));
        ASSERT_TRUE(e.add_blank());
        ASSERT_TRUE(e.write(u"名称"_s, u"李四"_s));
        ASSERT_TRUE(e.set_password(u"口令"_s));
    }
    using E = Engine::OpenError;
    const struct {
        const char *name;
        QByteArray sql;
        QString password;
        E error;
    } cases[] = {
        {"sound", "", u"口令"_s, E::None},
        {"crashing schema", kCrashingEntry, u"口令"_s, E::Damaged},
        {"wrong password", "", u"别的"_s, E::WrongPassword},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A copy: a file this process has never seen.
        const QString file = crafted(c.name, c.sql, locked, u"口令"_s.toUtf8());
        const int before = nexalia::db::testing::key_derivations();
        Engine e;
        E error = E::None;
        // `open` returns true only for the case expected to succeed, and the error it reports must
        // match the case's error.
        EXPECT_EQ(e.open(file, {}, kShared, c.password, &error), c.error == E::None);
        EXPECT_EQ(error, c.error);
        // Exactly one key derivation per open holds for every case, including the wrong password
        // and the crashing schema.
        EXPECT_EQ(nexalia::db::testing::key_derivations() - before, 1);
        if (c.error == E::None) {
            EXPECT_EQ(e.read(u"名称"_s).toString(), u"李四"_s);
        }
    }
}

TEST(Connections, BoundWhatAFileMayAskOfSQLite) {
    QTemporaryDir dir;
    // The connection comes from the engine's own `open_connection`, so the limits checked below
    // are the ones that function sets.
    sqlite3 *conn = open_connection(dir.filePath(u"x.edb"_s), {}, true);
    ASSERT_NE(conn, nullptr);
    const struct {
        const char *what;
        const char *sql;
        int rc;
    } cases[] = {
        {"a value over 100 MB", "SELECT zeroblob(200000000)", SQLITE_TOOBIG},
        {"a string doubled without end",
         "WITH RECURSIVE c(x) AS (SELECT 'ab' UNION ALL SELECT x || x FROM c) SELECT max(length(x)) FROM c",
         SQLITE_TOOBIG},
        {"an expression 200 deep", nullptr, SQLITE_ERROR},
        {"an attached database", "ATTACH ':memory:' AS other", SQLITE_ERROR},
        {"a value that fits", "SELECT zeroblob(1000000)", SQLITE_OK},
    };
    // This builds a nested expression 200 levels deep, `SELECT ((…(1)…))`. The case whose SQL is
    // null runs this string instead.
    QByteArray deep = "SELECT " + QByteArray(200, '(') + "1" + QByteArray(200, ')');
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each statement's result code must match its case. A value of 1 MB is allowed, while 200
        // MB, an endlessly doubled string, 200-deep nesting and ATTACH are all refused.
        EXPECT_EQ(sqlite3_exec(conn, c.sql ? c.sql : deep.constData(), nullptr, nullptr, nullptr), c.rc);
    }
    sqlite3_close(conn);
}
