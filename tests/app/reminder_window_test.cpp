// ReminderWindow through the main window: its build after a library opens,
// the menu 今日提醒, the reminder switch in both check boxes, its rows and
// the jumps from them.
#include "person_library_fixture.h"

#include "people/tree_store.h"
#include "people/ui/person_tree_widget.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/ui/file_dialogs.h"
#include "relations/plan_list.h"
#include "relations/ui/relation_windows.h"
#include "relations/ui/reminder_window.h"
#include "state/settings.h"
#include "tests/support/library_builder.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <limits>

namespace nexalia::app::testing {
namespace {

namespace field = people::field;
using relations::PlanEntry;
using relations::PlanList;

// 我; 张三 in 朋友 and in 同事; 李四.
const QList<nexalia::testing::LibraryNode> kPeople = {
    {u"我", 0, -1, 1},     {u"朋友", 1, 0, 2, 4}, {u"张三", 2, 1, 5},
    {u"同事", 3, 0, 3, 4}, {u"张三", 4, 3, 5},    {u"李四", 5, 3, 6, 2},
};

// Every entry gets the strategy text 策略, which the detail pane shows after [策略方法]; the last field
// is "0" for every plan here.
PlanEntry plan(const QString &date, const QString &content, const QString &advance, const QString &delay) {
    return {date, content, u"策略"_s, advance, delay, u"0"_s};
}

// 2 May 2012: one plan ahead, one past, an anniversary of today; 李四's birthday tomorrow.
Fields zhang_plans() {
    // With the clock at 2 May 2012, the 3 May plan with advance 1 shows as 提前提醒, the 1 May plan
    // with delay 1 as 延误提醒, and the 1990 plan made with true shows as 纪念日 today with an empty
    // subject.
    const PlanList plans{
        plan(u"2012年5月3日"_s, relations::make_plan_content(u"内容一"_s, u"明天见"_s, false), u"1"_s, u"0"_s),
        plan(u"2012年5月1日"_s, relations::make_plan_content(u"内容二"_s, u"昨天的"_s, false), u"0"_s, u"1"_s),
        plan(u"1990年5月2日"_s, relations::make_plan_content(u"内容三"_s, QString(), true), u"0"_s, u"0"_s)};
    // Both 张三 nodes in kPeople end in 5, and make_due hands these fields to key 5, so one record
    // stands under two groups.
    return {{u"姓名"_s, u"张三"_s}, {u"性别"_s, 1}, {u"事件提醒"_s, relations::serialize_plan_list(plans)}};
}

// Tests call make, then start() and open(); the reminder window exists only when open() or the
// menu builds it, so reminders() and in_window give null rather than fail when it is absent.
class ReminderWindowTest : public PersonLibraryFixture {
protected:
    void SetUp() override {
        PersonLibraryFixture::SetUp();
        // Fixing the clock keeps today, tomorrow and ages stable: a birth on 3 May 1980 is
        // tomorrow and turns 32.
        clock::set_fixed_now(dates::from_ymd_hms(2012, 5, 2, 9, 0, 0));
        // Password boxes answer with an empty string, which the tray test shows is accepted, so no
        // test stops at one.
        ui::set_password_box_handler([] { return std::optional<QString>(QString()); });
    }
    // 李四's birthday is on 3 May.
    static Fields li_birthday() {
        // 生日准确 set and born 3 May 1980: tomorrow under the fixed clock, listed as 明日32岁公历生日, with
        // 星级 1 shown as ×1.
        return {{u"姓名"_s, u"李四"_s},
                {u"性别"_s, 2},
                {u"星级"_s, 1},
                {u"生日准确"_s, true},
                {u"出生日"_s, dates::from_ymd(1980, 5, 3)}};
    }
    // Record 1, 我, gets no plans, which leaves the second page hidden in the first test.
    void make_due() { make(kPeople, {{5, zhang_plans()}, {6, li_birthday()}}); }
    // Null once close_windows or an exit has destroyed the window.
    relations::ReminderWindow *reminders() { return window->relation_windows()->reminder_window(); }
    template <class T> T *in_window(const char16_t *name) {
        return reminders() ? control<T>(*reminders(), QString::fromUtf16(name)) : nullptr;
    }
    // A row index past the end gives an empty list, since topLevelItem returns null there.
    QStringList row(const char16_t *list, int r, int columns = 5) {
        QStringList cells;
        QTreeWidgetItem *item = in_window<QTreeWidget>(list)->topLevelItem(r);
        for (int col = 0; item && col < columns; ++col)
            cells << item->text(col);
        return cells;
    }
    // Null when the file menu has no action with that text.
    QAction *todays_reminders() {
        for (QAction *a : window->file_menu()->actions())
            if (a->text() == u"今日提醒"_s)
                return a;
        return nullptr;
    }
    // The single click makes the row current before the double click activates it; visualItemRect
    // is only right after the layout done by processEvents.
    void double_click_row(const char16_t *list_name, int r) {
        QTreeWidget *list = in_window<QTreeWidget>(list_name);
        QCoreApplication::processEvents(); // a page just made current is laid out
        const QRect rect = list->visualItemRect(list->topLevelItem(r));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Reads 有提醒 or 无提醒 after a library opens, whether or not the window was shown.
    QLabel *indicator() { return window->status_part(1); }
};

TEST_F(ReminderWindowTest, AfterOpeningTheDueRowsShowInOrderOnTheirPagesOnly) {
    make_due();
    start();
    open();
    ASSERT_NE(reminders(), nullptr);
    // Nothing set kNoAutoRemind, so the window opens by itself and 提醒选择框 is unchecked.
    EXPECT_TRUE(reminders()->isVisible());
    EXPECT_EQ(reminders()->windowTitle(), u"提醒"_s);
    EXPECT_EQ(reminders()->height(), 340);
    EXPECT_EQ(indicator()->text(), u"有提醒"_s);
    QTabWidget *pages = in_window<QTabWidget>(u"提醒高级选择夹");
    EXPECT_TRUE(pages->isTabVisible(0));
    EXPECT_FALSE(pages->isTabVisible(1)); // "我" has no plans
    EXPECT_FALSE(pages->tabBar()->isTabEnabled(1));
    EXPECT_TRUE(pages->isTabVisible(2));
    EXPECT_EQ(pages->tabText(0), u" 交往提醒 "_s);
    EXPECT_FALSE(in_window<QCheckBox>(u"提醒选择框")->isChecked());

    // The person in two groups once; earliest stored date first.
    ASSERT_EQ(in_window<QTreeWidget>(u"交往提醒超级列表框")->topLevelItemCount(), 3);
    // The first row starts current, so it alone carries √ in the last column.
    EXPECT_EQ(row(u"交往提醒超级列表框", 0),
              (QStringList{u"张三"_s, u"纪念日"_s, u"今日任务"_s, u"1990年5月2日"_s, u"√"_s}));
    EXPECT_EQ(row(u"交往提醒超级列表框", 1),
              (QStringList{u"张三"_s, u"昨天的"_s, u"延误提醒"_s, u"2012年5月1日"_s, QString()}));
    EXPECT_EQ(row(u"交往提醒超级列表框", 2),
              (QStringList{u"张三"_s, u"明天见"_s, u"提前提醒"_s, u"2012年5月3日"_s, QString()}));
    QTextEdit *detail = in_window<QTextEdit>(u"交往超级编辑框");
    // The detail pane follows the current row: the anniversary has no subject, content 内容三 and the
    // strategy from plan().
    EXPECT_EQ(detail->toPlainText(), u"[交往主题]：\n[交往内容]：内容三\n[策略方法]：策略"_s);
    EXPECT_EQ(detail->document()->defaultFont().family(), u"宋体"_s);
    // One entry per row, not one per group 张三 belongs to.
    EXPECT_EQ(reminders()->interaction_reminders().size(), 3);

    // Another row: its detail, the mark moves.
    QTreeWidget *list = in_window<QTreeWidget>(u"交往提醒超级列表框");
    // Changing the current item is enough to move √ and refill the detail pane.
    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_EQ(row(u"交往提醒超级列表框", 2)[4], u"√"_s);
    EXPECT_EQ(row(u"交往提醒超级列表框", 0)[4], QString());
    EXPECT_TRUE(detail->toPlainText().startsWith(u"[交往主题]：明天见\n"_s));

    // The birthday list keeps its mark in column 3, so only three cells are read.
    EXPECT_EQ(row(u"生日提醒超级列表框", 0, 3), (QStringList{u"李四"_s, u"×1"_s, u"明日32岁公历生日"_s}));
    QTreeWidget *birthdays = in_window<QTreeWidget>(u"生日提醒超级列表框");
    birthdays->setCurrentItem(birthdays->topLevelItem(0));
    EXPECT_EQ(birthdays->topLevelItem(0)->text(3), u"√"_s);

    // Another library closes the window and empties its rows.
    open();
    EXPECT_EQ(reminders()->interaction_reminders().size(), 3); // built anew for the library opened
    // Closing destroys the window, so reminders() turns null.
    window->relation_windows()->close_windows();
    EXPECT_EQ(reminders(), nullptr); // its rows went with it
}

TEST_F(ReminderWindowTest, NothingDueGivesNoWindowAndTheMenuSaysSo) {
    make(kPeople, {});
    start();
    todays_reminders()->trigger(); // no library: nothing
    // messages collects the fixture's message boxes; empty means none was shown.
    EXPECT_TRUE(messages.empty());
    open();
    EXPECT_EQ(reminders(), nullptr);
    EXPECT_EQ(indicator()->text(), u"无提醒"_s);
    todays_reminders()->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"今日没有提醒内容。"_s);
    EXPECT_EQ(messages[0].title, u"提示"_s);
}

TEST_F(ReminderWindowTest, WithAutomaticRemindingOffTheMenuShowsTheWindowAndBothBoxesFollowRemind) {
    make_due();
    // With kNoAutoRemind at 1 the window does not open by itself, yet the indicator still reports
    // due items and the menu still builds it.
    settings::write(program_dir, settings::kNoAutoRemind, u"1"_s);
    start();
    open();
    EXPECT_EQ(reminders(), nullptr);
    EXPECT_EQ(indicator()->text(), u"有提醒"_s);
    todays_reminders()->trigger();
    ASSERT_NE(reminders(), nullptr);
    EXPECT_TRUE(reminders()->isVisible());
    QCheckBox *no_auto = in_window<QCheckBox>(u"提醒选择框");
    EXPECT_TRUE(no_auto->isChecked());

    QCheckBox *show_box = control<QCheckBox>(*window, u"选择框_显示提醒"_s);
    // The reminder window's box and the main window's 选择框_显示提醒 stay in step with the setting from
    // either side: unchecked clears it to empty, checked writes 1.
    no_auto->click(); // now unchecked: reminding on
    EXPECT_EQ(settings::read(program_dir, settings::kNoAutoRemind), QString());
    EXPECT_TRUE(window->relation_windows()->auto_remind());
    EXPECT_TRUE(show_box->isChecked());
    show_box->click(); // off again from the settings page
    EXPECT_EQ(settings::read(program_dir, settings::kNoAutoRemind), u"1"_s);
    EXPECT_TRUE(no_auto->isChecked());

    // The menu again: the open window gives way to a new one.
    QPointer<relations::ReminderWindow> first = reminders();
    // A second trigger destroys the open window, turning the QPointer null, and builds a fresh one
    // with the same three rows.
    todays_reminders()->trigger();
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(reminders(), nullptr);
    EXPECT_EQ(reminders()->interaction_reminders().size(), 3);
}

// A damaged library, or one another tool wrote, may hold any real number as
// a birth date. One outside 0100-01-01 .. 9999-12-31 is no date: no birthday
// reminder (even when its month and day are tomorrow's) and an unknown age.
TEST_F(ReminderWindowTest, ABirthDateOutOfRangeGivesNoReminderAndNoAge) {
    const double infinity = std::numeric_limits<double>::infinity();
    // NaN, both infinities, huge magnitudes and the years 99 and 10012, of which the last two fall
    // on 3 May.
    const QList<double> out_of_range = {std::numeric_limits<double>::quiet_NaN(),
                                        infinity,
                                        -infinity,
                                        1e9,
                                        1e20,
                                        -1e20,
                                        dates::from_ymd(99, 5, 3),
                                        dates::from_ymd(10012, 5, 3)};
    QList<nexalia::testing::LibraryNode> nodes = {{u"我", 0, -1, 1}};
    QList<QPair<int, Fields>> fields;
    for (int i = 0; i < out_of_range.size(); ++i) {
        // Person i takes node i+1 and record i+2, so record 1 stays 我; 显示农历 alternates so both
        // calendar displays meet each bad date.
        nodes.append({u"某人", i + 1, 0, i + 2});
        fields.append({i + 2,
                       {{u"姓名"_s, u"某人"_s},
                        {u"星级"_s, 3},
                        {u"生日准确"_s, true},
                        {u"显示农历"_s, i % 2 == 1},
                        {u"出生日"_s, out_of_range[i]}}});
    }
    // A birthday in range tomorrow still reminds.
    const int last = int(out_of_range.size()) + 1;
    // With eight bad values last is 9, so 李四 is node 9 and record 10.
    nodes.append({u"李四", last, 0, last + 1});
    fields.append(
        {last + 1,
         {{u"姓名"_s, u"李四"_s}, {u"星级"_s, 1}, {u"生日准确"_s, true}, {u"出生日"_s, dates::from_ymd(1980, 5, 3)}}});
    make(nodes, fields);
    start();
    open();
    ASSERT_NE(reminders(), nullptr);
    QTreeWidget *birthdays = in_window<QTreeWidget>(u"生日提醒超级列表框");
    // Only 李四 is listed: none of the eight bad dates yields a row.
    EXPECT_EQ(birthdays->topLevelItemCount(), 1);
    EXPECT_EQ(row(u"生日提醒超级列表框", 0, 3), (QStringList{u"李四"_s, u"×1"_s, u"明日32岁公历生日"_s}));

    // Node n holds record n+1; each bad date shows the age, zodiac and calendar label as unknown.
    for (int n = 1; n < last; ++n) {
        SCOPED_TRACE(out_of_range[n - 1]);
        click(n);
        EXPECT_EQ(app_state().current_record_id, n + 1);
        EXPECT_FALSE(control<QLabel>(*window, u"未知岁标签"_s)->isHidden());
        EXPECT_EQ(control<QLineEdit>(*window, u"生肖编辑框"_s)->text(), u"未知"_s);
        EXPECT_EQ(control<QLabel>(*window, u"公历农历标签"_s)->text(), u"未知"_s);
    }
    // 李四's valid date hides the label again, so it follows the date shown.
    click(last);
    EXPECT_TRUE(control<QLabel>(*window, u"未知岁标签"_s)->isHidden());
}

TEST_F(ReminderWindowTest, ARowShowsItsPersonAfterTheEditsAndNotAnotherWithItsNumber) {
    make_due();
    start();
    open();
    ASSERT_NE(reminders(), nullptr);
    // In edit mode the question comes first; No drops the edits and moves.
    control<QPushButton>(*window, u"开始修改1"_s)->click();
    ASSERT_TRUE(app_state().edit_mode);
    answer = ui::kNo;
    double_click_row(u"交往提醒超级列表框", 1);
    EXPECT_FALSE(app_state().edit_mode);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, u"是否保存对当前资料的修改？"_s);
    EXPECT_EQ(app_state().current_record_id, 5);
    // Record 5 sits at nodes 2 and 4; the jump takes node 2 and expands its group at node 1.
    EXPECT_EQ(window->tree1()->currentItem(), window->tree1()->item_at(2)); // the first of 张三's records
    EXPECT_TRUE(window->tree1()->item_at(1)->isExpanded());

