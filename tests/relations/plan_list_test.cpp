/*
 * Checks the plan-list text format and the helpers built on it. A stored list is a run of entries
 * each closed by ◎, with fields separated by ■ in the order date, content, strategy, advance days,
 * delay days, completion. parse_plan_list turns the text into PlanEntry values and
 * serialize_plan_list writes them back. The content field nests its own ★-separated format, read
 * by read_plan_content and built by make_plan_content. Further tests cover status texts, the
 * conversion of old status words, and the two date sorts that carry a 1-based selection along.
 */
#include "relations/plan_list.h"

#include <gtest/gtest.h>

using namespace nexalia::relations;

namespace {

// Only date and content are set, which is enough for the sort tests; they tell entries apart by
// content.
PlanEntry dated(const QString &date, const QString &content) {
    PlanEntry e;
    e.plan_date = date;
    e.plan_content = content;
    return e;
}

QStringList contents(const PlanList &list) {
    QStringList out;
    for (const PlanEntry &e : list)
        out << e.plan_content;
    return out;
}

} // namespace

// The person name and item number are not part of the stored text, so parsing leaves them at their
// defaults; the empty strategy field stays an empty string.
TEST(PlanListText, ParsesTheStoredExample) {
    PlanList list;
    parse_plan_list(QStringLiteral("2006年5月1日■拜访★生日★□★■■3■1■0■◎"), list);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].plan_date, QStringLiteral("2006年5月1日"));
    EXPECT_EQ(list[0].plan_content, QStringLiteral("拜访★生日★□★"));
    EXPECT_EQ(list[0].plan_strategy, QString());
    EXPECT_EQ(list[0].advance_days, QStringLiteral("3"));
    EXPECT_EQ(list[0].delay_days, QStringLiteral("1"));
    EXPECT_EQ(list[0].completion, QStringLiteral("0"));
    EXPECT_TRUE(list[0].person_name.isEmpty());
    EXPECT_EQ(list[0].person_item_number, 0);
}

TEST(PlanListText, FieldCountsAndDamagedTexts) {
    struct Case {
        QString text;
        int entries;
        QString first_completion, last_delay;
    };
    // A missing completion field is filled with 0 while a missing delay stays empty. Fields past
    // the sixth do not shift completion. Text after the last ◎ still forms an entry, so a missing
    // final terminator loses nothing. An entry of all-empty fields counts when its separators are
    // present, but an empty span between two ◎ is skipped.
    const Case cases[] = {
        {QString(), 0, {}, {}},
        {QStringLiteral("a■b■c■d■e■◎"), 1, QStringLiteral("0"), QStringLiteral("e")},
        {QStringLiteral("a■b■c■d■e■f■◎"), 1, QStringLiteral("f"), QStringLiteral("e")},
        {QStringLiteral("a■b■c■d■e■f■g■h■◎"), 1, QStringLiteral("f"), QStringLiteral("e")},
        {QStringLiteral("a■b■c■d■e■f■◎x■b■c■d■y■2■"), 2, QStringLiteral("f"), QStringLiteral("y")},
        {QStringLiteral("a■b■c■d■e■1■◎■■■■■■◎"), 2, QStringLiteral("1"), QString()},
        // Damaged texts: empty entries are skipped, short ones filled.
        {QStringLiteral("◎◎"), 0, {}, {}},
        {QStringLiteral("2006年5月1日■拜访◎"), 1, QStringLiteral("0"), QString()},
    };
    for (const Case &c : cases) {
        PlanList list;
        parse_plan_list(c.text, list);
        ASSERT_EQ(list.size(), c.entries) << c.text.toStdString();
        if (c.entries == 0)
            continue;
        EXPECT_EQ(list.first().completion, c.first_completion) << c.text.toStdString();
        EXPECT_EQ(list.last().delay_days, c.last_delay) << c.text.toStdString();
    }
}

