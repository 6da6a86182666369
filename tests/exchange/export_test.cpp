// The cell texts of an export, the column names, the five selection commands
// and the table both exports write, on small libraries.
#include "exchange/export_fields.h"
#include "platform/clock.h"
#include "tests/support/library_builder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Lets GoogleTest print QString values as quoted text in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace nexalia::exchange {
namespace {

using nexalia::testing::OrderedNode;

// Each test builds its library in a fresh temporary directory with the clock fixed at 2012-01-01
// 09:00, so computed ages do not depend on the day the test runs.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        clock::set_fixed_now(dates::from_ymd_hms(2012, 1, 1, 9, 0, 0));
    }
    // Closes the engine's files before the directory is removed. Resetting the clock keeps the
    // fixed time from leaking into later tests.
    void TearDown() override {
        engine.close_all();
        clock::reset_clock();
    }
    // A fatal ASSERT inside this helper returns only from the helper, so a failed build still lets
    // the test go on.
    void build(const QList<OrderedNode> &nodes) {
        ASSERT_TRUE(nexalia::testing::make_library(engine, dir.filePath(QStringLiteral("t.edb")),
                                                   nexalia::testing::in_file_order(nodes)));
    }
    // Writes a field of the record at position n.
    void set(int n, const QString &field, const QVariant &value) {
        ASSERT_TRUE(people::go_to_position(engine, n));
        ASSERT_TRUE(engine.write(field, value));
    }
    // Uses EXPECT rather than ASSERT because GoogleTest's fatal assertions can only be used in
    // functions returning void.
    QString text(int n, int number) {
        EXPECT_TRUE(people::go_to_position(engine, n));
        return export_field_text(*engine.current(), number);
    }

    QTemporaryDir dir;
    db::Engine engine;
};

// List order differs from field numbers. Indexes 0 and 1 hold numbers 1 and 2, index 2 holds
// kAgeField and index 3 holds number 3. Because 4 and 5 are skipped, each index k from 4 on holds
// number k + 2: 16 holds 18 and 53 holds 55.
TEST_F(ExportTest, FieldListHasTheFiftyFourFieldsInListOrder) {
    const QList<ExportField> &f = export_fields();
    ASSERT_EQ(f.size(), 54);
    EXPECT_EQ(QString::fromUtf16(f[0].title), QStringLiteral("姓名"));
    EXPECT_EQ(f[2].number, kAgeField);
    EXPECT_EQ(QString::fromUtf16(f[3].title), QStringLiteral("公历生日"));
    EXPECT_EQ(f[3].number, 3);
    EXPECT_EQ(QString::fromUtf16(f[16].title), QStringLiteral("家庭邮编"));
    EXPECT_EQ(f[16].number, 18);
    EXPECT_EQ(QString::fromUtf16(f[53].title), QStringLiteral("单位主页2"));
    EXPECT_EQ(f[53].number, 55);
    // Fields 4 and 5 and everything past 55 are not offered; each number once.
    QSet<int> numbers;
    for (const ExportField &e : f) {
        // Each number is either kAgeField or lies in 1..55 other than 4 and 5. The 54 distinct
        // numbers in the set show none is repeated.
        EXPECT_TRUE(e.number == kAgeField || (e.number >= 1 && e.number <= 55 && e.number != 4 && e.number != 5));
        numbers.insert(e.number);
    }
    EXPECT_EQ(numbers.size(), 54);
}

// Checks export_field_text for names, codes, dates and ages on records set up below.
TEST_F(ExportTest, FieldTexts) {
    build({{u"我", -1, 1}, {u"王芳", 0, 2, 2}, {u"无名", 0, 3}, {u"老李", 0, 4}, {u"小赵", 0, 5}});
    set(1, QStringLiteral("姓名"), QStringLiteral("王芳"));
    set(1, QStringLiteral("性别"), 2);
    set(1, QStringLiteral("出生日"), dates::from_ymd(1985, 3, 7));
    set(1, QStringLiteral("婚姻"), 2);
    set(1, QStringLiteral("职业类型"), 2);
    set(1, QStringLiteral("移动电话1"), QStringLiteral(" 0138,\"x\"\r\n "));
    set(2, QStringLiteral("出生日"), dates::no_date()); // 0100-01-01 is unknown too
    set(3, QStringLiteral("出生日"), dates::from_ymd(1990, 12, 31));
    set(3, QStringLiteral("性别"), 1);
    set(3, QStringLiteral("婚姻"), 1);
    set(3, QStringLiteral("职业类型"), 7);
    set(4, QStringLiteral("性别"), 3);
    set(4, QStringLiteral("婚姻"), 3);
    set(4, QStringLiteral("职业类型"), 8);
    struct Case {
        int position, number;
        const char16_t *expected;
    };
    // Age is the year difference from the fixed 2012 date, whatever the month: 1985-03-07 gives 27
    // and 1990-12-31 gives 22. A record with no date set shows 未知 for the date, the age, the
    // gender and the occupation, but an empty marriage text. Codes outside the known ones (gender
    // 3, marriage 3, occupation 8) give empty text. The phone text keeps its comma, quotes and CR
    // LF, because quoting is left to the CSV writer.
    const Case cases[] = {
        {1, 1, u"王芳"},
        {1, 2, u"女"},
        {1, kAgeField, u"27"},
        {1, 3, u"1985年3月7日"},
        {1, 6, u"已婚"},
        {1, 37, u"企业事业单位人员"},
        {1, 27, u" 0138,\"x\"\r\n "},
        {0, 3, u"未知"},
        {0, kAgeField, u"未知"},
        {0, 2, u"未知"},
        {0, 37, u"未知"},
        {0, 6, u""},
        {2, 3, u"未知"},
        {2, kAgeField, u"未知"},
        {3, kAgeField, u"22"},
        {3, 2, u"男"},
        {3, 6, u"未婚"},
        {3, 37, u"学生"},
        {4, 2, u""},
        {4, 6, u""},
        {4, 37, u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(c.position, c.number), QString::fromUtf16(c.expected)) << c.position << " " << c.number;
    // Born in a later year than today: a negative age.
    set(4, QStringLiteral("出生日"), dates::from_ymd(2014, 1, 1));
    // 2012 - 2014 = -2; the age is not clamped at zero.
    EXPECT_EQ(text(4, kAgeField), QStringLiteral("-2"));
}

// The date is always written. A time part is added only when the time is not midnight, and it
// stops at the last non-zero part, keeping zero hours or minutes that come before a non-zero part:
// 00:05:00 gives 0时5分.
TEST_F(ExportTest, DateTextDropsTrailingZeroPartsOfTheTime) {
    struct Case {
        dates::DateTime v;
        const char16_t *expected;
    };
    const Case cases[] = {
        {dates::from_ymd(2012, 1, 5), u"2012年1月5日"},
        {dates::from_ymd_hms(2012, 1, 5, 10, 30, 0), u"2012年1月5日10时30分"},
        {dates::from_ymd_hms(2012, 1, 5, 10, 0, 0), u"2012年1月5日10时"},
        {dates::from_ymd_hms(2012, 1, 5, 10, 30, 15), u"2012年1月5日10时30分15秒"},
        {dates::from_ymd_hms(2012, 1, 5, 0, 0, 15), u"2012年1月5日0时0分15秒"},
        {dates::from_ymd_hms(2012, 1, 5, 0, 5, 0), u"2012年1月5日0时5分"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(export_date_text(c.v), QString::fromUtf16(c.expected));
}

// Columns 1 to 26 are a to z and 27 to 78 are aa to bz, lower case. Column 79 and column 0 give an
// empty name, so the names end at bz.
TEST_F(ExportTest, ExcelColumnNames) {
    const std::pair<int, const char *> cases[] = {{1, "a"},   {26, "z"},  {27, "aa"}, {52, "az"}, {53, "ba"},
                                                  {54, "bb"}, {78, "bz"}, {79, ""},   {0, ""}};
    for (const auto &[column, name] : cases)
        EXPECT_EQ(excel_column_name(column), QString::fromLatin1(name)) << column;
}

// 我(1) ┬ 张三(2) ┬ 张小(3)
//       │         └ 组A(4) ─ 李四(5)
//       ├ 朋友(6) ┬ 王五(7)
//       │         ├ 同学(8) ┬ 赵六(9)
//       │         │         └ 张三(2, a second copy)
//       │         └ 孙七(10)
//       └ 空组(11)
// 新导入通讯簿(12) ─ 周八(13)
const QList<OrderedNode> kTree = {
    {u"我", -1, 1},
    {u"张三", 0, 2},
    {u"张小", 1, 3},
    {u"组A", 1, 4, 4},
    {u"李四", 3, 5},
    {u"朋友", 0, 6, 4},
    {u"王五", 5, 7},
    {u"同学", 5, 8, 6},
    {u"赵六", 7, 9, 2},
    {u"张三", 7, 2},
    {u"孙七", 5, 10},
    {u"空组", 0, 11, 4},
    {u"新导入通讯簿", -1, 12, 4},
    {u"周八", 12, 13},
};

// n is a record position in kTree. The Children rules take persons only, not groups. The Branches
// rules also descend into sub-groups, in file order. PersonAndBranches at 0 gives the root and
// every person under it once: the second 张三 copy repeats number 2 and is dropped, and groups 4, 6,
// 8 and 11 never appear. A position with no record gives an empty list.
TEST_F(ExportTest, SelectionCommands) {
    build(kTree);
    using R = ExportSelectionRule;
    struct Case {
        R rule;
        int n;
        QList<int> expected;
        const char *what;
    };
    const Case cases[] = {
        {R::PersonOnly, 1, {2}, "the person alone"},
        {R::PersonAndChildren, 1, {2, 3}, "direct children only, no group"},
        {R::PersonAndBranches, 1, {2, 3, 5}, "also persons inside a sub-group"},
        {R::PersonAndChildren, 2, {3}, "a person without children"},
        {R::PersonAndBranches, 2, {3}, "a person without children"},
        {R::Children, 5, {7, 10}, "子项: the group's own persons"},
        {R::Branches, 5, {7, 9, 2, 10}, "分枝: the sub-group's persons and the second copy"},
        {R::Children, 11, {}, "an empty group"},
        {R::Branches, 11, {}, "an empty group"},
        {R::PersonAndBranches, 0, {1, 2, 3, 5, 7, 9, 10}, "我 without the imported group beside it"},
        {R::Branches, 12, {13}, "the imported group"},
        {R::PersonOnly, 99, {}, "no record holds the position"},
        {R::Branches, 99, {}, "no record holds the position"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(build_export_selection(engine, c.rule, c.n), c.expected) << c.what << " at " << c.n;
        // Calling again with the same arguments must give the same list.
        EXPECT_EQ(build_export_selection(engine, c.rule, c.n), c.expected) << "twice: " << c.what;
    }
}

// 甲 appears again below its own child 乙. The selection still holds each number once.
TEST_F(ExportTest, SelectionWithTheItemCopiedBelowItselfTakesItOnce) {
    build({{u"我", -1, 1}, {u"甲", 0, 2}, {u"乙", 1, 3}, {u"甲", 2, 2}});
    EXPECT_EQ(build_export_selection(engine, ExportSelectionRule::PersonAndBranches, 1), QList<int>({2, 3}));
}

// Number 99 has no record and yields no row. Rows follow the selection order, not file order.
// Number 2 is read from its first copy at position 1, not the renamed copy at position 9. 性别 was
// never set, so it reads 未知.
TEST_F(ExportTest, TableFollowsTheSelectionOrderAndSkipsNumbersWithoutRecord) {
    build(kTree);
    set(1, QStringLiteral("姓名"), QStringLiteral("张三"));
    set(9, QStringLiteral("姓名"), QStringLiteral("张三的第二份"));
    set(6, QStringLiteral("姓名"), QStringLiteral("王五"));
    const ExportTable t =
        collect_export_table(engine, {7, 99, 2}, {1, 2}, {QStringLiteral("姓名"), QStringLiteral("性别")});
    EXPECT_EQ(t.titles, QStringList({QStringLiteral("姓名"), QStringLiteral("性别")}));
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_EQ(t.rows[0], QStringList({QStringLiteral("王五"), QStringLiteral("未知")}));
    EXPECT_EQ(t.rows[1], QStringList({QStringLiteral("张三"), QStringLiteral("未知")})); // the first copy in file order
    EXPECT_TRUE(collect_export_table(engine, {}, {1}, {QStringLiteral("姓名")}).rows.isEmpty());
    // The condition that finds a person by number finds its first copy.
    ASSERT_TRUE(engine.go_first());
    // Searches from the first record, so the match found is the first copy in file order.
    ASSERT_TRUE(engine.find(export_person_condition(2)));
    EXPECT_EQ(engine.read(QStringLiteral("姓名")).toString(), QStringLiteral("张三"));
    EXPECT_FALSE(engine.find(export_person_condition(99)));
    // Once the library is closed, building a table gives no rows.
    engine.close_all();
    EXPECT_TRUE(collect_export_table(engine, {2}, {1}, {QStringLiteral("姓名")}).rows.isEmpty());
}

} // namespace
} // namespace nexalia::exchange
