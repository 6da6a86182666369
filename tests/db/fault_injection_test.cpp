// Every engine operation under a failing disk: the fault VFS fails each read,
// write and sync of the operation in turn (once, as an I/O error) and each
// write from some point on (a full disk). After every failure the library
// opens, passes SQLite's integrity check and holds its records either all as
// before or all as after the operation, as the operation's result says, and
// the engine's memory shows what the file holds.
#include "db/record_db.h"

#include "fault_vfs.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>

using namespace nexalia::db;
using namespace nexalia::db::testing;
using namespace Qt::StringLiterals;

namespace {

const QList<FieldDef> kFields = {
    {u"名称"_s, FieldType::Text, 10}, {u"编号"_s, FieldType::Integer, 20}, {u"金额"_s, FieldType::Real, 20},
    {u"备注"_s, FieldType::Memo, 20}, {u"照片"_s, FieldType::Bytes, 20},
};

// A file beside the library open as "L".
QString beside(Engine &e, const QString &name) { return QFileInfo(e.database(u"L"_s)->path()).dir().filePath(name); }

Condition number_is(int v) {
    return [v](Database &db) { return db.read_int(u"编号"_s) == v; };
}

// The records of a database as text, in record order; long texts and byte
// sets by size and checksum.
QString contents(Database &db) {
    QString out;
    for (const FieldDef &f : db.fields())
        out += f.name + u' ';
    for (int n = 1; db.go_to(n); ++n) {
        out += u'\n';
        for (int k = 1; k <= db.fields().size(); ++k) {
            const QVariant v = db.read(k);
            const QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
            out += bytes.size() > 12 ? u"%1 bytes/%2"_s.arg(bytes.size()).arg(qChecksum(bytes)) : v.toString();
            out += u'|';
        }
    }
    return out;
}

QString integrity_check(const QString &file, const QString &password) {
    sqlite3 *conn = nullptr;
    QString result = u"cannot open"_s;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const QByteArray key = password.toUtf8();
        if (!key.isEmpty()) {
            sqlite3_key(conn, key.constData(), int(key.size()));
            sqlite3_exec(conn, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
        }
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(conn, "PRAGMA integrity_check", -1, &st, nullptr);
        result = sqlite3_step(st) == SQLITE_ROW
                     ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)))
                     : u"check failed"_s;
        sqlite3_finalize(st);
    }
    sqlite3_close(conn);
    return result;
}

// A file as a fresh opener finds it: which password opens it, SQLite's
// integrity check and the records.
QString file_state(const QString &file, const QStringList &passwords) {
    if (!QFile::exists(file))
        return u"missing"_s;
    for (const QString &pw : passwords) {
        Engine e;
        if (e.open(file, {}, kShared, pw))
            return u"password '%1', %2\n"_s.arg(pw, integrity_check(file, pw)) + contents(*e.current());
    }
    return u"opens with no password"_s;
}

void copy_file(const QString &from, const QString &to) {
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to));
}

struct Operation {
    const char *name;
    bool encrypted;       // the library has the password "pw"
    QString new_password; // the password after a password operation
    QStringList targets;  // files it writes beside the library
    std::function<bool(Engine &)> run;
};

void PrintTo(const Operation &op, std::ostream *os) { *os << op.name; }

class FaultInjection : public ::testing::TestWithParam<Operation> {
protected:
    static void SetUpTestSuite() {
        FaultVfs::install();
        set_key_derivation_rounds(kQuickRounds);
    }
    static void TearDownTestSuite() { set_key_derivation_rounds(kDefaultRounds); }

    // SQLCipher derives each key in 64,000 rounds; the many opens of these
    // runs use fewer (every file of the suite is made with them).
    static constexpr int kQuickRounds = 1000, kDefaultRounds = 64000;
    static void set_key_derivation_rounds(int rounds) {
        sqlite3 *conn = nullptr;
        sqlite3_open(":memory:", &conn);
        sqlite3_exec(conn, QByteArray("PRAGMA cipher_default_kdf_iter = " + QByteArray::number(rounds)).constData(),
                     nullptr, nullptr, nullptr);
        sqlite3_close(conn);
    }

    struct Outcome {
        bool ok = false;
        int operations = 0, writes = 0; // reads, writes and syncs; writes
        QStringList states;             // of the library, then of the targets
    };

    QTemporaryDir pristine; // the libraries every run starts from

    QString source(const QString &name) const { return pristine.filePath(name); }

