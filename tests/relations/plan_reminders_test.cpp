/*
 * Tests the plan reminder rules against a clock pinned to a chosen day. reminder_kind classifies
 * one plan entry, and has_due_plan answers 0 or 1 for a list. The two build functions turn the
 * serialized plan lists of holder records into reminder rows, and the subject and detail functions
 * give the row texts. Each test fixes today first, and TearDown restores the real clock so no
 * fixed day reaches later tests.
 */
#include "relations/plan_reminders.h"

#include "platform/clock.h"
#include "platform/dates.h"

#include <gtest/gtest.h>

using namespace nexalia;
using namespace nexalia::relations;

namespace {

class PlanReminders : public ::testing::Test {
protected:
    void TearDown() override { clock::reset_clock(); }
    // The time is always 9:30, so the cases differ only in the date.
    static void set_today(int y, int m, int d) { clock::set_fixed_now(dates::from_ymd_hms(y, m, d, 9, 30, 0)); }
};

// Advance and delay stay strings, as stored, so the cases reach the parsing of empty, negative and
// full-width values such as ３天.
PlanEntry plan(const QString &date, const QString &advance, const QString &delay,
               const QString &content = QStringLiteral("内容★主题★★"),
               const QString &completion = QStringLiteral("0")) {
    PlanEntry e;
    e.plan_date = date;
    e.plan_content = content;
    e.advance_days = advance;
    e.delay_days = delay;
    e.completion = completion;
    return e;
}

// A □ as the third ★-separated part marks an anniversary; the cases below show that a □ anywhere
// else does not.
const QString kAnniversary = QStringLiteral("纪念★★□★");

} // namespace

TEST_F(PlanReminders, DueRuleBoundaries) {
    struct Case {
        int y, m, d; // today
        PlanEntry entry;
        QString kind;
    };
    // On 2012-05-02 a plan on 5 May is three days ahead, so advance 3 gives 提前提醒 while advance 2
    // or none gives nothing. A plan on 30 April is two days late, so delay 2 gives 延误提醒 and delay
    // 1 gives nothing. Anniversaries move into today's year: 1990-05-01 with advance 3 is due from
    // 2012-04-28, and 29 February is met on 28 February 2013.
    const Case cases[] = {
        {2012, 5, 2, plan(QStringLiteral("2012年5月2日"), QStringLiteral("-1"), QString()), QStringLiteral("今日任务")},
        {2012, 5, 2, plan(QStringLiteral("2012年5月5日"), QStringLiteral("3"), QString()), QStringLiteral("提前提醒")},
        {2012, 5, 2, plan(QStringLiteral("2012年5月5日"), QStringLiteral("2"), QString()), QString()},
        {2012, 5, 2, plan(QStringLiteral("2012年5月5日"), QString(), QString()), QString()},
        {2012, 5, 2, plan(QStringLiteral("2012年5月5日"), QStringLiteral("３天"), QString()),
         QStringLiteral("提前提醒")},
        {2012, 5, 2, plan(QStringLiteral("2012年4月30日"), QString(), QStringLiteral("2")), QStringLiteral("延误提醒")},
        {2012, 5, 2, plan(QStringLiteral("2012年4月30日"), QString(), QStringLiteral("1")), QString()},
        // Done plans are still reminded.
        {2012, 5, 2,
         plan(QStringLiteral("2012年5月2日"), QString(), QString(), QStringLiteral("c★s★★"), QStringLiteral("1")),
         QStringLiteral("今日任务")},
        // Anniversaries move into the current year.
        {2012, 4, 28, plan(QStringLiteral("1990年5月1日"), QStringLiteral("3"), QString(), kAnniversary),
         QStringLiteral("提前提醒")},
        {2013, 2, 28, plan(QStringLiteral("2008年2月29日"), QString(), QString(), kAnniversary),
         QStringLiteral("今日任务")},
        {2012, 2, 29, plan(QStringLiteral("2008年2月29日"), QString(), QString(), kAnniversary),
         QStringLiteral("今日任务")},
        // ... but never into the next one.
        {2012, 12, 30, plan(QStringLiteral("2000年1月2日"), QStringLiteral("5"), QStringLiteral("0"), kAnniversary),
         QString()},
        {2013, 1, 1, plan(QStringLiteral("2000年12月30日"), QString(), QStringLiteral("5"), kAnniversary), QString()},
        // A "□" typed into the content does not make an anniversary.
        {2012, 5, 2, plan(QStringLiteral("1990年5月2日"), QString(), QString(), QStringLiteral("送□★生日★★")),
         QString()},
        {2012, 5, 2, plan(QStringLiteral("1990年5月2日"), QString(), QString(), QStringLiteral("旧□")), QString()},
        // An unconvertible anniversary date falls on 1 January.
        {2012, 1, 1, plan(QStringLiteral("某日"), QString(), QString(), kAnniversary), QStringLiteral("今日任务")},
    };
    // The message names today and the plan date, since many cases share one plan date.
    for (const Case &c : cases) {
        set_today(c.y, c.m, c.d);
        EXPECT_EQ(reminder_kind(c.entry), c.kind)
            << c.y << "-" << c.m << "-" << c.d << " " << c.entry.plan_date.toStdString();
    }
}

