/*
 * Tests for the record database engine. Each test builds small libraries in a temporary directory
 * through the fixture, works on them through one Engine (where the library opened or chosen last
 * is the current one) and then checks memory against the file, usually by closing and reopening
 * it. Several tests fork a child process that opens the same file and reports back through its
 * exit status or a pipe. Others use the engine's failure hooks to make a commit or a file rename
 * fail, then check that the file bytes and the values in memory are left as they were.
 */
#include "db/record_db.h"

#include "db/files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nexalia::db;
using namespace Qt::StringLiterals;

namespace {

// One field of each type. 名称 is Text of 10 bytes, so longer writes are cut. Field numbers used
// below count from 1 in this order: write(6, …) goes to 备注 and read(7) to 照片.
const QList<FieldDef> kFields = {
    {u"名称"_s, FieldType::Text, 10},    {u"编号"_s, FieldType::Integer, 20},  {u"金额"_s, FieldType::Real, 20},
    {u"标记"_s, FieldType::Logical, 20}, {u"日期"_s, FieldType::DateTime, 20}, {u"备注"_s, FieldType::Memo, 20},
    {u"照片"_s, FieldType::Bytes, 20},
};

// Each test gets its own temporary directory, which is removed with the fixture, and one Engine
// that may hold several open libraries at once under different aliases.
class Fixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Engine engine;

    QString path(const QString &name) const { return dir.filePath(name); }

    // A database holding (name, number) rows in the given order.
    void make(const QString &file, const QString &alias, const QList<QPair<QString, int>> &rows) {
        // create must succeed over an existing closed file, because several tests call make again
        // with the same name after close_all.
        ASSERT_TRUE(engine.create(path(file), kFields));
        // Opening makes this library current, so the writes below and the test's next calls act on
        // it.
        ASSERT_TRUE(engine.open(path(file), alias));
        // All rows are written under one transaction, so they reach the file in one commit. After
        // it, the current record is the last row added.
        Transaction tx(engine);
        for (const auto &[name, number] : rows) {
            ASSERT_TRUE(engine.add_blank());
            ASSERT_TRUE(engine.write(u"名称"_s, name));
            ASSERT_TRUE(engine.write(u"编号"_s, number));
        }
        ASSERT_TRUE(tx.commit());
    }

    // The "名称" values of the current database in record order.
    QStringList names() {
        QStringList out;
        // Walks by number up to record_count, so records marked deleted but not yet purged are
        // read too. It leaves the cursor on the last record.
        for (int n = 1; n <= engine.record_count(); ++n) {
            engine.go_to(n);
            out << engine.read(u"名称"_s).toString();
        }
        return out;
    }

    // A Condition is called with the database standing on the record being tested. It reads 编号
    // there, so the match depends on where the search has moved, not on the record that was
    // current when the search began.
    static Condition number_is(int v) {
        return [v](Database &db) { return db.read_int(u"编号"_s) == v; };
    }
};

} // namespace

// A fresh record reads a typed empty value for each field. Values written with each type come back
// after closing and reopening, so they come from the file, not from memory.
TEST_F(Fixture, BlankRecordReadsTypedEmptyValuesAndWritesPersist) {
    make(u"a.edb"_s, u"A"_s, {});
    ASSERT_TRUE(engine.add_blank());
    EXPECT_EQ(engine.read(u"名称"_s), QVariant(QString()));
    EXPECT_EQ(engine.read(u"编号"_s), QVariant(0));
    EXPECT_EQ(engine.read(u"金额"_s), QVariant(0.0));
    EXPECT_EQ(engine.read(u"标记"_s), QVariant(false));
    // A DateTime field reads as a double, so an empty date is 0.0.
    EXPECT_EQ(engine.read(u"日期"_s), QVariant(0.0));
    EXPECT_EQ(engine.read(u"照片"_s), QVariant(QByteArray()));
    // A name that matches no field gives an invalid QVariant instead of an empty value.
    EXPECT_FALSE(engine.read(u"没有"_s).isValid());

    // The length 8 is passed so the bytes after the first zero byte are kept. Without it the array
    // would stop at that zero.
    const QByteArray photo("\xff\xd8\x00jpeg\x00", 8);
    // Far longer than the 20 declared for 备注. Reading it back whole shows that a Memo is not cut
    // the way Text is.
    const QString memo = QString(u"很长的备注■◎"_s).repeated(500);
    ASSERT_TRUE(engine.write(u"编号"_s, 42));
    ASSERT_TRUE(engine.write(u"金额"_s, 2.5));
    ASSERT_TRUE(engine.write(u"标记"_s, true));
    ASSERT_TRUE(engine.write(u"日期"_s, 38838.5));
    ASSERT_TRUE(engine.write(6, memo));
    ASSERT_TRUE(engine.write(u"照片"_s, photo));
    // Closing everything first means the reads below can only be served from the file.
    engine.close_all();

    ASSERT_TRUE(engine.open(path(u"a.edb"_s), u"A"_s));
    ASSERT_EQ(engine.record_count(), 1);
    EXPECT_EQ(engine.read(u"编号"_s).toInt(), 42);
    EXPECT_EQ(engine.read(u"金额"_s).toDouble(), 2.5);
    EXPECT_TRUE(engine.read(u"标记"_s).toBool());
    EXPECT_EQ(engine.read(u"日期"_s).toDouble(), 38838.5);
    EXPECT_EQ(engine.read(u"备注"_s).toString(), memo);
    EXPECT_EQ(engine.read(u"照片"_s).toByteArray(), photo);
}

// The expected values fit in 10 bytes only if each of these Chinese characters counts as two
// bytes. For example, 张三李四王 is 5 × 2 = 10 bytes, and 王五 would take 14.
TEST_F(Fixture, TextIsCutToItsByteLengthAtAWholeCharacter) {
    make(u"a.edb"_s, u"A"_s, {{u""_s, 0}});
    const struct {
        QString in, out;
    } cases[] = {
        {u"abcdefghij"_s, u"abcdefghij"_s},   // exactly 10 bytes
        {u"abcdefghijk"_s, u"abcdefghij"_s},  // one too many
        {u"张三李四王五"_s, u"张三李四王"_s}, // 2 bytes each
        {u"a张三李四王五"_s, u"a张三李四"_s}, // 9 bytes; the next character would need 2 more
        {u"张三李四𠀀"_s, u"张三李四"_s},     // a four-byte character never split
    };
    // Every case rewrites the same single record, so each cut is checked on its own input.
    for (const auto &c : cases) {
        ASSERT_TRUE(engine.write(u"名称"_s, c.in));
        EXPECT_EQ(engine.read(u"名称"_s).toString(), c.out) << c.in.toStdString();
    }
}

TEST_F(Fixture, NavigationAndFind) {
    make(u"a.edb"_s, u"A"_s, {{u"甲"_s, 1}, {u"乙"_s, 2}, {u"丙"_s, 1}});
    // make leaves the cursor on record 3, the last one added.
    EXPECT_EQ(engine.current()->record_number(), 3); // the last record added
    // Numbers outside 1 to 3 fail, and the cursor stays where it was.
    EXPECT_FALSE(engine.go_to(0));
    EXPECT_FALSE(engine.go_to(4));
    EXPECT_EQ(engine.current()->record_number(), 3);

    // find starts at the current record; find_first at the first one.
    ASSERT_TRUE(engine.go_to(2));
    // Record 2 holds 编号 2, so a search starting there reaches record 3, the next holder of 1, and
    // never looks back at record 1.
    ASSERT_TRUE(engine.find(number_is(1)));
    EXPECT_EQ(engine.current()->record_number(), 3);
    ASSERT_TRUE(engine.find_first(number_is(1)));
    EXPECT_EQ(engine.current()->record_number(), 1);
    // A failed find is reported and leaves the current record alone.
    ASSERT_TRUE(engine.go_to(2));
    EXPECT_FALSE(engine.find_first(number_is(9)));
    EXPECT_EQ(engine.current()->record_number(), 2);
    EXPECT_EQ(engine.read(u"名称"_s).toString(), u"乙"_s);

    // find_first_equal finds what find_first finds for "the field holds v",
    // a change waiting in a transaction included.
    {
        // Record 3 gets 编号 5 and the text "7", both pending in the transaction. The table below
        // shows that find_first_equal sees them: 编号 = 5 and 名称 = 7 both land on record 3, the
        // latter comparing the text with the number.
        Transaction tx(engine);
        ASSERT_TRUE(engine.go_to(3));
        ASSERT_TRUE(engine.write(u"编号"_s, 5));
        ASSERT_TRUE(engine.write(u"名称"_s, u"7"_s));
        const struct {
            const char *field;
            int value;
            int found; // record number, 0 for none
        } finds[] = {{"编号", 1, 1}, {"编号", 2, 2}, {"编号", 5, 3},
                     {"编号", 9, 0}, {"名称", 7, 3}, {"无此字段", 1, 0}};
        for (const auto &f : finds) {
            SCOPED_TRACE(::testing::Message() << f.field << " = " << f.value);
            // Each search starts from record 2, so a failed one can be seen leaving the cursor
            // there.
            ASSERT_TRUE(engine.go_to(2));
            EXPECT_EQ(engine.find_first_equal(QString::fromUtf8(f.field), f.value), f.found > 0);
            EXPECT_EQ(engine.current()->record_number(), f.found > 0 ? f.found : 2);
        }
        tx.commit();
    }

    Database *db = engine.current();
    // go_next steps 1 → 2 → 3. At the end it fails and leaves the cursor on 3.
    ASSERT_TRUE(db->go_first());
    EXPECT_TRUE(db->go_next());
    EXPECT_TRUE(db->go_next());
    EXPECT_FALSE(db->go_next());
    EXPECT_EQ(db->record_number(), 3);

    // The empty library E becomes current. On it, moving, searching even with an empty Condition,
    // writing and reading all fail.
    make(u"empty.edb"_s, u"E"_s, {});
    EXPECT_EQ(engine.record_count(), 0);
    EXPECT_FALSE(engine.go_first());
    EXPECT_FALSE(engine.find_first({}));
    EXPECT_FALSE(engine.write(u"名称"_s, u"x"_s));
    EXPECT_FALSE(engine.read(u"名称"_s).isValid());
}

// replace writes the given values into every record matching the condition: here records a, c and
// e, which hold 编号 1, so three records carry both values after reopening.
TEST_F(Fixture, ReplaceDeletePurgeAndClear) {
    make(u"a.edb"_s, u"A"_s, {{u"a"_s, 1}, {u"b"_s, 2}, {u"c"_s, 1}, {u"d"_s, 3}, {u"e"_s, 1}});
    ASSERT_TRUE(engine.replace(number_is(1), {{u"金额"_s, 9.5}, {u"标记"_s, true}}));
    engine.close_all();
    ASSERT_TRUE(engine.open(path(u"a.edb"_s), u"A"_s));
    int replaced = 0;
    for (int n = 1; n <= 5; ++n) {
        engine.go_to(n);
        replaced += engine.read(u"标记"_s).toBool() && engine.read(u"金额"_s).toDouble() == 9.5;
    }
    EXPECT_EQ(replaced, 3);

    // Records left after a purge are numbered again from 1 in file order,
    // and so is a record added afterwards; byte sets stay with their records.
    engine.go_to(2);
    // b survives the deletion below, while c (编号 1) does not. The later checks show that c's photo
    // goes with it and does not pass to the record that takes number 3 afterwards.
    ASSERT_TRUE(engine.write(u"照片"_s, QByteArray("B")));
    engine.go_to(3);
    ASSERT_TRUE(engine.write(u"照片"_s, QByteArray("C")));
    ASSERT_TRUE(engine.delete_records(number_is(1)));
    // delete_records only marks records, so the count stays 5 until purge.
    EXPECT_EQ(engine.record_count(), 5); // marked only
    ASSERT_TRUE(engine.purge());
    EXPECT_EQ(names(), (QStringList{u"b"_s, u"d"_s}));
    ASSERT_TRUE(engine.add_blank());
    ASSERT_TRUE(engine.write(u"名称"_s, u"f"_s));
    // Two records are left after the purge, so the added record is number 3.
    EXPECT_EQ(engine.current()->record_number(), 3);
    engine.close_all();
    ASSERT_TRUE(engine.open(path(u"a.edb"_s), u"A"_s));
    EXPECT_EQ(names(), (QStringList{u"b"_s, u"d"_s, u"f"_s}));
    engine.go_to(1);
    EXPECT_EQ(engine.read(u"照片"_s).toByteArray(), QByteArray("B"));
    engine.go_to(3);
    // Record 3 is now f, added blank, so its photo is empty even though deleted c used to be
    // number 3.
    EXPECT_EQ(engine.read(u"照片"_s).toByteArray(), QByteArray());

    // clear empties the library, and the reopen shows the file holds no records either.
    ASSERT_TRUE(engine.clear());
    EXPECT_EQ(engine.record_count(), 0);
    engine.close_all();
    ASSERT_TRUE(engine.open(path(u"a.edb"_s), u"A"_s));
    EXPECT_EQ(engine.record_count(), 0);
}

TEST_F(Fixture, MaximumAndMinimumLeaveTheCursorOnTheFirstHolder) {
    // 编号 runs 5, 9, 2, 9, 2. The maximum 9 is held by records 2 and 4, and the minimum 2 by
    // records 3 and 5. Each call stops on the earlier holder.
    make(u"a.edb"_s, u"A"_s, {{u"a"_s, 5}, {u"b"_s, 9}, {u"c"_s, 2}, {u"d"_s, 9}, {u"e"_s, 2}});
    EXPECT_EQ(engine.maximum(u"编号"_s).toInt(), 9);
    EXPECT_EQ(engine.current()->record_number(), 2);
    EXPECT_EQ(engine.minimum(u"编号"_s).toInt(), 2);
    EXPECT_EQ(engine.current()->record_number(), 3);
    // Among the records below 9 (5, 2, 2), the maximum 5 is at record 1, so the cursor goes there.
    const Condition below9 = [](Database &db) { return db.read_int(u"编号"_s) < 9; };
    EXPECT_EQ(engine.maximum(u"编号"_s, below9).toInt(), 5);
    EXPECT_EQ(engine.current()->record_number(), 1);
    // Nothing qualifies: no value, no move.
    engine.go_to(4);
    EXPECT_FALSE(engine.maximum(u"编号"_s, number_is(7)).isValid());
    EXPECT_EQ(engine.current()->record_number(), 4);
    // minimum also works on a text field: among a to e it is "a".
    EXPECT_EQ(engine.minimum(u"名称"_s).toString(), u"a"_s);
}

TEST_F(Fixture, SortWritesANewFileInKeyOrder) {
    // File order is 王 2, 阿 1, b 2, 张 1, a 3, 赵 2. For example, ascending by 编号 gives the 1s as 阿,
    // 张 (file order kept), then 王, b, 赵, then a.
    make(u"a.edb"_s, u"A"_s, {{u"王"_s, 2}, {u"阿"_s, 1}, {u"b"_s, 2}, {u"张"_s, 1}, {u"a"_s, 3}, {u"赵"_s, 2}});
    struct Case {
        QStringList keys;
        QList<bool> ascending;
        Condition condition;
        QStringList expected;
    };
    // An empty ascending list sorts every key ascending. In the fourth case 编号 rises while 名称
    // falls within equal numbers: 张 before 阿, and 赵, 王, b.
    const Case cases[] = {
        // stable: equal keys keep file order
        {{u"编号"_s}, {}, {}, {u"阿"_s, u"张"_s, u"王"_s, u"b"_s, u"赵"_s, u"a"_s}},
        {{u"编号"_s}, {false}, {}, {u"a"_s, u"王"_s, u"b"_s, u"赵"_s, u"阿"_s, u"张"_s}},
        // texts by their GB18030 bytes: ASCII first, then 阿 < 王 < 张 < 赵 (pinyin order)
        {{u"名称"_s}, {}, {}, {u"a"_s, u"b"_s, u"阿"_s, u"王"_s, u"张"_s, u"赵"_s}},
        {{u"编号"_s, u"名称"_s}, {true, false}, {}, {u"张"_s, u"阿"_s, u"赵"_s, u"王"_s, u"b"_s, u"a"_s}},
        {{u"名称"_s}, {}, number_is(2), {u"b"_s, u"王"_s, u"赵"_s}},
    };
    for (const Case &c : cases) {
        // Opening the sorted file made it current and sort works on the current library, so A is
        // chosen again each round. s.edb is closed by path after each check so the next sort may
        // write over it.
        engine.set_current(u"A"_s);
        ASSERT_TRUE(engine.sort(path(u"s.edb"_s), c.keys, c.ascending, c.condition));
        ASSERT_TRUE(engine.open(path(u"s.edb"_s)));
        EXPECT_EQ(names(), c.expected);
        engine.close(path(u"s.edb"_s));
    }
    // A subset of fields; memo fields are no keys; an open target is refused.
    engine.set_current(u"A"_s);
    // The fifth argument lists the fields to copy, in order. So the target has 编号 first and no
    // third field.
    ASSERT_TRUE(engine.sort(path(u"s.edb"_s), {u"编号"_s}, {}, {}, {u"编号"_s, u"名称"_s}));
    EXPECT_FALSE(engine.sort(path(u"t.edb"_s), {u"备注"_s}));
    ASSERT_TRUE(engine.open(path(u"s.edb"_s), u"S"_s));
    EXPECT_EQ(engine.field_name(1), u"编号"_s);
    EXPECT_EQ(engine.field_name(3), QString());
    engine.set_current(u"A"_s);
    // s.edb is still open as S, so sorting into it is refused.
    EXPECT_FALSE(engine.sort(path(u"s.edb"_s), {u"编号"_s}));
}

// B's own record comes first, then A's two records, then A's record 1 again through the condition.
// That makes four, and the first has an empty 名称.
TEST_F(Fixture, AppendMatchesFieldsByNameAndType) {
    make(u"a.edb"_s, u"A"_s, {{u"一"_s, 1}, {u"二"_s, 2}});
    engine.go_to(2);
    ASSERT_TRUE(engine.write(u"照片"_s, QByteArray("PIC")));
    ASSERT_TRUE(engine.write(u"日期"_s, 40000.0));
    const QList<FieldDef> other = {
        {u"编号"_s, FieldType::Real, 20},                                    // numeric: compatible
        {u"名称"_s, FieldType::Memo, 20},                                    // textual: compatible
        {u"照片"_s, FieldType::Bytes, 20}, {u"日期"_s, FieldType::Text, 20}, // text vs date: not matched
        {u"别的"_s, FieldType::Text, 20},
    };
    ASSERT_TRUE(engine.create(path(u"b.edb"_s), other));
    ASSERT_TRUE(engine.open(path(u"b.edb"_s), u"B"_s));
    ASSERT_TRUE(engine.add_blank());
    ASSERT_TRUE(engine.write(u"别的"_s, u"原有"_s));
    ASSERT_TRUE(engine.append(u"A"_s));
    ASSERT_TRUE(engine.append(u"A"_s, number_is(1)));
    engine.close_all();
    ASSERT_TRUE(engine.open(path(u"b.edb"_s), u"B"_s));
    ASSERT_EQ(engine.record_count(), 4);
    EXPECT_EQ(names(), (QStringList{u""_s, u"一"_s, u"二"_s, u"一"_s}));
    engine.go_to(3);
    // Record 3 is A's second record. 编号 2 arrives in B's Real field as 2.0 and the photo is
    // copied, but the date is not, because 日期 is Text in B. 别的 has no match in A and stays empty.
    EXPECT_EQ(engine.read(u"编号"_s).toDouble(), 2.0);
    EXPECT_EQ(engine.read(u"照片"_s).toByteArray(), QByteArray("PIC"));
    EXPECT_EQ(engine.read(u"日期"_s).toString(), QString());
    EXPECT_EQ(engine.read(u"别的"_s).toString(), QString());
}

TEST_F(Fixture, RenameFieldKeepsValuesAndOrder) {
    make(u"a.edb"_s, u"A"_s, {{u"甲"_s, 7}});
    // The renamed field keeps its place (field 2) and its value, which the reopen below checks.
    ASSERT_TRUE(engine.rename_field(u"编号"_s, u"职位"_s));
    EXPECT_FALSE(engine.rename_field(u"名称"_s, u"职位"_s)); // taken
    EXPECT_FALSE(engine.rename_field(u"没有"_s, u"新"_s));
    // Nine characters counted at two bytes each is 18 bytes, and that is refused. The
    // two-character 职位 above was accepted.
    EXPECT_FALSE(engine.rename_field(u"名称"_s, u"一二三四五六七八九"_s)); // 18 bytes
    engine.close_all();
    ASSERT_TRUE(engine.open(path(u"a.edb"_s), u"A"_s));
    EXPECT_EQ(engine.field_name(2), u"职位"_s);
    // Looking up the old name now yields an empty string.
    EXPECT_EQ(engine.field_name(u"编号"_s), QString());
    EXPECT_EQ(engine.read(u"职位"_s).toInt(), 7);
    EXPECT_EQ(engine.read(1).toString(), u"甲"_s);
}

TEST_F(Fixture, DatabasesByAliasAndPath) {
    make(u"a.edb"_s, u"人际库"_s, {{u"a"_s, 1}});
    // An empty alias still opens the file. It becomes current and is reached by its path.
    make(u"b.edb"_s, QString(), {{u"b"_s, 1}});
    EXPECT_EQ(engine.file_name(), path(u"b.edb"_s));
    ASSERT_TRUE(engine.set_current(u"人际库"_s));
    EXPECT_EQ(engine.read(u"名称"_s).toString(), u"a"_s);
    ASSERT_TRUE(engine.set_current(path(u"b.edb"_s)));
    EXPECT_EQ(engine.read(u"名称"_s).toString(), u"b"_s);
    Engine::OpenError error;
    // Opening under an alias that another open library already holds is refused, and the reason is
    // reported through error.
    EXPECT_FALSE(engine.open(path(u"b.edb"_s), u"人际库"_s, kShared, {}, &error));
    EXPECT_EQ(error, Engine::OpenError::AliasInUse);
    EXPECT_TRUE(engine.close(path(u"b.edb"_s)));
    // Closing the current library leaves none current; the engine does not switch to 人际库.
    EXPECT_EQ(engine.file_name(), QString());
    EXPECT_FALSE(engine.set_current(path(u"b.edb"_s)));
    EXPECT_FALSE(engine.close(u"x"_s));
    engine.close_all();
    EXPECT_FALSE(engine.is_open(u"人际库"_s));
}

TEST_F(Fixture, OpenFailuresSayWhy) {
    Engine::OpenError error;
    // A path with no file fails as Missing, not as damage.
    EXPECT_FALSE(engine.open(path(u"none.edb"_s), u"A"_s, kShared, {}, &error));
    EXPECT_EQ(error, Engine::OpenError::Missing);
    QFile junk(path(u"junk.edb"_s));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    // Junk is indistinguishable from an encrypted file without a password.
    EXPECT_FALSE(engine.open(path(u"junk.edb"_s), u"A"_s, kShared, u"pw"_s, &error));
    EXPECT_EQ(error, Engine::OpenError::WrongPassword);
    QFile damaged(path(u"damaged.edb"_s));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // A file that starts with the SQLite header text followed by filler bytes is reported as
    // Damaged.
    damaged.write(QByteArray("SQLite format 3\0", 16) + QByteArray(2000, '\x01'));
    damaged.close();
    EXPECT_FALSE(engine.open(path(u"damaged.edb"_s), u"A"_s, kShared, {}, &error));
    EXPECT_EQ(error, Engine::OpenError::Damaged);
    // No open succeeded, so no library is current.
    EXPECT_EQ(engine.current(), nullptr);
}

TEST_F(Fixture, PasswordSetChangeAndRemove) {
    // Five characters at two bytes each exactly fill 名称's 10 bytes.
    const QString secret = u"秘密张三丰"_s; // fits the 10-byte field
    make(u"p.edb"_s, u"人际库"_s, {{secret, 1}});
    const QString file = path(u"p.edb"_s);
    auto file_bytes = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    EXPECT_FALSE(Engine::is_encrypted(file));
    // Before a password is set, the text lies in the file as plain UTF-8 bytes.
    EXPECT_TRUE(file_bytes().contains(secret.toUtf8()));

    // Setting a password on an open library encrypts the file, and the library stays open and
    // readable.
    ASSERT_TRUE(engine.set_password(u"甲pass"_s));
    EXPECT_EQ(engine.read(u"名称"_s).toString(), secret); // still open and current
    engine.close_all();
    EXPECT_TRUE(Engine::is_encrypted(file));
    const QByteArray bytes = file_bytes();
    EXPECT_FALSE(bytes.contains(secret.toUtf8()));
    EXPECT_FALSE(bytes.contains(u"名称"_s.toUtf8())); // field names too
    EXPECT_FALSE(QFile::exists(file + u"-journal"_s));

    Engine::OpenError error;
    // No password, a shortened password and a cut-short password are each refused the same way.
    for (const QString &wrong : {QString(), u"pass"_s, u"甲pas"_s}) {
        EXPECT_FALSE(engine.open(file, u"人际库"_s, kExclusive, wrong, &error)) << wrong.toStdString();
        EXPECT_EQ(error, Engine::OpenError::WrongPassword);
    }
    ASSERT_TRUE(engine.open(file, u"人际库"_s, kExclusive, u"甲pass"_s));
    EXPECT_EQ(engine.read(u"名称"_s).toString(), secret);

    // Copies of an encrypted library are encrypted with the same password.
    ASSERT_TRUE(engine.sort(path(u"s.edb"_s), {u"编号"_s}));
    ASSERT_TRUE(engine.copy_records(path(u"c.edb"_s)));
    for (const QString &copy : {path(u"s.edb"_s), path(u"c.edb"_s)}) {
        EXPECT_TRUE(Engine::is_encrypted(copy));
        EXPECT_FALSE(engine.open(copy, {}, kShared, {}, &error));
        ASSERT_TRUE(engine.open(copy, {}, kShared, u"甲pass"_s));
        EXPECT_EQ(engine.read(u"名称"_s).toString(), secret);
        engine.close(copy);
    }

    // Opening the copies changed the current library, so the one to rekey is chosen again by
    // alias.
    engine.set_current(u"人际库"_s);
    ASSERT_TRUE(engine.set_password(u"new"_s));
    engine.close_all();
    EXPECT_FALSE(engine.open(file, u"人际库"_s, kShared, u"甲pass"_s));
    ASSERT_TRUE(engine.open(file, u"人际库"_s, kShared, u"new"_s));
    // An empty password removes encryption, after which the file opens with no password.
    ASSERT_TRUE(engine.set_password(QString()));
    engine.close_all();
    EXPECT_FALSE(Engine::is_encrypted(file));
    ASSERT_TRUE(engine.open(file, u"人际库"_s));
    EXPECT_EQ(engine.read(u"名称"_s).toString(), secret);
}

TEST_F(Fixture, ExclusiveOpenShutsOutOtherOpeners) {
    make(u"x.edb"_s, u"tmp"_s, {{u"a"_s, 1}});
    engine.close_all();
    const QString file = path(u"x.edb"_s);
    // While this exclusive open is held, every other opener below is refused as InUse, including
    // this same engine under a new alias.
    ASSERT_TRUE(engine.open(file, u"人际库"_s, kExclusive));

    Engine other; // another opener in this process
    Engine::OpenError error;
    EXPECT_FALSE(other.open(file, u"B"_s, kShared, {}, &error));
    EXPECT_EQ(error, Engine::OpenError::InUse);
    EXPECT_FALSE(engine.open(file, u"again"_s, kShared, {}, &error));
    EXPECT_EQ(error, Engine::OpenError::InUse);

    // And in another process.
    const pid_t child = fork();
    if (child == 0) {
        Engine e;
        // _exit skips destructors and exit handlers, so the child's copy of the fixture does not
        // remove the temporary directory the parent still uses. Exit code 3 means the open was
        // refused, and 3 is the value the parent expects.
        _exit(e.open(file, u"C"_s) ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 3);

    engine.close_all();
    // After the holder closes, a shared open by another engine succeeds.
    EXPECT_TRUE(other.open(file, u"B"_s));
}

TEST_F(Fixture, TransactionCommitsTogetherOrNotAtAll) {
    make(u"a.edb"_s, u"A"_s, {{u"a"_s, 1}});
    {
        // This transaction is dropped without commit. The rename, the added record and its photo
        // are all undone, as the count and name checks after the block show.
        Transaction tx(engine);
        ASSERT_TRUE(engine.write(u"名称"_s, u"changed"_s));
        ASSERT_TRUE(engine.add_blank());
        ASSERT_TRUE(engine.write(u"照片"_s, QByteArray("P")));
        EXPECT_EQ(engine.read(u"照片"_s).toByteArray(), QByteArray("P")); // visible before commit
        // left without commit: rolled back
    }
    EXPECT_EQ(engine.record_count(), 1);
    EXPECT_EQ(engine.read(u"名称"_s).toString(), u"a"_s);
    {
        Transaction tx(engine);
        ASSERT_TRUE(engine.add_blank());
        ASSERT_TRUE(engine.write(u"名称"_s, u"b"_s));
        ASSERT_TRUE(engine.write(u"照片"_s, QByteArray("P")));
        ASSERT_TRUE(tx.commit());
    }
    { // an inner transaction joins the outer one, which decides
        // An inner commit returns true but writes nothing. The outer transaction ends uncommitted,
        // so the record added inside is gone after the reopen, while it was still counted (3)
        // before the outer one ended.
        Transaction outer(engine);
        {
            Transaction inner(engine);
            ASSERT_TRUE(engine.add_blank());
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_EQ(engine.record_count(), 3);
    }
    engine.close_all();
    ASSERT_TRUE(engine.open(path(u"a.edb"_s), u"A"_s));
    EXPECT_EQ(names(), (QStringList{u"a"_s, u"b"_s}));
    engine.go_to(2);
    EXPECT_EQ(engine.read(u"照片"_s).toByteArray(), QByteArray("P"));
}

TEST_F(Fixture, KilledWriterLeavesEveryCompletedWrite) {
    // A child process adds records one at a time, each committed on its own, and reports each
    // number through the pipe only after that record's writes succeed. The parent kills it
    // mid-run; every reported record must then be in the file.
    make(u"k.edb"_s, u"K"_s, {});
    engine.close_all();
    const QString file = path(u"k.edb"_s);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        Engine e;
        if (!e.open(file, u"K"_s, kExclusive))
            _exit(2);
        // Exit codes 2, 3 and 4 tell apart a failed open, a failed write and a failed report, but
        // the parent only checks the records.
        for (int i = 1; i < 100000; ++i) {
            if (!e.add_blank() || !e.write(u"编号"_s, i) || !e.write(u"名称"_s, QString::number(i)))
                _exit(3);
            if (write(fds[1], &i, sizeof i) != sizeof i)
                _exit(4);
        }
        _exit(0);
    }
    close(fds[1]);
    int last = 0, n = 0;
    // Stop reading once record 40 has been reported, so the kill lands while the child is still
    // writing.
    while (last < 40 && read(fds[0], &n, sizeof n) == sizeof n)
        last = n;
    // SIGKILL gives the child no chance to close or clean up.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // The parent closed its write end, so after the child dies the pipe reaches end of file once
    // every number the child managed to write has been read.
    while (read(fds[0], &n, sizeof n) == sizeof n)
        last = n; // writes the child reported before it died
    close(fds[0]);
    ASSERT_GE(last, 40);

    ASSERT_TRUE(engine.open(file, u"K"_s, kExclusive));
    // The count may be above last, because the child can finish a record without getting to report
    // it.
    ASSERT_GE(engine.record_count(), last);
    // The exclusive open above succeeding after the kill shows the child's lock did not outlive
    // it.
    for (int i = 1; i <= last; ++i) {
        ASSERT_TRUE(engine.go_to(i));
        ASSERT_EQ(engine.read(u"编号"_s).toInt(), i);
        ASSERT_EQ(engine.read(u"名称"_s).toString(), QString::number(i));
    }
}

TEST_F(Fixture, FileIsReadableByTheSqlcipherTool) {
    // SQLCIPHER_CLI names the command-line tool's path; without the tool the test is skipped.
    if (!QFile::exists(QStringLiteral(SQLCIPHER_CLI)))
        GTEST_SKIP() << "sqlcipher command-line tool not installed";
    make(u"a.edb"_s, u"A"_s, {{u"张三"_s, 5}});
    ASSERT_TRUE(engine.set_password(u"pw"_s));
    engine.close_all();
    QProcess p;
    p.start(QStringLiteral(SQLCIPHER_CLI), {path(u"a.edb"_s)});
    // The tool is given the key and a 4096 page size, then queries a table named records, with a
    // column named after each field, and a table named fields, ordered by its no column.
    p.write("PRAGMA key = 'pw';\nPRAGMA cipher_page_size = 4096;\nSELECT \"名称\", \"编号\" FROM records;\nSELECT name "
            "FROM fields ORDER BY no;\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The tool prints a row as its values joined by '|', so this is 名称 and 编号 of the one record.
    EXPECT_TRUE(out.contains(u"张三|5"_s)) << out.toStdString();
    EXPECT_TRUE(out.contains(u"名称\n编号\n金额"_s)) << out.toStdString();
}

// Record c gets a photo before the sort, so after sorting it must be record 3 with the photo still
// attached. The password and the exclusive hold must both survive the rewrite.
TEST_F(Fixture, SortInPlaceKeepsPasswordLockAndValues) {
    make(u"a.edb"_s, u"tmp"_s, {{u"c"_s, 3}, {u"a"_s, 1}, {u"b"_s, 2}});
    engine.go_to(1);
    ASSERT_TRUE(engine.write(u"照片"_s, QByteArray("C-PHOTO")));
    ASSERT_TRUE(engine.set_password(u"pw"_s));
    engine.close_all();
    const QString file = path(u"a.edb"_s);
    ASSERT_TRUE(engine.open(file, u"人际库"_s, kExclusive, u"pw"_s));
    ASSERT_TRUE(engine.sort_in_place({u"编号"_s}));
    EXPECT_EQ(names(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    Engine other;
    EXPECT_FALSE(other.open(file, u"B"_s, kShared, u"pw"_s)); // still held exclusively
    // After the sort, a new record still goes to the end: d comes after c.
    ASSERT_TRUE(engine.add_blank());                          // a new record still goes to the end
    ASSERT_TRUE(engine.write(u"名称"_s, u"d"_s));
    engine.close_all();
    EXPECT_TRUE(Engine::is_encrypted(file));
    ASSERT_TRUE(engine.open(file, u"人际库"_s, kShared, u"pw"_s));
    EXPECT_EQ(names(), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    engine.go_to(3);
    EXPECT_EQ(engine.read(u"照片"_s).toByteArray(), QByteArray("C-PHOTO"));
    EXPECT_FALSE(engine.sort_in_place({u"备注"_s})); // memo: no key
}

TEST_F(Fixture, RestructureMovesValuesByName) {
    // Values move by field name. 名称 shrinks to 4 bytes, which keeps the first two characters at
    // two bytes each. 金额 changes type and comes back empty. 标记 and 日期 are dropped, leaving 6
    // fields.
    make(u"a.edb"_s, u"A"_s, {{u"张三丰太极"_s, 7}});
    ASSERT_TRUE(engine.write(u"备注"_s, u"备注文字"_s));
    ASSERT_TRUE(engine.write(u"照片"_s, QByteArray("PHOTO")));
    const QList<FieldDef> next = {
        {u"照片"_s, FieldType::Bytes, 20}, // moves from field 7 to field 1
        {u"新字段"_s, FieldType::Text, 20}, {u"编号"_s, FieldType::Integer, 20},
        {u"名称"_s, FieldType::Text, 4},                                      // shorter: the value is cut
        {u"备注"_s, FieldType::Memo, 20},   {u"金额"_s, FieldType::Text, 20}, // type changed: blank
    };
    ASSERT_TRUE(engine.restructure(next));
    // An empty field list is refused.
    EXPECT_FALSE(engine.restructure({}));
    engine.close_all();
    ASSERT_TRUE(engine.open(path(u"a.edb"_s), u"A"_s));
    ASSERT_EQ(engine.current()->fields().size(), 6);
    EXPECT_EQ(engine.field_name(2), u"新字段"_s);
    EXPECT_EQ(engine.read(1).toByteArray(), QByteArray("PHOTO"));
    EXPECT_EQ(engine.read(u"编号"_s).toInt(), 7);
    EXPECT_EQ(engine.read(u"名称"_s).toString(), u"张三"_s);
    EXPECT_EQ(engine.read(u"备注"_s).toString(), u"备注文字"_s);
    EXPECT_EQ(engine.read(u"新字段"_s).toString(), QString());
    EXPECT_EQ(engine.read(u"金额"_s).toString(), QString());
}

namespace {

// Returns the whole file, or an empty array if it cannot be opened. Tests compare these bytes
// before and after a failed commit.
QByteArray file_bytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Changes to A and B are made while one transaction is live, so both join it. A was opened first
// and commits first. A failure at A leaves both uncommitted; a failure at B leaves A's commit in
// place.
TEST_F(Fixture, CommitStopsAtTheFirstFailingFileAndRollsBackTheFilesAfterIt) {
    // A and B take part in one transaction; A was opened first and commits first.
    const struct {
        QString failing;
        bool a_committed, b_committed;
    } cases[] = {
        {QString(), true, true},
        {u"A"_s, false, false},
        {u"B"_s, true, false},
    };
    // A's committed state includes the renamed record and the added one; B's only the rename.
    const QStringList a_before{u"a"_s}, a_after{u"a2"_s, u"new"_s}, b_before{u"b"_s}, b_after{u"b2"_s};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failing.toStdString());
        // Closing first lets make create both files afresh on every case.
        engine.close_all();
        make(u"a.edb"_s, u"A"_s, {{u"a"_s, 1}});
        make(u"b.edb"_s, u"B"_s, {{u"b"_s, 1}});
        {
            Transaction tx(engine);
            ASSERT_TRUE(engine.set_current(u"A"_s));
            ASSERT_TRUE(engine.write(u"名称"_s, u"a2"_s));
            ASSERT_TRUE(engine.add_blank());
            ASSERT_TRUE(engine.write(u"名称"_s, u"new"_s));
            ASSERT_TRUE(engine.set_current(u"B"_s));
            ASSERT_TRUE(engine.write(u"名称"_s, u"b2"_s));
            if (!c.failing.isEmpty())
                engine.fail_next_commit(c.failing);
            EXPECT_EQ(tx.commit(), c.failing.isEmpty());
        }
        // What memory shows is what the files hold.
        for (int reopened = 0; reopened < 2; ++reopened) {
            // The first pass checks memory. The second checks the files, after close_all and
            // reopening both.
            ASSERT_TRUE(engine.set_current(u"A"_s));
            EXPECT_EQ(names(), c.a_committed ? a_after : a_before);
            ASSERT_TRUE(engine.set_current(u"B"_s));
            EXPECT_EQ(names(), c.b_committed ? b_after : b_before);
            engine.close_all();
            ASSERT_TRUE(engine.open(path(u"a.edb"_s), u"A"_s));
            ASSERT_TRUE(engine.open(path(u"b.edb"_s), u"B"_s));
        }
    }
}

// Each operation runs on A with A's next commit made to fail. The operation must report false, A's
// bytes must stay identical, and memory must show the field count, record order and values from
// before.
TEST_F(Fixture, AFailedCommitLeavesFileAndMemoryAsTheyWere) {
    // Each operation commits on its own; its COMMIT fails.
    const struct {
        const char *what;
        std::function<bool(Engine &)> op;
    } cases[] = {
        {"write", [](Engine &e) { return e.write(u"名称"_s, u"x"_s); }},
        {"photo", [](Engine &e) { return e.write(u"照片"_s, QByteArray("P")); }},
        {"add_blank", [](Engine &e) { return e.add_blank(); }},
        {"replace",
         [](Engine &e) {
             return e.replace({}, {{u"编号"_s, 7}, {u"名称"_s, u"r"_s}});
         }},
        {"purge", [](Engine &e) { return e.delete_records(number_is(2)) && e.purge(); }},
        {"clear", [](Engine &e) { return e.clear(); }},
        {"append", [](Engine &e) { return e.append(u"B"_s); }},
        {"sort_in_place", [](Engine &e) { return e.sort_in_place({u"名称"_s}); }},
        {"restructure",
         [](Engine &e) {
             return e.restructure({{u"名称"_s, FieldType::Text, 10}});
         }},
        {"rename_field", [](Engine &e) { return e.rename_field(u"编号"_s, u"号"_s); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        engine.close_all();
        // B is made first so that A, made second, is current when the operation runs. B serves as
        // the source for append.
        make(u"b.edb"_s, u"B"_s, {{u"b"_s, 9}});
        make(u"a.edb"_s, u"A"_s, {{u"c"_s, 1}, {u"a"_s, 2}});
        const QByteArray before = file_bytes(path(u"a.edb"_s));
        engine.fail_next_commit(u"A"_s);
        EXPECT_FALSE(c.op(engine));
        EXPECT_EQ(file_bytes(path(u"a.edb"_s)), before);
        EXPECT_EQ(engine.current()->fields().size(), kFields.size());
        EXPECT_EQ(names(), (QStringList{u"c"_s, u"a"_s}));
        engine.go_to(1);
        EXPECT_EQ(engine.read(u"编号"_s).toInt(), 1);
        EXPECT_EQ(engine.read(u"照片"_s).toByteArray(), QByteArray());
    }
}

// rename_field, restructure and sort_in_place share one commit. next names 号, the field just
// renamed inside the same transaction, so restructure sees the pending rename. On success, record
// 3 is c with 号 3 and its photo.
TEST_F(Fixture, AnUpgradeIsOneCommit) {
    // Rename, restructure and re-sort inside one transaction: a failed
    // commit leaves the file byte for byte, a good one has everything.
    const QList<FieldDef> next = {{u"名称"_s, FieldType::Text, 10},
                                  {u"号"_s, FieldType::Integer, 20},
                                  {u"照片"_s, FieldType::Bytes, 20},
                                  {u"新"_s, FieldType::Text, 20}};
    for (const bool fail : {true, false}) {
        SCOPED_TRACE(fail);
        engine.close_all();
        make(u"a.edb"_s, u"A"_s, {{u"c"_s, 3}, {u"a"_s, 1}, {u"b"_s, 2}});
        engine.go_to(1);
        ASSERT_TRUE(engine.write(u"照片"_s, QByteArray("C")));
        const QByteArray before = file_bytes(path(u"a.edb"_s));
        {
            Transaction tx(engine);
            ASSERT_TRUE(engine.rename_field(u"编号"_s, u"号"_s));
            ASSERT_TRUE(engine.restructure(next));
            ASSERT_TRUE(engine.sort_in_place({u"号"_s}));
            // Until the commit, all three changes live only in memory, so the file bytes stay
            // unchanged.
            EXPECT_EQ(file_bytes(path(u"a.edb"_s)), before); // nothing committed yet
            if (fail)
                engine.fail_next_commit(u"A"_s);
            EXPECT_EQ(tx.commit(), !fail);
        }
        if (fail) {
            // After the failed commit, field 2 is again 编号 and the original order c, a, b is back.
            EXPECT_EQ(file_bytes(path(u"a.edb"_s)), before);
            EXPECT_EQ(engine.field_name(2), u"编号"_s);
            EXPECT_EQ(names(), (QStringList{u"c"_s, u"a"_s, u"b"_s}));
            continue;
        }
        engine.close_all();
        ASSERT_TRUE(engine.open(path(u"a.edb"_s), u"A"_s));
        EXPECT_EQ(engine.current()->fields().size(), next.size());
        EXPECT_EQ(names(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        engine.go_to(3);
        EXPECT_EQ(engine.read(u"号"_s).toInt(), 3);
        EXPECT_EQ(engine.read(u"照片"_s).toByteArray(), QByteArray("C"));
    }
}

TEST_F(Fixture, AHeldLibraryIsNeitherOpenedNorReplacedElsewhereEvenWhileItsPasswordChanges) {
    make(u"a.edb"_s, u"tmp"_s, {{u"甲"_s, 1}});
    engine.close_all();
    const QString file = path(u"a.edb"_s);
    // This exclusive hold must also stop other engines from writing a new file over this path.
    ASSERT_TRUE(engine.open(file, u"人际库"_s, kExclusive));
    const QByteArray before = file_bytes(file);

    // Another opener may not replace it in any way.
    Engine other;
    // create, sort into it and copy_records into it are each refused while the file is held, and
    // the bytes stay the same.
    EXPECT_FALSE(other.create(file, kFields));
    ASSERT_TRUE(other.create(path(u"b.edb"_s), kFields));
    ASSERT_TRUE(other.open(path(u"b.edb"_s), u"B"_s));
    EXPECT_FALSE(other.sort(file, {u"编号"_s}));
    EXPECT_FALSE(other.copy_records(file));
    EXPECT_EQ(file_bytes(file), before);

    // A second process tries to open it all the while the password changes
    // back and forth: it never gets in, under either password.
    int done[2];
    // The child tries every password until the parent writes a byte. With O_NONBLOCK, read returns
    // -1 while nothing has arrived, so the loop keeps trying. It ends on the byte, or on end of
    // file if the parent closes without writing.
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(done[1]);
        fcntl(done[0], F_SETFL, O_NONBLOCK);
        char c;
        int opened = 0;
        while (read(done[0], &c, 1) < 0)
            for (const QString &pw : {QString(), u"一"_s, u"二"_s}) {
                Engine e;
                opened += e.open(file, u"C"_s, kShared, pw);
            }
        // Exit 0 only if no open ever succeeded; any success exits 3.
        _exit(opened == 0 ? 0 : 3);
    }
    close(done[0]);
    bool changed = true;
    // Ten rounds alternate 一 (round 0) and 二. set_password comes first in the && so it runs every
    // round, and one failure leaves changed false.
    for (int round = 0; round < 10; ++round)
        changed = engine.set_password(round % 2 ? u"二"_s : u"一"_s) && changed;
    ASSERT_EQ(write(done[1], "x", 1), 1);
    close(done[1]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(changed);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other process opened the library";
    EXPECT_EQ(engine.read(u"名称"_s).toString(), u"甲"_s);

    engine.close_all();
    // With the hold released, create may now write over the file.
    EXPECT_TRUE(other.create(file, kFields)); // free now
}

TEST_F(Fixture, AFailedRenameKeepsTheLibraryOpenWithTheOldPassword) {
    make(u"a.edb"_s, u"A"_s, {{u"甲"_s, 1}});
    ASSERT_TRUE(engine.set_password(u"旧"_s));
    const QByteArray before = file_bytes(path(u"a.edb"_s));
    for (const QString &next : {u"新"_s, QString()}) {
        // Arms a one-time failure of the next file rename. set_password, whether changing or
        // removing the password, must then fail and leave the library open, still encrypted under
        // 旧, and byte for byte unchanged.
        nexalia::db::testing::fail_next_rename();
        EXPECT_FALSE(engine.set_password(next));
        ASSERT_NE(engine.current(), nullptr);
        EXPECT_TRUE(engine.current()->encrypted());
        EXPECT_EQ(engine.read(u"名称"_s).toString(), u"甲"_s);
        EXPECT_EQ(file_bytes(path(u"a.edb"_s)), before);
    }
    engine.close_all();
    EXPECT_TRUE(engine.open(path(u"a.edb"_s), u"A"_s, kShared, u"旧"_s));
    // No *.rekey-* or *.tmp-* file is left beside the library after the failed attempts.
    EXPECT_EQ(QDir(dir.path()).entryList({u"*.rekey-*"_s, u"*.tmp-*"_s}), QStringList());
}

TEST_F(Fixture, TemporaryFilesArePrivateAndALeftoverGoesAtTheNextOpen) {
    make(u"a.edb"_s, u"A"_s, {{u"秘密"_s, 1}});
    ASSERT_TRUE(engine.set_password(u"pw"_s));
    ASSERT_TRUE(engine.copy_records(path(u"c.edb"_s)));
    // A library written through a temporary file keeps its mode: owner only.
    for (const QString &name : {u"a.edb"_s, u"c.edb"_s, u"a.edb.lock"_s}) {
        struct stat st = {};
        ASSERT_EQ(stat(QFile::encodeName(path(name)).constData(), &st), 0);
        // Only the permission bits are compared: read and write for the owner, nothing for group
        // or others.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name.toStdString();
    }
    engine.close_all();

    // What a killed "remove password" or sort leaves beside a library.
    const QStringList leftovers{u"a.edb.rekey-1234"_s, u"a.edb.tmp-5678"_s, u"a.edb.rekey-1234.tmp-9"_s};
    // Files named like the library plus .rekey- or .tmp- and a number stand in for the leftovers
    // of a killed run. The next exclusive open of a.edb must delete them. Each QFile closes at the
    // end of the loop body.
    for (const QString &name : leftovers) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain text of the library");
    }
    // A leftover named after b.edb belongs to another library, so opening a.edb must leave it
    // alone.
    QFile other(path(u"b.edb.tmp-1"_s)); // another library's: not this opening's business
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    ASSERT_TRUE(engine.open(path(u"a.edb"_s), u"A"_s, kExclusive, u"pw"_s));
    for (const QString &name : leftovers)
        EXPECT_FALSE(QFile::exists(path(name))) << name.toStdString();
    EXPECT_TRUE(QFile::exists(path(u"b.edb.tmp-1"_s)));
}

// Columns loaded at once read as the file holds them; a change made inside a
// transaction and not yet written stays; unknown numbers and byte sets are skipped.
TEST_F(Fixture, LoadColumnsReadsTheFileAndKeepsPendingChanges) {
    // 备注 is written to record 2, then the library is closed and reopened, so that value can only
    // come from the file. Record 3's new name is still pending when the columns load and must not
    // be overwritten by the file's 丙.
    make(u"cols.edb"_s, u"c"_s, {{u"甲"_s, 1}, {u"乙"_s, 2}, {u"丙"_s, 3}});
    engine.go_to(2);
    ASSERT_TRUE(engine.write(u"备注"_s, u"早"_s));
    engine.close(u"c"_s);
    ASSERT_TRUE(engine.open(path(u"cols.edb"_s), u"c"_s));
    Database *db = engine.current();
    Transaction tx(engine);
    db->go_to(3);
    ASSERT_TRUE(db->write(u"名称"_s, u"丁"_s));
    // The list holds 0, 99 (no such field) and field 1 twice alongside 6 (备注) and 7 (照片). The call
    // still succeeds, skipping what it cannot load.
    EXPECT_TRUE(db->load_columns({1, 6, 7, 0, 99, 1}));
    EXPECT_EQ(names(), (QStringList{u"甲"_s, u"乙"_s, u"丁"_s}));
    db->go_to(2);
    EXPECT_EQ(db->read(6).toString(), u"早"_s);
    // Field 7 is a byte set, so it is skipped when loading and reads empty here.
    EXPECT_EQ(db->read(7).toByteArray(), QByteArray());
    ASSERT_TRUE(tx.commit());
}
