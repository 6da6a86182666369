// Records placed among others: inserting at a record number takes order keys
// between the neighbours (moving a few records only when none is free, and
// whatever keys the file holds), and shifting integer fields over a range of
// records changes file and memory alike.
#include "db/record_db.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

using namespace nexalia::db;
using namespace Qt::StringLiterals;

namespace {

const QList<FieldDef> kFields = {
    {u"名称"_s, FieldType::Text, 10}, {u"编号"_s, FieldType::Integer, 20}, {u"父"_s, FieldType::Integer, 20},
    {u"金额"_s, FieldType::Real, 20}, {u"照片"_s, FieldType::Bytes, 20},
};

// The file as another reader sees it: (order key, 名称) in file order.
QList<QPair<qint64, QString>> file_rows(const QString &file) {
    QList<QPair<qint64, QString>> rows;
    sqlite3 *conn = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &conn, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(conn, "SELECT _order, 名称 FROM records ORDER BY _order", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.append({sqlite3_column_int64(st, 0),
                     QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)))});
    sqlite3_finalize(st);
    sqlite3_close(conn);
    return rows;
}

QStringList names_of(const QList<QPair<qint64, QString>> &rows) {
    QStringList out;
    for (const auto &r : rows)
        out << r.second;
    return out;
}

// Gives the records of a closed file the keys listed, in file order (a file
// from anyone: its keys need not be the engine's).
void set_keys(const QString &file, const QList<qint64> &keys) {
    sqlite3 *conn = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &conn), SQLITE_OK);
    const auto rows = file_rows(file);
    ASSERT_EQ(rows.size(), keys.size());
    sqlite3_exec(conn, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(conn, "UPDATE records SET _order = ? WHERE _order = ?", -1, &st, nullptr);
    // Through keys no file holds here, so that none is taken twice on the way.
    auto move = [&](qint64 from, qint64 to) {
        sqlite3_bind_int64(st, 1, to);
        sqlite3_bind_int64(st, 2, from);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(conn);
        sqlite3_reset(st);
    };
    for (int i = 0; i < rows.size(); ++i)
        move(rows[i].first, LLONG_MIN + 10 + i);
    for (int i = 0; i < rows.size(); ++i)
        move(LLONG_MIN + 10 + i, keys[i]);
    sqlite3_finalize(st);
    ASSERT_EQ(sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(conn);
}

class Placing : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Engine engine;

    QString path(const QString &name) const { return dir.filePath(name); }

    // A library "L" with records named by `names`, 编号 1, 2, ..., a photo on the second.
    void make(const QString &file, const QStringList &names) {
        ASSERT_TRUE(engine.create(path(file), kFields));
        ASSERT_TRUE(engine.open(path(file), u"L"_s));
        Transaction tx(engine);
        for (int i = 0; i < names.size(); ++i) {
            ASSERT_TRUE(engine.add_blank());
            engine.write(u"名称"_s, names[i]);
            engine.write(u"编号"_s, i + 1);
            if (i == 1)
                engine.write(u"照片"_s, QByteArray(5000, 'p'));
        }
        ASSERT_TRUE(tx.commit());
    }

    QStringList names() {
        QStringList out;
        for (int n = 1; engine.go_to(n); ++n)
            out << engine.read(u"名称"_s).toString();
        return out;
    }

    // Memory, the file as the engine opens it afresh, and the file as another
    // reader sees it all show `expected`.
    void expect_everywhere(const QString &file, const QStringList &expected) {
        EXPECT_EQ(names(), expected) << "memory";
        EXPECT_EQ(names_of(file_rows(path(file))), expected) << "file order";
        Engine fresh;
        ASSERT_TRUE(fresh.open(path(file)));
        QStringList reread;
        for (int n = 1; fresh.go_to(n); ++n)
            reread << fresh.read(u"名称"_s).toString();
        EXPECT_EQ(reread, expected) << "opened again";
    }
};

const QStringList kSix = {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s};

struct KeyCase {
    const char *name;
    QList<qint64> keys; // the file's keys before the insert; empty: the engine's own
};

const KeyCase kKeyCases[] = {
    {"engine keys", {}},
    {"dense keys", {1, 2, 3, 4, 5, 6}},
    {"keys with no gap where a window has room", {0, 1023, 1024, 4096, 5000, 6000}},
    {"negative keys", {-9, -8, -7, -6, -5, -4}},
    {"keys at the edges of 64 bits", {LLONG_MIN, LLONG_MIN + 1, 0, 1, LLONG_MAX - 1, LLONG_MAX}},
    {"keys far apart", {-(qint64(1) << 62), 0, 1, qint64(1) << 62, (qint64(1) << 62) + 1, (qint64(1) << 62) + 2}},
};

} // namespace

// Every place (front, middle, end) and both kinds of insert, over files
// holding all sorts of keys: every record comes in at its number, the others
// keep their order, and file and memory agree.
TEST_F(Placing, InsertsTakeTheirRecordNumberWhateverKeysTheFileHolds) {
    make(u"o.edb"_s, {u"X"_s, u"Y"_s});
    engine.close_all();
    ASSERT_TRUE(engine.open(path(u"o.edb"_s), u"O"_s));
    int run = 0;
    for (const KeyCase &c : kKeyCases) {
        for (int n : {1, 2, 3, 4, 6, 7}) {
            for (bool copied : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + ", record " + std::to_string(n) + (copied ? ", copied" : ", blank"));
                const QString file = u"l%1.edb"_s.arg(run++);
                make(file, kSix);
                engine.close(u"L"_s);
                if (!c.keys.isEmpty())
                    set_keys(path(file), c.keys);
                ASSERT_TRUE(engine.open(path(file), u"L"_s));
                QStringList expected = kSix;
                if (copied) {
                    ASSERT_TRUE(engine.insert(u"O"_s, n));
                    expected.insert(n - 1, u"Y"_s);
                    expected.insert(n - 1, u"X"_s);
                } else {
                    ASSERT_TRUE(engine.insert_blank(n));
                    EXPECT_TRUE(engine.write(u"名称"_s, u"新"_s));
                    expected.insert(n - 1, u"新"_s);
                }
                EXPECT_EQ(engine.current()->record_number(), n);
                expect_everywhere(file, expected);
                // A record after the insert still has its photo and number.
                engine.set_current(u"L"_s);
                ASSERT_TRUE(engine.go_to(expected.indexOf(u"B"_s) + 1));
                EXPECT_EQ(engine.read(u"照片"_s).toByteArray(), QByteArray(5000, 'p'));
                EXPECT_EQ(engine.read(u"编号"_s).toInt(), 2);
                if (c.keys.isEmpty()) {
                    // With room between the neighbours no other record moves.
                    QList<qint64> others;
                    for (const auto &r : file_rows(path(file)))
                        if (kSix.contains(r.second))
                            others << r.first;
                    const QList<qint64> spaced{1 << 20, 2 << 20, 3 << 20, 4 << 20, 5 << 20, 6 << 20};
                    EXPECT_EQ(others, spaced);
                }
                engine.close(u"L"_s);
            }
        }
    }
}

// Records inserted again and again at one place use up the keys between
// their neighbours; then a few records around them move, never the whole file.
TEST_F(Placing, RepeatedInsertsAtOnePlaceMoveOnlyAFewRecords) {
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << u"r%1"_s.arg(i);
    for (bool grouped : {false, true}) {
        SCOPED_TRACE(grouped ? "in one transaction" : "each on its own");
        const QString file = grouped ? u"g.edb"_s : u"s.edb"_s;
        make(file, many);
        const auto before = file_rows(path(file));
        QStringList expected = many;
        if (grouped) {
            ASSERT_TRUE(engine.begin());
        }
        for (int i = 0; i < 60; ++i) {
            // Always right after the previous new one: each takes half the gap left.
            ASSERT_TRUE(engine.insert_blank(101 + i));
            ASSERT_TRUE(engine.write(u"名称"_s, u"n%1"_s.arg(i)));
            expected.insert(100 + i, u"n%1"_s.arg(i));
        }
        if (grouped) {
            ASSERT_TRUE(engine.commit());
        }
        expect_everywhere(file, expected);
        const auto after = file_rows(path(file));
        int moved = 0;
        for (const auto &r : before)
            moved += !after.contains(r);
        EXPECT_GT(moved, 0) << "the gap never ran out";
        EXPECT_LT(moved, 40);
        engine.close(u"L"_s);
    }
}

// A shift changes the integer fields of a run of records in the file and in
// memory, each where its value is above its bound, with the conditions
// seeing the values from before; it refuses what it cannot do.
TEST_F(Placing, ShiftChangesARunOfRecordsInFileAndMemory) {
    struct Case {
        const char *name;
        int first, last;
        QList<Engine::Shift> shifts;
        QList<int> numbers, parents; // afterwards; parents start as 编号 - 1
    };
    const Case cases[] = {
        {"one field", 2, 4, {{u"编号"_s, 10}}, {1, 12, 13, 14, 5, 6}, {0, 1, 2, 3, 4, 5}},
        {"above a bound", 1, 6, {{u"编号"_s, -1, 3}}, {1, 2, 3, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
        {"two fields, one condition each",
         3,
         6,
         {{u"编号"_s, 100}, {u"父"_s, 100, 3}},
         {1, 2, 103, 104, 105, 106},
         {0, 1, 2, 3, 104, 105}},
        {"the last record", 6, 6, {{u"父"_s, 7}}, {1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 12}},
    };
    int run = 0;
    for (const Case &c : cases) {
        for (bool grouped : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (grouped ? ", in a transaction" : ""));
            const QString file = u"s%1.edb"_s.arg(run++);
            make(file, kSix);
            for (int n = 1; engine.go_to(n); ++n)
                ASSERT_TRUE(engine.write(u"父"_s, n - 1));
            {
                Transaction tx(engine);
                if (grouped) {
                    // A change still waiting in memory is what the shift sees.
                    ASSERT_TRUE(engine.go_to(1) && engine.write(u"编号"_s, 0));
                    ASSERT_TRUE(engine.go_to(1) && engine.write(u"编号"_s, 1));
                }
                ASSERT_TRUE(engine.shift(c.first, c.last, c.shifts));
                ASSERT_TRUE(tx.commit());
            }
            auto check = [&](Engine &e, const char *where) {
                QList<int> numbers, parents;
                for (int n = 1; e.go_to(n); ++n) {
                    numbers << e.read(u"编号"_s).toInt();
                    parents << e.read(u"父"_s).toInt();
                }
                EXPECT_EQ(numbers, c.numbers) << where;
                EXPECT_EQ(parents, c.parents) << where;
            };
            check(engine, "memory");
            Engine fresh;
            ASSERT_TRUE(fresh.open(path(file)));
            check(fresh, "file");
            engine.close(u"L"_s);
        }
    }
    make(u"r.edb"_s, kSix);
    EXPECT_FALSE(engine.shift(0, 2, {{u"编号"_s, 1}})) << "no record 0";
    EXPECT_FALSE(engine.shift(3, 7, {{u"编号"_s, 1}})) << "no record 7";
    EXPECT_FALSE(engine.shift(3, 2, {{u"编号"_s, 1}})) << "an empty run";
    EXPECT_FALSE(engine.shift(1, 2, {{u"金额"_s, 1}})) << "a real field";
    EXPECT_FALSE(engine.shift(1, 2, {{u"名称"_s, 1}})) << "a text field";
    EXPECT_FALSE(engine.shift(1, 2, {{u"没有"_s, 1}})) << "no such field";
    EXPECT_FALSE(engine.shift(1, 2, {{u"编号"_s, 1}, {u"编号"_s, 2}})) << "one field twice";
    EXPECT_FALSE(engine.insert_blank(0));
    EXPECT_FALSE(engine.insert_blank(8));
    EXPECT_EQ(names(), kSix);
}