TEST_F(PlanReminders, HasDuePlanUsesStoredDatesAndAdvanceOfToday) {
    set_today(2012, 5, 2);
    EXPECT_EQ(has_due_plan({}), 0);
    // reminder_kind gives 今日任务 for this same entry, but has_due_plan gives 0 when the advance is
    // -1.
    EXPECT_EQ(has_due_plan({plan(QStringLiteral("2012年5月2日"), QStringLiteral("-1"), QString())}), 0);
    EXPECT_EQ(has_due_plan({plan(QStringLiteral("2012年5月2日"), QString(), QString())}), 1);
    EXPECT_EQ(has_due_plan({plan(QStringLiteral("2012年5月5日"), QStringLiteral("3"), QString())}), 1);
    EXPECT_EQ(has_due_plan({plan(QStringLiteral("2012年5月5日"), QStringLiteral("2"), QString())}), 0);
    EXPECT_EQ(has_due_plan({plan(QStringLiteral("2012年4月30日"), QString(), QStringLiteral("2"))}), 1);
    // An anniversary is not moved into the current year here.
    EXPECT_EQ(has_due_plan({plan(QStringLiteral("1990年5月2日"), QString(), QString(), kAnniversary)}), 0);
}

TEST_F(PlanReminders, InteractionRowsOnePerPersonEarliestFirst) {
    set_today(2012, 5, 2);
    PlanList plans = {plan(QStringLiteral("2012年5月3日"), QStringLiteral("1"), QString()),
                      plan(QStringLiteral("2012年5月1日"), QString(), QStringLiteral("1")),
                      plan(QStringLiteral("1990年5月2日"), QString(), QString(), kAnniversary),
                      plan(QStringLiteral("2012年6月1日"), QString(), QString())};
    const QString text = serialize_plan_list(plans);
    // The second record of number 7, the 我 record, the record marked 4 and the one with no plan
    // text add no rows. The June plan is not due, so four rows remain.
    const QList<PlanHolder> records = {
        {7, QStringLiteral("张三"), 0, QStringLiteral("张三"), 1, text},
        {3, QStringLiteral("李四"), 2, QStringLiteral("李四"), 2, serialize_plan_list({plans[0]})},
        {7, QStringLiteral("张三"), 0, QStringLiteral("张三"), 1, text},  // same person, other group
        {9, QStringLiteral("我"), 0, QStringLiteral("我"), 1, text},      // "我" inside a group
        {10, QStringLiteral("朋友"), 4, QStringLiteral("朋友"), 0, text}, // a group
        {11, QStringLiteral("王五"), 0, QStringLiteral("王五"), 0, QString()},
    };
    // Rows are ordered by the stored date, so the 1990 anniversary leads although its reminder is
    // for today, and its plan_date keeps the year 1990.
    const PlanList rows = build_interaction_reminders(records, clock::today());
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].plan_date, QStringLiteral("1990年5月2日"));
    EXPECT_EQ(rows[0].reminder_kind, QStringLiteral("今日任务"));
    EXPECT_EQ(rows[0].person_item_number, 7);
    EXPECT_EQ(rows[1].plan_date, QStringLiteral("2012年5月1日"));
    EXPECT_EQ(rows[1].reminder_kind, QStringLiteral("延误提醒"));
    // Same date: the exchange procedure puts 李四 (number 3) after 张三's entry.
    EXPECT_EQ(rows[2].plan_date, QStringLiteral("2012年5月3日"));
    EXPECT_EQ(rows[3].plan_date, QStringLiteral("2012年5月3日"));
    EXPECT_EQ(rows[2].reminder_kind, QStringLiteral("提前提醒"));
    // The two 5月3日 rows are compared as a set of numbers, so the test holds in either order.
    QList<int> numbers = {rows[2].person_item_number, rows[3].person_item_number};
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, QList<int>({3, 7}));
    EXPECT_EQ(rows[1].person_name, QStringLiteral("张三"));
    EXPECT_EQ(rows[1].person_gender, 1);
}