    // The number now names someone else: the row goes nowhere.
    ASSERT_TRUE(db::engine().replace([](db::Database &d) { return d.read_int(field::kNumber) == 5; },
                                     {{u"姓名"_s, u"王五"_s}}));
    // Selecting node 5 first lets the check below show that the selection stayed put.
    window->tree1()->setCurrentItem(window->tree1()->item_at(5));
    messages.clear();
    double_click_row(u"交往提醒超级列表框", 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"此人已删除或已更名，请重新打开本窗口。"_s);
    EXPECT_EQ(window->tree1()->currentItem(), window->tree1()->item_at(5));

    // Nobody holds the number: the root.
    ASSERT_TRUE(db::engine().delete_records([](db::Database &d) { return d.read_int(field::kNumber) == 6; }));
    ASSERT_TRUE(db::engine().purge());
    // The birthday page must be current for its list to be laid out where the click lands.
    in_window<QTabWidget>(u"提醒高级选择夹")->setCurrentIndex(2);
    messages.clear();
    double_click_row(u"生日提醒超级列表框", 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(app_state().current_record_id, 1);
}

TEST_F(ReminderWindowTest, ABuildAcrossMidnightTakesOneDayForAllItsLists) {
    // 张三's plan of 2 May is due on that day only.
    const PlanList today_only{
        plan(u"2012年5月2日"_s, relations::make_plan_content(u"内容"_s, u"当天"_s, false), u"0"_s, u"0"_s)};
    make(kPeople, {{5, {{u"姓名"_s, u"张三"_s}, {u"事件提醒"_s, relations::serialize_plan_list(today_only)}}},
                   {6, li_birthday()}});
    // The build starts one second before midnight.
    clock::set_fixed_now(dates::from_ymd_hms(2012, 5, 2, 23, 59, 59));
    start();
    open();
    ASSERT_EQ(indicator()->text(), u"有提醒"_s);
    // From here on each reading of the clock is a second later than the one before.
    clock::set_fixed_now(dates::from_ymd_hms(2012, 5, 2, 23, 59, 59), 1);
    todays_reminders()->trigger();
    ASSERT_NE(reminders(), nullptr);
    // Although the clock crosses midnight during the build, both lists use 2 May: the plan is
    // still today's and the birthday still tomorrow's.
    EXPECT_EQ(row(u"交往提醒超级列表框", 0),
              (QStringList{u"张三"_s, u"当天"_s, u"今日任务"_s, u"2012年5月2日"_s, u"√"_s}));
    EXPECT_EQ(row(u"生日提醒超级列表框", 0, 3), (QStringList{u"李四"_s, u"×1"_s, u"明日32岁公历生日"_s}));
}

TEST_F(ReminderWindowTest, TheTrayHidesTheWindowUntilThePasswordIsAccepted) {
    make_due();
    start();
    open();
    ASSERT_NE(reminders(), nullptr);
    window->hide_to_tray(false);
    // Hiding to the tray takes the reminder window with it; the wrong answer 错 keeps it hidden and
    // the accepted empty one shows it again.
    EXPECT_FALSE(reminders()->isVisible());
    ui::set_password_box_handler([] { return std::optional<QString>(u"错"_s); });
    window->on_tray_menu_show();
    EXPECT_FALSE(reminders()->isVisible());
    ui::set_password_box_handler([] { return std::optional<QString>(QString()); });
    window->on_tray_menu_show();
    EXPECT_TRUE(reminders()->isVisible());
}

TEST_F(ReminderWindowTest, AMenuRequestQueuedDuringABuildAndAnExitFindNothingHalfBuilt) {
    // "我" with 500 plans due today.
    PlanList plans;
    for (int i = 0; i < 500; ++i)
        plans << plan(u"2012年5月2日"_s, relations::make_plan_content(u"事"_s, QString::number(i), false), u"0"_s,
                      u"0"_s);
    make(kPeople, {{1, {{u"事件提醒"_s, relations::serialize_plan_list(plans)}}}});
    start();
    // A zero-delay timer fires at the next event processing, after open() has built all 500 rows.
    QTimer::singleShot(0, todays_reminders(), &QAction::trigger);
    open(); // builds without processing events: the timer fires afterwards
    ASSERT_NE(reminders(), nullptr);
    // All 500 of 我's plans fall on today and go to the affairs list.
    EXPECT_EQ(reminders()->affairs_reminders().size(), 500);
    QCoreApplication::processEvents();
    ASSERT_NE(reminders(), nullptr);
    EXPECT_EQ(in_window<QTreeWidget>(u"事务提醒超级列表框")->topLevelItemCount(), 500);
    EXPECT_EQ(reminders()->affairs_reminders().size(), 500);
    // The exit is queued before a fresh load, so it runs after that load completes and destroys
    // the window it built.
    QTimer::singleShot(0, window.get(), &MainWindow::on_file_menu_exit);
    window->relation_windows()->load_reminder_window();
    QCoreApplication::processEvents();
    EXPECT_EQ(reminders(), nullptr); // its rows went with it
}

} // namespace
} // namespace nexalia::app::testing
