// The keyword search without widgets: keyword groups, scopes, the literal
// match and the run over libraries built from node lists.
#include "search/person_search.h"

#include "library/person_schema.h"
#include "people/tree_store.h"
#include "platform/clock.h"
#include "tests/support/library_builder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

// Lets googletest print QString values in failure messages as quoted UTF-8 text instead of raw
// object bytes.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

using namespace nexalia;
using namespace nexalia::search;
using namespace Qt::StringLiterals;

namespace {

using S = SearchScope;
using Values = std::vector<std::pair<QString, QVariant>>;

dates::DateTime ymd(int y, int m, int d) { return dates::from_ymd(y, m, d); }

// A row's person: position, 项目编号, 项目名称.
SearchHit row_of(int position, int number, const QString &label) {
    // Only position, number and label are set, which are the parts locate_search_hit is given in
    // the tests below.
    SearchHit h;
    h.position = position;
    h.number = number;
    h.label = label;
    return h;
}

class PersonSearch : public ::testing::Test {
protected:
    // Fixing now at 2026-06-15 keeps every age stable. Ages count calendar years, so a birthday of
    // 1990-06-01 gives 36, 1996-12-31 gives 30 and the empty date 1899-12-30 gives 127.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Today: 15 June 2026, in the afternoon.
        clock::set_fixed_now(dates::from_ymd_hms(2026, 6, 15, 14, 0, 0));
    }
    void TearDown() override {
        // Open libraries are closed before the temporary folder holding their files is removed.
        engine.close_all();
        clock::reset_clock();
    }
    // A library of the nodes, then the values written at the given positions.
    void build(const QList<nexalia::testing::LibraryNode> &nodes,
               const std::vector<std::pair<int, Values>> &values = {}) {
        engine.close_all();
        // Each library gets a new file name, such as lib1.edb and then lib2.edb, so one test can
        // build several libraries in turn.
        const QString file = dir.filePath(QStringLiteral("lib%1.edb").arg(++libraries));
        ASSERT_TRUE(nexalia::testing::make_library(engine, file, nodes));
        for (const auto &[position, fields] : values) {
            // Values are written by first moving the engine to the node's position; a failed move
            // or write ends the test at once.
            ASSERT_TRUE(people::go_to_position(engine, position));
            for (const auto &[name, value] : fields)
                ASSERT_TRUE(engine.write(name, value)) << name.toStdString();
        }
    }
    // The group "我" with one person in it, holding the values.
    void one_person(const Values &values) { build({{u"我", 0, -1, 1, 4}, {u"甲", 1, 0, 2, 0}}, {{1, values}}); }
    bool listed(const QString &typed, S scope) {
        const QList<SearchHit> hits = search_library(engine, prepare_keyword(typed), scope);
        // True only for exactly one hit, the person at position 1; the group 我 at position 0 must
        // not be listed as well.
        return hits.size() == 1 && hits[0].position == 1;
    }
    QList<int> positions(const QString &typed, S scope = S::All) {
        QList<int> out;
        for (const SearchHit &h : search_library(engine, prepare_keyword(typed), scope))
            out << h.position;
        return out;
    }

    QTemporaryDir dir;
    db::Engine engine;
    int libraries = 0;
};

// Values of the person in a case; birthday 2000-02-05 (no "1" in its text, age 26) unless given.
struct Case {
    Values values;
    QString keyword;
    S scope;
    bool listed;
};

} // namespace

// Only the ASCII space and the ideographic space U+3000 are removed, wherever they stand. A tab
// and a no-break space stay, and a keyword of spaces alone becomes empty. So "one star" becomes
// onestar before it is classified.
TEST(SearchKeyword, PreparationRemovesOnlyTheTwoSpaces) {
    EXPECT_EQ(prepare_keyword(u" 张\u3000三 "_s), u"张三"_s);
    EXPECT_EQ(prepare_keyword(u"one star"_s), u"onestar"_s);
    EXPECT_EQ(prepare_keyword(u"a\tb\u00a0c"_s), u"a\tb\u00a0c"_s);
    EXPECT_EQ(prepare_keyword(u"\u3000 \u3000"_s), QString());
}