// Only the first record named 我 that is not marked 4 feeds the affairs rows. Record 1 is skipped,
// and record 2 supplies one row under its row name 本人. Records 3 and 4 add nothing, although they
// hold the same due plan.
TEST_F(PlanReminders, AffairsRowsFromTheFirstRecordOfMe) {
    set_today(2012, 5, 2);
    const QString mine = serialize_plan_list({plan(QStringLiteral("2012年5月2日"), QString(), QString())});
    const QList<PlanHolder> records = {
        {1, QStringLiteral("我"), 4, QStringLiteral("我"), 0, mine}, // a group labelled "我"
        {2, QStringLiteral("我"), 0, QStringLiteral("本人"), 1, mine},
        {3, QStringLiteral("我"), 0, QStringLiteral("另一个"), 1, mine},
        {4, QStringLiteral("张三"), 0, QStringLiteral("张三"), 1, mine},
    };
    const PlanList rows = build_affairs_reminders(records, clock::today());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].person_name, QStringLiteral("本人"));
    EXPECT_EQ(rows[0].person_item_number, 2);
    EXPECT_TRUE(
        build_affairs_reminders({{1, QStringLiteral("我"), 0, QStringLiteral("我"), 0, QString()}}, clock::today())
            .isEmpty());
    // The interaction rows leave out the 我 record even when its plan is due.
    EXPECT_TRUE(
        build_interaction_reminders({{1, QStringLiteral("我"), 0, QStringLiteral("我"), 0, mine}}, clock::today())
            .isEmpty());
}

// Content splits on ★ into content, subject and an anniversary mark. The subject cell shows the
// subject, else 纪念日 for an anniversary, else 无标题. Content without any ★ is taken whole and drops
// the subject line. Interaction details use 交往 labels and affairs details use 计划; the lines are
// joined by \r\n and end with plan_strategy.
TEST_F(PlanReminders, ColumnAndDetailTexts) {
    struct Case {
        QString content;
        QString subject_cell;
        QString interaction_detail;
        QString affairs_detail;
    };
    const Case cases[] = {
        {QStringLiteral("拜访★生日★□★"), QStringLiteral("生日"),
         QStringLiteral("[交往主题]：生日\r\n[交往内容]：拜访\r\n[策略方法]：带花"),
         QStringLiteral("[计划主题]：生日\r\n[计划内容]：拜访\r\n[策略方法]：带花")},
        {QStringLiteral("拜访★★□★"), QStringLiteral("纪念日"),
         QStringLiteral("[交往主题]：\r\n[交往内容]：拜访\r\n[策略方法]：带花"),
         QStringLiteral("[计划主题]：\r\n[计划内容]：拜访\r\n[策略方法]：带花")},
        {QStringLiteral("拜访★★★"), QStringLiteral("无标题"),
         QStringLiteral("[交往主题]：\r\n[交往内容]：拜访\r\n[策略方法]：带花"),
         QStringLiteral("[计划主题]：\r\n[计划内容]：拜访\r\n[策略方法]：带花")},
        {QStringLiteral("旧的内容"), QStringLiteral("无标题"),
         QStringLiteral("[交往内容]：旧的内容\r\n[策略方法]：带花"),
         QStringLiteral("[计划内容]：旧的内容\r\n[策略方法]：带花")},
    };
    for (const Case &c : cases) {
        PlanEntry e = plan(QStringLiteral("2012年5月2日"), QString(), QString(), c.content);
        e.plan_strategy = QStringLiteral("带花");
        EXPECT_EQ(reminder_subject_text(e), c.subject_cell) << c.content.toStdString();
        EXPECT_EQ(reminder_detail_text(e, false), c.interaction_detail) << c.content.toStdString();
        EXPECT_EQ(reminder_detail_text(e, true), c.affairs_detail) << c.content.toStdString();
    }
}