// Serializing a parsed list reproduces the input exactly, including empty strategy fields, an
// entry of all-empty fields and a completion of -1, so every field must survive as text.
TEST(PlanListText, RoundTripIsByteForByte) {
    const QString texts[] = {
        QString(),
        QStringLiteral("2006年5月1日■拜访★生日★□★■■3■1■0■◎"),
        QStringLiteral("2012年5月3日■c★s★★■策略■1■0■-1■◎2012年5月1日■旧内容■■■■■◎"),
    };
    for (const QString &text : texts) {
        PlanList list;
        parse_plan_list(text, list);
        EXPECT_EQ(serialize_plan_list(list), text);
    }
}

// After the round trip, ★ typed into the content, ■ into the subject and ◎ into the strategy come
// back as ☆, □ and ○. As a result, both copies survive as separate entries with their fields
// intact.
TEST(PlanListText, SeparatorsTypedIntoFieldsDoNotBreakTheList) {
    PlanEntry e =
        dated(QStringLiteral("2006年5月1日"), make_plan_content(QStringLiteral("a★b"), QStringLiteral("s■"), false));
    e.plan_strategy = QStringLiteral("x◎y");
    e.completion = QStringLiteral("0");
    PlanList back;
    parse_plan_list(serialize_plan_list({e, e}), back);
    ASSERT_EQ(back.size(), 2);
    const PlanContent c = read_plan_content(back[1].plan_content);
    EXPECT_EQ(c.content, QStringLiteral("a☆b"));
    EXPECT_EQ(c.subject, QStringLiteral("s□"));
    EXPECT_FALSE(c.anniversary);
    EXPECT_EQ(back[1].plan_strategy, QStringLiteral("x○y"));
}

// A subject exists only when the content holds a ★; without one, even a □ stays plain content. The
// anniversary flag is the □ between the second and third ★, so a □ inside the content part does
// not set it. A lone ★ gives empty content and subject.
TEST(PlanContent, Reading) {
    struct Case {
        QString text;
        bool has_subject;
        QString content, subject;
        bool anniversary;
    };
    const Case cases[] = {
        {QStringLiteral("拜访"), false, QStringLiteral("拜访"), {}, false},
        {QStringLiteral("拜访□"), false, QStringLiteral("拜访□"), {}, false},
        {QStringLiteral("拜访★生日★□★"), true, QStringLiteral("拜访"), QStringLiteral("生日"), true},
        {QStringLiteral("拜访★生日★★"), true, QStringLiteral("拜访"), QStringLiteral("生日"), false},
        {QStringLiteral("送□★生日★★"), true, QStringLiteral("送□"), QStringLiteral("生日"), false},
        {QStringLiteral("★"), true, QString(), QString(), false},
    };
    for (const Case &c : cases) {
        const PlanContent r = read_plan_content(c.text);
        EXPECT_EQ(r.has_subject, c.has_subject) << c.text.toStdString();
        EXPECT_EQ(r.content, c.content) << c.text.toStdString();
        EXPECT_EQ(r.subject, c.subject) << c.text.toStdString();
        EXPECT_EQ(r.anniversary, c.anniversary) << c.text.toStdString();
    }
    EXPECT_EQ(make_plan_content(QStringLiteral("拜访"), QStringLiteral("生日"), true), QStringLiteral("拜访★生日★□★"));
    EXPECT_EQ(make_plan_content(QStringLiteral("c"), QStringLiteral("s"), false), QStringLiteral("c★s★★"));
}