    void SetUp() override {
        // A small library: six records, two with a photo (one over several
        // pages), a memo; the same encrypted; and another for append.
        Engine e;
        ASSERT_TRUE(e.create(source(u"lib.edb"_s), kFields));
        ASSERT_TRUE(e.open(source(u"lib.edb"_s), u"L"_s));
        {
            Transaction tx(e);
            const char16_t *names[] = {u"赵", u"钱", u"孙", u"李", u"周", u"吴"};
            for (int i = 0; i < 6; ++i) {
                ASSERT_TRUE(e.add_blank());
                e.write(u"名称"_s, QString::fromUtf16(names[i]));
                e.write(u"编号"_s, (i * 7) % 6);
                e.write(u"金额"_s, i * 1.5);
                e.write(u"备注"_s, QString(u"备注"_s).repeated(i * 40));
                if (i % 3 == 1)
                    e.write(u"照片"_s, QByteArray(i == 1 ? 9000 : 300, char('a' + i)));
            }
            ASSERT_TRUE(tx.commit());
        }
        ASSERT_TRUE(e.copy_records(source(u"other.edb"_s)));
        ASSERT_TRUE(e.copy_records(source(u"enc.edb"_s)));
        e.close_all();
        ASSERT_TRUE(e.open(source(u"enc.edb"_s)));
        ASSERT_TRUE(e.set_password(u"pw"_s));
    }

    // Runs `op` on a fresh copy of the libraries with the fault armed, and
    // checks the outcome against `before` and `after` when given.
    Outcome run_once(const Operation &op, Fault fault, int n, const QStringList &before = {},
                     const QStringList &after = {}) {
        Outcome out;
        QTemporaryDir dir;
        const QString lib = dir.filePath(u"lib.edb"_s);
        copy_file(source(op.encrypted ? u"enc.edb"_s : u"lib.edb"_s), lib);
        copy_file(source(u"other.edb"_s), dir.filePath(u"other.edb"_s));
        Engine e;
        EXPECT_TRUE(e.open(dir.filePath(u"other.edb"_s), u"O"_s));
        EXPECT_TRUE(e.open(lib, u"L"_s, kExclusive, op.encrypted ? u"pw"_s : QString()));
        FaultVfs::arm(fault, n);
        const bool ok = out.ok = op.run(e);
        out.operations = FaultVfs::operations();
        out.writes = FaultVfs::writes();
        const int failed = FaultVfs::failed();
        FaultVfs::disarm();
        if (fault != Fault::None) {
            EXPECT_GT(failed, 0) << "the fault was never reached";
        }
        if (!ok) {
            EXPECT_EQ(e.disk_full(), fault == Fault::DiskFull) << "the failure does not say whether the disk was full";
        }
        Database *db = e.database(u"L"_s);
        EXPECT_NE(db, nullptr) << "the library no longer open";
        const QString memory = db ? contents(*db) : QString();
        e.close_all();

        // Temporary files never outlive the operation, whatever happened.
        const QStringList left = QDir(dir.path()).entryList({u"*.tmp-*"_s, u"*.rekey-*"_s}, QDir::Files | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
        const QStringList passwords{QString(), u"pw"_s, op.new_password};
        QStringList now{file_state(lib, passwords)};
        for (const QString &t : op.targets)
            now << file_state(dir.filePath(t), passwords);
        out.states = now;
        if (!before.isEmpty()) {
            const auto text = [](const QStringList &states) { return states.join(u"\n----\n"_s).toStdString(); };
            EXPECT_EQ(text(now), text(ok ? after : before)) << (ok ? "reported success" : "reported failure");
            EXPECT_TRUE(now[0].endsWith(memory)) << "memory:\n"
                                                 << memory.toStdString() << "\nfile:\n"
                                                 << now[0].toStdString();
        }
        return out;
    }
};

const Operation kOperations[] = {
    {"grouped writes",
     false,
     {},
     {},
     [](Engine &e) {
         Transaction tx(e);
         const bool parts = e.go_to(2) && e.write(u"名称"_s, u"改"_s) && e.write(u"照片"_s, QByteArray(5000, 'z'))
                            && e.add_blank() && e.write(u"名称"_s, u"新"_s) && e.write(u"编号"_s, 99)
                            && e.delete_records(number_is(3)) && e.purge()
                            && e.replace(number_is(4), {{u"金额"_s, 9.5}}) && e.go_to(1)
                            && e.write(u"备注"_s, QString(u"长"_s).repeated(3000));
         const bool committed = tx.commit();
         EXPECT_TRUE(parts || !committed) << "a group with a failed part committed";
         return parts && committed;
     }},
    {"purge", false, {}, {}, [](Engine &e) { return e.delete_records(number_is(1)) && e.purge(); }},
    {"sort",
     true,
     {},
     {u"s.edb"_s},
     [](Engine &e) {
         return e.sort(beside(e, u"s.edb"_s), {u"编号"_s, u"名称"_s});
     }},
    {"copy", false, {}, {u"c.edb"_s}, [](Engine &e) { return e.copy_records(beside(e, u"c.edb"_s)); }},
    {"append", false, {}, {}, [](Engine &e) { return e.append(u"O"_s, number_is(4)); }},
    {"insert and shift",
     true,
     {},
     {},
     [](Engine &e) {
         Transaction tx(e);
         return e.insert_blank(3) && e.write(u"名称"_s, u"新"_s) && e.insert(u"O"_s, 2, number_is(4))
                && e.shift(1, 5, {{u"编号"_s, 10, 2}}) && tx.commit();
     }},
    {"insert blank", false, {}, {}, [](Engine &e) { return e.insert_blank(1); }},
    {"shift",
     false,
     {},
     {},
     [](Engine &e) {
         return e.shift(2, 6, {{u"编号"_s, -3}});
     }},
    // Past the keys free between two records: records around them move.
    {"inserts at one place",
     false,
     {},
     {},
     [](Engine &e) {
         Transaction tx(e);
         bool ok = true;
         for (int i = 0; i < 24 && ok; ++i)
             ok = e.insert_blank(2) && e.write(u"编号"_s, 100 + i);
         return ok && tx.commit();
     }},
    {"set password", false, u"new"_s, {}, [](Engine &e) { return e.set_password(u"new"_s); }},
    {"change password", true, u"new"_s, {}, [](Engine &e) { return e.set_password(u"new"_s); }},
    {"remove password", true, {}, {}, [](Engine &e) { return e.set_password(QString()); }},
    {"sort in place", true, {}, {}, [](Engine &e) { return e.sort_in_place({u"编号"_s}, {false}); }},
    {"restructure",
     false,
     {},
     {},
     [](Engine &e) {
         return e.restructure({{u"照片"_s, FieldType::Bytes, 20},
                               {u"编号"_s, FieldType::Real, 20},
                               {u"名称"_s, FieldType::Text, 4},
                               {u"新"_s, FieldType::Text, 20}});
     }},
    {"upgrade",
     false,
     {},
     {},
     [](Engine &e) {
         Transaction tx(e);
         return e.rename_field(u"金额"_s, u"款"_s)
                && e.restructure({{u"名称"_s, FieldType::Text, 10},
                                  {u"编号"_s, FieldType::Integer, 20},
                                  {u"款"_s, FieldType::Real, 20},
                                  {u"照片"_s, FieldType::Bytes, 20},
                                  {u"客户"_s, FieldType::Text, 20}})
                && e.sort_in_place({u"编号"_s}) && tx.commit();
     }},
};

} // namespace