// order numbers the recognised keyword groups, and 0 leaves only the plain text match. Recognition
// is exact: ONESTAR in capitals, 星 alone, 属 alone, 0岁, 岁 without a number and 天秤 are not groups.
// Digits may be full-width, as in ３０岁, and 1.5岁 still counts as an age. A date is a group only
// with a year and only when it is not 1899年12月30日.
TEST(SearchKeyword, GroupsAreRecognisedInTheirOrder) {
    const struct {
        const char16_t *keyword;
        int order;
    } cases[] = {
        {u"1星", 1},
        {u"onestar", 1},
        {u"astar", 1},
        {u"☆", 1},
        {u"ONESTAR", 0},
        {u"OneStar", 0},
        {u"星", 0},
        {u"★★", 2},
        {u"twostar", 2},
        {u"三星级", 3},
        {u"threestars", 3},
        {u"男", 4},
        {u"男性", 4},
        {u"女性", 5},
        {u"已婚", 6},
        {u"未婚", 7},
        {u"政府机关单位人员", 8},
        {u"个体、自由职业", 10},
        {u"打工", 12},
        {u"学生", 14},
        {u"属鼠", 15},
        {u"鼠", 15},
        {u"马", 21},
        {u"属马", 21},
        {u"猪", 26},
        {u"属", 0},
        {u"处女", 27},
        {u"魔羯", 30},
        {u"天枰座", 37},
        {u"天枰", 37},
        {u"天秤座", 0},
        {u"天秤", 0},
        {u"天蝎座", 38},
        {u"30岁", 39},
        {u"1.5岁", 39},
        {u"３０岁", 39},
        {u"0岁", 0},
        {u"岁", 0},
        {u"a岁", 0},
        {u"未知", 40},
        {u"未知性别", 41},
        {u"未知婚姻", 42},
        {u"未知婚否", 42},
        {u"2000-1-1", 43},
        {u"1990年6月1日", 43},
        {u"1899年12月30日", 0},
        {u"12月30日", 0},
        {u"1899", 0},
        {u"农历", 44},
        {u"阴历5月", 44},
        {u"公历1990年1月1日", 45},
        {u"阳历", 45},
        {u"需求方", 46},
        {u"潜在需求方", 47},
        {u"潜在合作方", 55},
        {u"张", 0},
        {u"%", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(classify_keyword(QString::fromUtf16(c.keyword)).order, c.order)
            << QString::fromUtf16(c.keyword).toStdString();
    // Besides its order, a group carries its kind and the text to match. 属 is dropped from 属马, 阴历
    // is dropped from 阴历5月, and 天枰 is matched as 天秤座. date_valid says whether the part after 公历
    // parsed as a date other than the empty date.
    const KeywordGroup horse = classify_keyword(u"属马"_s);
    EXPECT_EQ(horse.kind, KeywordKind::Zodiac);
    EXPECT_EQ(horse.text, u"马"_s);
    EXPECT_EQ(classify_keyword(u"天枰"_s).text, u"天秤座"_s);
    EXPECT_EQ(classify_keyword(u"阴历5月"_s).text, u"5月"_s);
    EXPECT_FALSE(classify_keyword(u"公历1899年12月30日"_s).date_valid);
    EXPECT_FALSE(classify_keyword(u"公历张"_s).date_valid);
    EXPECT_TRUE(classify_keyword(u"公历1990-1-1"_s).date_valid);
}

// Only A–Z and a–z compare without case; full-width letters, the Kelvin sign, ß and accented
// letters must match exactly. Wildcard characters of SQL LIKE, shell globs and regular expressions
// are matched as themselves. An empty keyword is found in any text, even an empty one, and a
// keyword longer than the text is not.
TEST(SearchKeyword, LiteralMatchFoldsOnlyAsciiLetters) {
    const struct {
        const char16_t *text, *keyword;
        bool found;
    } cases[] = {
        {u"tom", u"TOM", true},
        {u"Tom Li", u"tom", true},
        {u"TOM", u"tom", true},
        {u"tom", u"ＴＯＭ", false},
        {u"ＴＯＭ", u"ＴＯＭ", true},
        {u"ｔｏｍ", u"ＴＯＭ", false},
        {u"ＴＯＭ", u"tom", false},
        {u"K", u"\u212a", false},
        {u"\u212a", u"k", false},
        {u"ß", u"SS", false},
        {u"É", u"é", false},
        {u"", u"", true},
        {u"abc", u"", true},
        {u"", u"a", false},
        {u"ab", u"abc", false},
        {u"a%b", u"%", true},
        {u"ab", u"%", false},
        {u"a_b", u"_", true},
        {u"ab", u"_", false},
        {u"abc", u"a.c", false},
        {u"a.c", u"a.c", true},
        {u"abc", u"a*", false},
        {u"abc", u"?", false},
        {u"x[1]", u"[1]", true},
        {u"1", u"[1]", false},
        {u"a\\b", u"\\", true},
        {u"it's", u"'", true},
        {u"abc", u"^a", false},
        {u"abc", u"c$", false},
        {u"(a|b)", u"(a|b)", true},
        {u"a", u"a|b", false},
        // A supplementary character is one character: no match inside its pair.
        {u"\U00020000", u"\U00020000", true},
        {u"x\U00020001y", u"\U00020001", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(contains_keyword(QString::fromUtf16(c.text), QString::fromUtf16(c.keyword)), c.found)
            << QString::fromUtf16(c.text).toStdString() << " / " << QString::fromUtf16(c.keyword).toStdString();
    // Halves of a surrogate pair never match inside one.
    const QString pair = u"\U00020000"_s;
    EXPECT_FALSE(contains_keyword(pair, pair.right(1)));
    EXPECT_FALSE(contains_keyword(pair, pair.left(1)));
}

// Scopes are sets of field numbers, and each listed field is checked in and out of every scope;
// Materials is exactly fields 56 to 59.
TEST(SearchScopes, FieldSetsOfTheSevenScopes) {
    const struct {
        S scope;
        QList<int> in, out;
    } cases[] = {
        {S::All, {1, 2, 3, 6, 37, 56, 63, 76, 96}, {64, 65, 66, 67, 69, 71, 75, 0, 97}},
        {S::General, {1, 20, 36, 48, 55, 60, 63}, {2, 3, 19, 37, 47, 56, 61, 76}},
        {S::Personal, {1, 7, 19, 25, 36, 61, 63}, {2, 3, 20, 24, 37, 60, 62}},
        {S::Occupation, {38, 55, 62}, {1, 37, 56, 63}},
        {S::Materials, {56, 59}, {1, 55, 60}},
        {S::Interpersonal, {77, 88}, {76, 89, 1}},
        {S::Customers, {89, 96}, {88, 1}},
    };
    for (const auto &c : cases) {
        for (int f : c.in)
            EXPECT_TRUE(scope_searches_field(c.scope, f)) << int(c.scope) << " " << f;
        for (int f : c.out)
            EXPECT_FALSE(scope_searches_field(c.scope, f)) << int(c.scope) << " " << f;
    }
    // Fields 64 to 75 belong to no scope at all.
    for (int s = 0; s < kScopeCount; ++s)
        for (int f = 64; f <= 75; ++f)
            EXPECT_FALSE(scope_searches_field(S(s), f)) << s << " " << f;
    // All covers 1–63 and 76–96, which is 63 + 21 fields.
    EXPECT_EQ(scope_fields(S::All).size(), 63 + 21);
    EXPECT_EQ(scope_fields(S::Materials), (QList<int>{56, 57, 58, 59}));
}

// field_search_text gives the text matched for one field of the record under the cursor. A number
// reads as its digits, a date as 年月日 with the time of day dropped, so 13:05 vanishes, and a
// boolean as 真 or 假. Field 1 gives empty text here, and so does field 64, which is outside every
// scope.
TEST_F(PersonSearch, FieldTextsByType) {
    one_person({{u"出生日"_s, dates::from_ymd_hms(1990, 6, 1, 13, 5, 0)},
                {u"显示农历"_s, true},
                {u"性别"_s, 2},
                {u"常规备注"_s, u"备注"_s}});
    db::Database &db = *engine.current();
    ASSERT_TRUE(people::go_to_position(engine, 1));
    EXPECT_EQ(field_search_text(db, 1), QString());
    EXPECT_EQ(field_search_text(db, 2), u"2"_s);
    EXPECT_EQ(field_search_text(db, 3), u"1990年6月1日"_s);
    EXPECT_EQ(field_search_text(db, 4), u"真"_s);
    EXPECT_EQ(field_search_text(db, 5), u"假"_s);
    EXPECT_EQ(field_search_text(db, 60), u"备注"_s);
    EXPECT_EQ(field_search_text(db, 63), u"甲"_s);
    EXPECT_EQ(field_search_text(db, 64), QString());
    ASSERT_TRUE(people::go_to_position(engine, 0));
    // The group at position 0 had no values written, so its birth date reads as the empty date
    // 1899年12月30日.
    EXPECT_EQ(field_search_text(db, 3), u"1899年12月30日"_s);
    // lunar_birthday_text gives the lunar date text of a birthday: 2000-02-05 is lunar 2000年1月1日,
    // and either form of no date gives empty text.
    EXPECT_EQ(lunar_birthday_text(ymd(2000, 2, 5)), u"2000年1月1日"_s);
    EXPECT_EQ(lunar_birthday_text(dates::kEmptyDate), QString());
    EXPECT_EQ(lunar_birthday_text(dates::no_date()), QString());
}

// Each case: one person with these values (over a blank record), a keyword, a scope, listed or not.
TEST_F(PersonSearch, SpecialGroupsWithTheirScopesThenTheGenericMatch) {
    const QString star = u"星级"_s, gender = u"性别"_s, marriage = u"婚姻"_s, job = u"职业类型"_s, birth = u"出生日"_s,
                  note = u"常规备注"_s, work = u"职业"_s, categories = u"客户类别"_s, english = u"英文名"_s,
                  level = u"职权级别"_s;
    // 2000-02-05 and 2001-01-24 are both lunar 1月1日 and match 农历1月1日, while 2000-02-06 is one day
    // later and does not.
    const QVariant known = ymd(2000, 2, 5); // lunar 2000年1月1日, a dragon, 水瓶座, aged 26
    const QVariant horse = ymd(1990, 6, 1); // 双子座, aged 36
    // The same day with a time of day, as an import may store it.
    const QVariant horse_at_ten = dates::from_ymd_hms(1990, 6, 1, 10, 30, 0);
    // three stars loses its space and becomes threestars, group 3. Star -1 is not 1星, but its text
    // -1 contains 1. Ages count calendar years, so 1996-12-31 and 1996-01-01 are both 30 while
    // 1997-01-01 is 29. A time of day on the birthday is ignored, so 1990-06-01 10:30 is found by
    // 1990-6-1. The empty date has no animal and no lunar text, yet it is 魔羯座 and aged 127. The
    // birthday text needs four bytes: 199 fails while 1990 matches.
    const std::vector<Case> cases = {
        // Stars: on under 搜索全部, 一般信息, 人际处理.
        {{{star, 1}}, u"1星"_s, S::All, true},
        {{{star, 1}}, u"1星"_s, S::General, true},
        {{{star, 1}}, u"1星"_s, S::Interpersonal, true},
        {{{star, 1}}, u"1星"_s, S::Personal, false},
        {{{star, -1}}, u"1星"_s, S::All, false},
        {{{star, -2}}, u"★★"_s, S::All, false},
        {{{star, 2}}, u"★★"_s, S::All, true},
        {{{star, 3}}, u"three stars"_s, S::All, true},
        {{{star, 1}}, u"one star"_s, S::All, true},
        {{{star, 1}}, u"ONE STAR"_s, S::All, false},
        {{{star, 1}}, u"星"_s, S::All, false},
        {{{star, 0}, {note, u"三星手机"_s}}, u"星"_s, S::General, true},
        {{{star, 0}, {level, u"三星"_s}}, u"三星"_s, S::Interpersonal, true},
        // Gender: 搜索全部, 一般信息, 个人信息; elsewhere only the fields.
        {{{gender, 1}}, u"男"_s, S::All, true},
        {{{gender, 1}}, u"男"_s, S::General, true},
        {{{gender, 1}}, u"男性"_s, S::Personal, true},
        {{{gender, 1}}, u"男"_s, S::Occupation, false},
        {{{gender, 2}, {work, u"男装设计"_s}}, u"男"_s, S::Occupation, true},
        {{{gender, 2}, {note, u"男装设计"_s}}, u"男"_s, S::Occupation, false},
        {{{gender, 2}}, u"男"_s, S::All, false},
        {{{gender, 2}}, u"女"_s, S::Customers, false},
        {{{gender, 2}}, u"女性"_s, S::All, true},
        // Marriage: 搜索全部, 一般信息.
        {{{marriage, 2}}, u"已婚"_s, S::General, true},
        {{{marriage, 2}}, u"已婚"_s, S::Personal, false},
        {{{marriage, 1}}, u"未婚"_s, S::All, true},
        {{{marriage, 2}}, u"未婚"_s, S::All, false},
        // Occupation type: 搜索全部, 职业信息.
        {{{job, 5}}, u"打工"_s, S::Occupation, true},
        {{{job, 5}}, u"打工者"_s, S::General, false},
        {{{job, 7}}, u"学生"_s, S::All, true},
        {{{job, 1}}, u"政府机关单位人员"_s, S::All, true},
        {{{job, 2}}, u"政府机关单位人员"_s, S::All, false},
        // Zodiac: 搜索全部, 个人信息; an unknown birthday has no animal.
        {{{birth, horse}}, u"属马"_s, S::All, true},
        {{{birth, horse}}, u"马"_s, S::Personal, true},
        {{{birth, horse}}, u"马"_s, S::General, false},
        {{{birth, known}}, u"马"_s, S::All, false},
        {{{birth, known}}, u"龙"_s, S::All, true},
        {{{birth, dates::kEmptyDate}}, u"猪"_s, S::All, false},
        {{{birth, dates::no_date()}}, u"属猪"_s, S::All, false},
        // Constellation: the empty date is 魔羯座; 天枰 asks for 天秤座.
        {{{birth, dates::kEmptyDate}}, u"魔羯"_s, S::All, true},
        {{{birth, dates::kEmptyDate}}, u"魔羯座"_s, S::Personal, true},
        {{{birth, dates::kEmptyDate}}, u"魔羯座"_s, S::General, false},
        {{{birth, ymd(1990, 10, 1)}}, u"天枰座"_s, S::All, true},
        {{{birth, ymd(1990, 10, 1)}}, u"天枰"_s, S::Personal, true},
        {{{birth, ymd(1990, 10, 1)}}, u"天秤座"_s, S::All, false},
        {{{birth, known}, {note, u"天秤座"_s}}, u"天秤座"_s, S::General, true},
        {{{birth, horse}}, u"双子"_s, S::All, true},
        // Age in calendar years: 搜索全部, 一般信息.
        {{{birth, ymd(1996, 12, 31)}}, u"30岁"_s, S::All, true},
        {{{birth, ymd(1996, 1, 1)}}, u"30 岁"_s, S::General, true},
        {{{birth, ymd(1996, 12, 31)}}, u"30岁"_s, S::Personal, false},
        {{{birth, ymd(1997, 1, 1)}}, u"30岁"_s, S::All, false},
        {{{birth, dates::kEmptyDate}}, u"127岁"_s, S::General, true},
        {{{birth, ymd(2026, 1, 1)}}, u"0岁"_s, S::All, false},
        // "未知": gender (搜索全部, 一般信息, 个人信息), marriage and birthday (搜索全部, 一般信息), fields.
        {{{gender, 1}, {marriage, 1}, {birth, known}}, u"未知"_s, S::All, false},
        {{{gender, 0}, {marriage, 1}, {birth, known}}, u"未知"_s, S::Personal, true},
        {{{gender, 1}, {marriage, 0}, {birth, known}}, u"未知"_s, S::Personal, false},
        {{{gender, 1}, {marriage, 0}, {birth, known}}, u"未知"_s, S::General, true},
        {{{gender, 1}, {marriage, 1}, {birth, dates::kEmptyDate}}, u"未知"_s, S::All, true},
        {{{gender, 1}, {marriage, 1}, {birth, dates::kEmptyDate}}, u"未知"_s, S::Personal, false},
        {{{gender, 1}, {marriage, 1}, {birth, dates::no_date()}}, u"未知"_s, S::General, true},
        {{{gender, 1}, {marriage, 1}, {birth, known}, {note, u"来历未知"_s}}, u"未知"_s, S::General, true},
        {{{gender, 1}, {marriage, 1}, {birth, known}, {note, u"来历未知"_s}}, u"未知"_s, S::Occupation, false},
        {{{gender, 0}}, u"未知性别"_s, S::Personal, true},
        {{{gender, 1}}, u"未知性别"_s, S::All, false},
        {{{marriage, 0}}, u"未知婚姻"_s, S::Personal, false},
        {{{marriage, 0}}, u"未知婚否"_s, S::General, true},
        // A date: 搜索全部, 个人信息.
        {{{birth, horse}}, u"1990-6-1"_s, S::All, true},
        {{{birth, horse}}, u"1990年6月1日"_s, S::Personal, true},
        {{{birth, horse}}, u"1990-6-1"_s, S::General, false},
        {{{birth, horse}}, u"1990-6-2"_s, S::All, false},
        // A birth date with a time: the day decides.
        {{{birth, horse_at_ten}}, u"1990-6-1"_s, S::All, true},
        {{{birth, horse_at_ten}}, u"1990年6月1日"_s, S::Personal, true},
        {{{birth, horse}}, u"1990年6月1日10时30分"_s, S::Personal, true},
        {{{birth, horse_at_ten}}, u"1990-6-2"_s, S::All, false},
        {{{birth, horse_at_ten}}, u"公历1990年6月1日"_s, S::Personal, true},
        {{{birth, horse_at_ten}}, u"阳历1990-6-1"_s, S::All, true},
        {{{birth, horse_at_ten}}, u"阳历1990-6-1"_s, S::General, false},
        {{{birth, horse_at_ten}}, u"农历1990年5月9日"_s, S::Personal, true},
        {{{birth, dates::from_ymd_hms(1899, 12, 30, 10, 0, 0)}}, u"公历1899年12月30日10时"_s, S::Personal, false},
        // "1899年12月30日" is text: found in the birthday field under 搜索全部 only.
        {{{birth, dates::kEmptyDate}}, u"1899年12月30日"_s, S::All, true},
        {{{birth, dates::kEmptyDate}}, u"1899年12月30日"_s, S::Personal, false},
        // Gregorian: the empty date is refused.
        {{{birth, dates::kEmptyDate}}, u"公历1899年12月30日"_s, S::All, false},
        {{{birth, dates::kEmptyDate}}, u"公历1899年12月30日"_s, S::Personal, false},
        {{{birth, horse}}, u"公历1990年6月1日"_s, S::Personal, true},
        {{{birth, horse}}, u"阳历1990-6-1"_s, S::All, true},
        {{{birth, horse}}, u"阳历1990-6-1"_s, S::General, false},
        // Lunar: the rest inside the lunar text; "农历" alone lists everyone.
        {{{birth, known}}, u"农历"_s, S::All, true},
        {{{birth, dates::kEmptyDate}}, u"农历"_s, S::Personal, true},
        {{{birth, known}}, u"阴历"_s, S::General, false},
        {{{birth, known}}, u"农历1月1日"_s, S::All, true},
        {{{birth, ymd(2001, 1, 24)}}, u"农历1月1日"_s, S::Personal, true},
        {{{birth, ymd(2000, 2, 6)}}, u"农历1月1日"_s, S::All, false},
        {{{birth, dates::kEmptyDate}}, u"农历1月1日"_s, S::All, false},
        {{{birth, known}}, u"农历2000"_s, S::All, true},
        // Customer categories: 搜索全部, 客户处理.
        {{{categories, u"03"_s}}, u"需求方"_s, S::All, true},
        {{{categories, u"03"_s}}, u"需求方"_s, S::Customers, true},
        {{{categories, u"03"_s}}, u"潜在经销方"_s, S::Customers, true},
        {{{categories, u"03"_s}}, u"需求方"_s, S::General, false},
        {{{categories, u"1"_s}}, u"需求方"_s, S::All, false},
        // Full-width digits and blanks, as the customer page reads them.
        {{{categories, u"９"_s}}, u"潜在合作方"_s, S::Customers, true},
        {{{categories, u"０　３"_s}}, u"潜在经销方"_s, S::All, true},
        {{{categories, u"０３"_s}}, u"需求方"_s, S::Customers, true},
        {{{categories, u"０３"_s}}, u"合作方"_s, S::Customers, false},
        // The default group's birthday text: 搜索全部, 个人信息, 人际处理, 客户处理; 4 bytes or more.
        {{{birth, horse}}, u"1990年6"_s, S::Personal, true},
        {{{birth, horse}}, u"1990年6"_s, S::Customers, true},
        {{{birth, horse}}, u"1990年6"_s, S::General, false},
        {{{birth, horse}}, u"199"_s, S::Personal, false},
        {{{birth, horse}}, u"1990"_s, S::Interpersonal, true},
        {{{birth, horse}}, u"6月1日"_s, S::Personal, true},
        {{{birth, dates::kEmptyDate}}, u"12月30日"_s, S::Personal, false},
        {{{birth, dates::kEmptyDate}}, u"1899"_s, S::Personal, false},
        // The age text: 搜索全部, 一般信息, 人际处理, 客户处理.
        {{{birth, dates::kEmptyDate}}, u"127"_s, S::General, true},
        {{{birth, dates::kEmptyDate}}, u"12"_s, S::Customers, true},
        {{{birth, horse}}, u"36"_s, S::General, true},
        {{{birth, horse}}, u"36"_s, S::Occupation, false},
        {{{birth, horse}}, u"36"_s, S::Personal, false},
        // "1" under 搜索全部: numbers, dates, ages and texts.
        {{{birth, known}}, u"1"_s, S::All, false},
        {{{birth, known}, {gender, 1}}, u"1"_s, S::All, true},
        {{{birth, known}, {marriage, 1}}, u"1"_s, S::All, true},
        {{{birth, known}, {job, 1}}, u"1"_s, S::All, true},
        {{{birth, ymd(2001, 2, 5)}}, u"1"_s, S::All, true},
        {{{birth, ymd(2009, 3, 3)}}, u"1"_s, S::All, true}, // aged 17
        {{{birth, known}, {english, u"a1"_s}}, u"1"_s, S::All, true},
        {{{birth, known}, {star, -1}}, u"1"_s, S::All, true},
        {{{birth, known}, {gender, 1}}, u"1"_s, S::Personal, false},
        // Case: only ASCII letters fold.
        {{{english, u"tom"_s}}, u"TOM"_s, S::Personal, true},
        {{{english, u"ToM"_s}}, u"tom"_s, S::Personal, true},
        {{{english, u"tom"_s}}, u"ＴＯＭ"_s, S::Personal, false},
        {{{english, u"ＴＯＭ"_s}}, u"ＴＯＭ"_s, S::Personal, true},
        {{{english, u"ｔｏｍ"_s}}, u"ＴＯＭ"_s, S::Personal, false},
        // Scopes of the generic match.
        {{{english, u"XYZ"_s}}, u"XYZ"_s, S::General, false},
        {{{work, u"XYZ"_s}}, u"XYZ"_s, S::Occupation, true},
        {{{u"姓名"_s, u"XYZ"_s}}, u"XYZ"_s, S::Occupation, false},
        {{{u"姓名"_s, u"XYZ"_s}}, u"XYZ"_s, S::Materials, false},
        {{{u"图片资料"_s, u"XYZ.jpg"_s}}, u"xyz"_s, S::Materials, true},
        {{{u"已结订单"_s, u"XYZ"_s}}, u"XYZ"_s, S::Customers, true},
        {{{u"事件历史"_s, u"XYZ"_s}}, u"XYZ"_s, S::Interpersonal, true},
        {{{u"复制索引"_s, u"XYZ"_s}}, u"XYZ"_s, S::All, false},
    };
    // Each case builds a fresh library with one person. A case without a birthday gets 2000-02-05,
    // so the empty date, which is 魔羯座, aged 127 and shown as 1899年12月30日, enters only the cases
    // that ask for it.
    for (const Case &c : cases) {
        Values values = c.values;
        const bool has_birth =
            std::any_of(values.begin(), values.end(), [&](const auto &v) { return v.first == birth; });
        if (!has_birth)
            values.emplace_back(birth, known);
        one_person(values);
        // The message names the keyword and the scope, since the same keyword recurs under several
        // scopes.
        EXPECT_EQ(listed(c.keyword, c.scope), c.listed) << c.keyword.toStdString() << " scope " << int(c.scope);
    }
}

// For each character, position 1 holds a, the character and b, position 2 holds ab, and position 3
// holds a"b. Only position 1 is found, both for the character alone and for it after a. The
// character followed by an apostrophe finds nothing, so neither acts as pattern syntax.
TEST_F(PersonSearch, SpecialCharactersMatchOnlyThemselves) {
    for (const char16_t *c : {u"%", u"_", u"*", u"?", u"[", u"\\", u".", u"'", u"^", u"$", u"(", u"|"}) {
        const QString ch = QString::fromUtf16(c);
        build({{u"我", 0, -1, 1, 4}, {u"有", 1, 0, 2, 0}, {u"无", 2, 0, 3, 0}, {u"近", 3, 0, 4, 0}},
              {{1, {{u"常规备注"_s, u"a"_s + ch + u"b"_s}, {u"出生日"_s, ymd(2000, 2, 5)}}},
               {2, {{u"常规备注"_s, u"ab"_s}, {u"出生日"_s, ymd(2000, 2, 5)}}},
               {3, {{u"常规备注"_s, u"a\"b"_s}, {u"出生日"_s, ymd(2000, 2, 5)}}}});
        EXPECT_EQ(positions(ch, S::General), QList<int>{1}) << ch.toStdString();
        EXPECT_EQ(positions(u"a"_s + ch, S::General), QList<int>{1}) << ch.toStdString();
        EXPECT_EQ(positions(ch + u"'"_s, S::General), QList<int>{}) << ch.toStdString();
    }
}

TEST_F(PersonSearch, RunListsPersonsInTreeOrderOnceWithTheirPaths) {
    // File order differs from tree order; a group named by the keyword is never listed.
    build({{u"我", 0, -1, 1, 0},
           {u"张三", 3, 2, 4, 0},
           {u"张家", 2, 0, 3, 6},
           {u"亲人", 1, 0, 2, 4},
           {u"张四", 4, 0, 5, 2},
           {u"张三", 5, 1, 4, 0},
           {u"张空", 7, 0, 6, 4}},
          {{3, {{u"姓名"_s, u"张三"_s}, {u"性别"_s, 1}}}, {4, {{u"姓名"_s, u"张四"_s}, {u"性别"_s, 2}}}});
    // Nodes give a name, a position, a parent position, a number and a type value; the nodes of
    // type 6 and 4 are not listed although their names contain 张. Hits come in position order 3,
    // 4, 5. Position 5 had no values written, so its name is empty and its gender 0, while its
    // label still comes from the node.
    const QList<SearchHit> hits = search_library(engine, u"张"_s, S::All);
    ASSERT_EQ(hits.size(), 3);
    // The path joins node names from the root down with backslashes by following parent positions:
    // 3 to 2 to 0 gives 我\张家\张三.
    EXPECT_EQ(hits[0], (SearchHit{3, 4, u"张三"_s, u"张三"_s, 1, u"我\\张家\\张三"_s}));
    EXPECT_EQ(hits[1], (SearchHit{4, 5, u"张四"_s, u"张四"_s, 2, u"我\\张四"_s}));
    EXPECT_EQ(hits[2], (SearchHit{5, 4, u"张三"_s, QString(), 0, u"我\\亲人\\张三"_s}));
    // After the run, the engine's current database is the library again.
    EXPECT_EQ(engine.current(), engine.database(library::kLibraryAlias));

    // A person whose name, birthday text and age text all match has one row.
    build({{u"我", 0, -1, 1, 4}, {u"2026", 1, 0, 2, 0}}, {{1, {{u"出生日"_s, ymd(2026, 1, 1)}, {u"姓名"_s, u"0"_s}}}});
    // The name 0 and the age 0 both match 0, and the label and birthday both match 2026, yet
    // position 1 is listed only once.
    EXPECT_EQ(positions(u"0"_s), QList<int>{1});
    EXPECT_EQ(positions(u"2026"_s), QList<int>{1});
    // Only groups: nothing.
    build({{u"我", 0, -1, 1, 4}, {u"组", 1, 0, 2, 6}});
    // A library of groups alone gives no hits, even when a group name matches.
    EXPECT_EQ(positions(u"组"_s), QList<int>{});
    // Two records at one position: the first person record is the one tested.
    build({{u"我", 0, -1, 1, 4}, {u"组", 1, 0, 2, 4}, {u"人甲", 1, 0, 3, 0}, {u"人乙", 1, 0, 4, 0}});
    // Position 1 holds the group 组 and the persons 人甲 and 人乙. Only 人甲 is listed, although 人乙
    // matches too.
    const QList<SearchHit> doubled = search_library(engine, u"人"_s, S::All);
    ASSERT_EQ(doubled.size(), 1);
    EXPECT_EQ(doubled[0].label, u"人甲"_s);
    EXPECT_EQ(doubled[0].path, u"我\\组"_s); // the path follows the position's first record
    // A parent link that loops ends after as many steps as there are records.
    build({{u"甲", 0, 1, 1, 0}, {u"乙", 1, 0, 2, 0}});
    // 甲's parent is 乙 and 乙's parent is 甲. With two records the walk stops after two steps, giving
    // 乙\甲.
    const QList<SearchHit> looped = search_library(engine, u"甲"_s, S::All);
    ASSERT_EQ(looped.size(), 1);
    EXPECT_EQ(looped[0].path, u"乙\\甲"_s);
}

TEST_F(PersonSearch, NoLibraryNoHits) {
    // With no library open, the search returns nothing and locate_search_hit returns -1.
    EXPECT_TRUE(search_library(engine, u"张"_s, S::All).isEmpty());
    EXPECT_EQ(locate_search_hit(engine, row_of(1, 2, u"甲"_s)), -1);
}

// locate_search_hit returns the position of a person with the hit's number and label. It uses the
// hit's own position when that position still holds such a person, and otherwise the first such
// person in the library. If position 2 is now a group, the copy at 1 is found, and 乙, moved from
// 0, is found at 4. A changed label or number, or a group, gives -1.
TEST_F(PersonSearch, HitsAreFoundAgainByNumberAndLabel) {
    build({{u"我", 0, -1, 1, 4}, {u"甲", 1, 0, 2, 0}, {u"组", 2, 0, 3, 4}, {u"甲", 3, 2, 2, 0}, {u"乙", 4, 0, 4, 2}});
    const struct {
        SearchHit hit;
        int found;
    } cases[] = {
        {row_of(1, 2, u"甲"_s), 1},  // at its place
        {row_of(3, 2, u"甲"_s), 3},  // the copy at its place
        {row_of(2, 2, u"甲"_s), 1},  // a group stands there now: the first copy
        {row_of(0, 4, u"乙"_s), 4},  // moved
        {row_of(4, 4, u"丙"_s), -1}, // renamed
        {row_of(4, 9, u"乙"_s), -1}, // another number
        {row_of(2, 3, u"组"_s), -1}, // groups are no persons
    };
    for (const auto &c : cases)
        EXPECT_EQ(locate_search_hit(engine, c.hit), c.found) << c.hit.position << " " << c.hit.label.toStdString();
}