// Both -1 and 0 read as 待执行; an unknown code and an empty code give empty text. Old status words
// sit in advance_days: convert_status_word moves their code into completion and resets
// advance_days to 0, while a numeric advance_days is left as it is and the call returns false.
TEST(PlanStatus, TextsAndOldStatusWords) {
    const std::pair<QString, QString> texts[] = {{QStringLiteral("-1"), QStringLiteral("待执行")},
                                                 {QStringLiteral("0"), QStringLiteral("待执行")},
                                                 {QStringLiteral("1"), QStringLiteral("已完成")},
                                                 {QStringLiteral("2"), QStringLiteral("已取消")},
                                                 {QStringLiteral("3"), QStringLiteral("已失败")},
                                                 {QStringLiteral("4"), QString()},
                                                 {QString(), QString()}};
    for (const auto &[completion, text] : texts)
        EXPECT_EQ(plan_status_text(completion), text) << completion.toStdString();

    const std::pair<QString, QString> words[] = {{QStringLiteral("已完成"), QStringLiteral("1")},
                                                 {QStringLiteral("已成功"), QStringLiteral("1")},
                                                 {QStringLiteral("已取消"), QStringLiteral("2")},
                                                 {QStringLiteral("已放弃"), QStringLiteral("2")},
                                                 {QStringLiteral("已失败"), QStringLiteral("3")}};
    for (const auto &[word, completion] : words) {
        PlanEntry e;
        e.advance_days = word;
        e.completion = QStringLiteral("0");
        EXPECT_TRUE(convert_status_word(e));
        EXPECT_EQ(e.completion, completion);
        EXPECT_EQ(e.advance_days, QStringLiteral("0"));
    }
    PlanEntry e;
    e.advance_days = QStringLiteral("3");
    e.completion = QStringLiteral("0");
    EXPECT_FALSE(convert_status_word(e));
    EXPECT_EQ(e.advance_days, QStringLiteral("3"));
}

// Selections are 1-based with 0 for none, and each sort returns the position where the selected
// entry landed. The newest-first sort puts c before a although a comes first in the source, while
// the earliest-first sort keeps source order among equal dates; the expected lists pin both orders
// exactly.
TEST(PlanSort, ExchangeOrderAndSelectionFollowsItsEntry) {
    const QString d1 = QStringLiteral("2006年5月1日"), d2 = QStringLiteral("2007年1月2日");
    const PlanList source = {dated(d1, "a"), dated(d2, "b"), dated(d1, "c"), dated(d2, "d")};
    for (int selected = 0; selected <= 4; ++selected) {
        PlanList latest;
        const int s = sort_plan_entries_by_date(source, latest, selected);
        EXPECT_EQ(contents(latest), QStringList({"b", "d", "c", "a"}));
        if (selected == 0)
            EXPECT_EQ(s, 0);
        else
            EXPECT_EQ(latest[s - 1].plan_content, source[selected - 1].plan_content);

        PlanList earliest;
        const int r = sort_reminders_by_date(source, earliest, selected);
        EXPECT_EQ(contents(earliest), QStringList({"a", "c", "b", "d"}));
        if (selected != 0) {
            EXPECT_EQ(earliest[r - 1].plan_content, source[selected - 1].plan_content);
        }
    }
    // The plan pages sort a list into itself.
    PlanList in_place = source;
    // Output and input are the same list here; the selected third entry, c, still ends up third.
    const int s = sort_plan_entries_by_date(in_place, in_place, 3);
    EXPECT_EQ(contents(in_place), QStringList({"b", "d", "c", "a"}));
    EXPECT_EQ(s, 3);
}

// A date that cannot be read sorts as older than any valid date: last when newest first, first
// when earliest first. A one-entry list keeps its selection at 1, and an empty list returns 0.
TEST(PlanSort, UnconvertibleDatesAndSmallLists) {
    const PlanList source = {dated(QStringLiteral("无日期"), "x"), dated(QStringLiteral("1990年1月1日"), "y")};
    PlanList latest, earliest;
    EXPECT_EQ(sort_plan_entries_by_date(source, latest, 1), 2);
    EXPECT_EQ(contents(latest), QStringList({"y", "x"}));
    sort_reminders_by_date(source, earliest, 0);
    EXPECT_EQ(contents(earliest), QStringList({"x", "y"}));

    PlanList one = {dated(QStringLiteral("2006年5月1日"), "a")};
    EXPECT_EQ(sort_plan_entries_by_date(one, one, 1), 1);
    PlanList empty;
    EXPECT_EQ(sort_plan_entries_by_date(empty, empty, 0), 0);
}