TEST_P(FaultInjection, AllOrNothingAtEveryFailurePoint) {
    const Operation &op = GetParam();
    QStringList before{file_state(source(op.encrypted ? u"enc.edb"_s : u"lib.edb"_s), {QString(), u"pw"_s})};
    for (int i = 0; i < op.targets.size(); ++i)
        before << u"missing"_s;
    // The states after, and how many reads, writes and syncs the operation makes.
    const Outcome clean = run_once(op, Fault::None, 0);
    ASSERT_TRUE(clean.ok);
    const QStringList after = clean.states;
    ASSERT_NE(after, before) << "the operation changes nothing";
    int failures = 0;
    for (int n = 1; n <= clean.operations; ++n) {
        SCOPED_TRACE("I/O error at operation " + std::to_string(n));
        failures += !run_once(op, Fault::IoError, n, before, after).ok;
    }
    for (int n = 1; n <= clean.writes; ++n) {
        SCOPED_TRACE("disk full from write " + std::to_string(n));
        failures += !run_once(op, Fault::DiskFull, n, before, after).ok;
    }
    std::cout << op.name << ": " << clean.operations << " reads, writes and syncs + " << clean.writes
              << " writes on a full disk = " << clean.operations + clean.writes << " failure points; " << failures
              << " runs failed cleanly, the others succeeded\n";
}

INSTANTIATE_TEST_SUITE_P(Engine, FaultInjection, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<Operation> &info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });
