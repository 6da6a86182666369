// The interpersonal page through the main window: the plan pages, the
// evaluation levels with their judgement, the own relation energy and the
// star level, driven through their real widgets.
#include "person_library_fixture.h"

#include "library/person_schema.h"
#include "people/tree_store.h"
#include "people/ui/person_tree_widget.h"
#include "people/ui/star_widget.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/ui/date_box.h"
#include "platform/ui/file_dialogs.h"
#include "relations/plan_list.h"
#include "relations/ui/energy_panel.h"
#include "relations/ui/interpersonal_page.h"
#include "tests/support/library_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

namespace nexalia::app::testing {
namespace {

namespace field = people::field;
using relations::PlanList;

// 我; 张三 in 朋友 and in 同事 (one person, two nodes); 李四; 王五.
const QList<nexalia::testing::LibraryNode> kPeople = {
    {u"我", 0, -1, 1},  {u"朋友", 1, 0, 2, 4}, {u"张三", 2, 1, 5}, {u"同事", 3, 0, 3, 4},
    {u"张三", 4, 3, 5}, {u"李四", 5, 3, 6, 2}, {u"王五", 6, 3, 7},
};

// Builds the kPeople library plus the fields a subclass adds through extra_fields, starts the main
// window and opens the library before each test. Its helpers read and drive the named controls of
// the interpersonal page.
class InterpersonalPageTest : public PersonLibraryFixture {
protected:
    void SetUp() override {
        PersonLibraryFixture::SetUp();
        clock::set_fixed_now(dates::from_ymd_hms(2012, 1, 1, 9, 30, 0));
        // extra_fields is virtual and called here in SetUp, after construction, so each subclass's
        // override is the one that fills the library.
        make(kPeople, extra_fields());
        start();
        open();
    }
    // The keys are person numbers, the fourth value of a node, so key 5 reaches both 张三 nodes at
    // level 3. Key 6 gives 李四 a level of 7, outside the star range; stored() instead takes a
    // node's index, so stored(2) and stored(4) are the two 张三 nodes.
    virtual QList<QPair<int, Fields>> extra_fields() const { return {{5, {{u"星级"_s, 3}}}, {6, {{u"星级"_s, 7}}}}; }
    template <class T> T *c(const char16_t *name) { return control<T>(*window, QString::fromUtf16(name)); }
    // Parses the stored text of one field of the node at this index, so a test can check entries
    // rather than the raw string.
    PlanList stored_plans(int position, const QString &name) {
        PlanList list;
        relations::parse_plan_list(stored(position, name).toString(), list);
        return list;
    }
    // The loop condition also tests r against the row count, so a row past the end gives an empty
    // list instead of reading a bad index.
    QStringList row(const char16_t *list, int r) {
        const QAbstractItemModel *model = c<QTreeView>(list)->model();
        QStringList cells;
        for (int col = 0; r < model->rowCount() && col < 6; ++col)
            cells << model->index(r, col).data().toString();
        return cells;
    }
    int rows(const char16_t *list) { return c<QTreeView>(list)->model()->rowCount(); }
    // The user picks a row of a plan list.
    void choose_row(const char16_t *list, int r) {
        QTreeView *view = c<QTreeView>(list);
        // This only moves the current index with no click, so the page must load the plan from the
        // current-row change alone.
        view->setCurrentIndex(view->model()->index(r, 0));
    }
    relations::InterpersonalPage *page() { return window->findChild<relations::InterpersonalPage *>(); }
    const relations::PlanSelection &pending() { return page()->pending_plans(); }
    relations::MyRelationEnergy &energy() { return page()->energy_panel()->energy(); }
    // Fills the entry boxes of the interaction page.
    void enter_plan(QDate date, const QString &subject, const QString &content, bool anniversary = false) {
        c<ui::DateBox>(u"交往日期框")->set_value(QDateTime(date, QTime(0, 0)));
        c<QLineEdit>(u"交往主题编辑框")->setText(subject);
        c<QTextEdit>(u"交往内容编辑框")->setPlainText(content);
        c<QLineEdit>(u"交往提前编辑框")->setText(u"3"_s);
        c<QLineEdit>(u"交往延误编辑框")->setText(u"1"_s);
        c<QComboBox>(u"交往完成组合框")->setCurrentIndex(0);
        c<QCheckBox>(u"交往纪念日选择框")->setChecked(anniversary);
    }
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
    // emitted by hand to run the page's handler.
    void choose(const char16_t *combo, const QString &text) {
        QComboBox *box = c<QComboBox>(combo);
        box->setCurrentIndex(box->findText(text));
        emit box->activated(box->currentIndex());
    }
    QString label(const char16_t *name) { return c<QLabel>(name)->text(); }
    QLabel *star(int n) { return control<QLabel>(*window, QStringLiteral("星级图片框%1").arg(n)); }
};

TEST_F(InterpersonalPageTest, PlansAreAddedSortedDeletedMovedAndSaved) {
    click(5); // 李四, no plans
    window->tabs()->setCurrentIndex(kInterpersonalPage);
    // A person opens on inner page 4; 我 opens on page 1, as the levels test checks.
    EXPECT_EQ(c<QTabWidget>(u"人际选择夹")->currentIndex(), 4);
    // View mode: the list works, the buttons and the entry boxes do not.
    EXPECT_FALSE(c<QPushButton>(u"交往新增按钮")->isEnabled());
    EXPECT_FALSE(c<QLineEdit>(u"交往主题编辑框")->isEnabled());
    EXPECT_TRUE(c<QTreeView>(u"交往超级列表框")->isEnabled());
    EXPECT_TRUE(c<QRadioButton>(u"历史交往单选框")->isEnabled());
    // The same button starts editing and, once captioned 保存, saves on its next click.
    c<QPushButton>(u"开始修改4")->click();
    ASSERT_EQ(c<QPushButton>(u"开始修改4")->text(), u"保存"_s);
    EXPECT_TRUE(c<QLabel>(u"交往计划透明标签")->isHidden());

    // Adding to the empty list shows one row with the mark.
    enter_plan(QDate(2012, 3, 1), u"生日"_s, u"买礼物"_s);
    c<QPushButton>(u"交往新增按钮")->click();
    ASSERT_EQ(rows(u"交往超级列表框"), 1);
    EXPECT_EQ(row(u"交往超级列表框", 0),
              (QStringList{u"√"_s, u"生日"_s, u"2012年3月1日"_s, u"3"_s, u"1"_s, u"待执行"_s}));
    // selected counts from 1, and 0 means no plan is selected.
    EXPECT_EQ(pending().selected, 1);

    // An earlier date goes last and stays selected.
    enter_plan(QDate(2011, 5, 1), u"旧事"_s, u"回顾"_s);
    // The list runs from the latest date down, so the 2011 plan lands in row 1; the mark follows
    // the new entry and selected becomes 2.
    c<QPushButton>(u"交往新增按钮")->click();
    ASSERT_EQ(rows(u"交往超级列表框"), 2);
    EXPECT_EQ(row(u"交往超级列表框", 1).mid(0, 2), (QStringList{u"√"_s, u"旧事"_s}));
    EXPECT_EQ(row(u"交往超级列表框", 0)[0], QString());
    EXPECT_EQ(pending().selected, 2);

    // Choosing a row loads it; modify with the row's changes re-sorts.
    choose_row(u"交往超级列表框", 0);
    EXPECT_EQ(c<QLineEdit>(u"交往主题编辑框")->text(), u"生日"_s);
    EXPECT_EQ(row(u"交往超级列表框", 0)[0], u"√"_s);
    EXPECT_EQ(pending().selected, 1);

    // Delete: Cancel keeps the entry, OK removes it and selects the first row.
    answer = ui::kCancel;
    c<QPushButton>(u"交往删除按钮")->click();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, u"确定删除此项记录？"_s);
    EXPECT_EQ(messages.back().title, u"询问："_s);
    EXPECT_EQ(messages.back().kind, ui::MessageKind::QuestionOkCancel);
    EXPECT_EQ(rows(u"交往超级列表框"), 2);
    answer = ui::kYes;
    c<QPushButton>(u"交往删除按钮")->click();
    ASSERT_EQ(rows(u"交往超级列表框"), 1);
    EXPECT_EQ(row(u"交往超级列表框", 0).mid(0, 2), (QStringList{u"√"_s, u"旧事"_s}));
    EXPECT_EQ(c<QLineEdit>(u"交往主题编辑框")->text(), u"旧事"_s);

    // Moving the only entry empties the current list; the history shows it selected.
    c<QPushButton>(u"交往转换按钮")->click();
    EXPECT_EQ(rows(u"交往超级列表框"), 0);
    EXPECT_EQ(pending().selected, 0);
    EXPECT_TRUE(c<QLineEdit>(u"交往主题编辑框")->text().isEmpty());
    c<QRadioButton>(u"历史交往单选框")->click();
    EXPECT_EQ(c<QPushButton>(u"交往转换按钮")->text(), u"当前"_s);
    ASSERT_EQ(rows(u"交往超级列表框"), 1);
    EXPECT_EQ(row(u"交往超级列表框", 0).mid(0, 2), (QStringList{u"√"_s, u"旧事"_s}));
    c<QRadioButton>(u"当前交往单选框")->click();
    EXPECT_EQ(c<QPushButton>(u"交往转换按钮")->text(), u"历史"_s);

    // Separators typed into a subject keep the anniversary mark and show as stored.
    enter_plan(QDate(2012, 2, 2), u"a★b"_s, u"c◎d"_s, true);
    c<QPushButton>(u"交往新增按钮")->click();
    EXPECT_EQ(row(u"交往超级列表框", 0)[1], u"a☆b"_s);
    EXPECT_TRUE(c<QCheckBox>(u"交往纪念日选择框")->isChecked());

    c<QPushButton>(u"开始修改4")->click(); // saves
    EXPECT_FALSE(app_state().edit_mode);
    // This local pending hides the fixture's pending() for the rest of the test body.
    const PlanList pending = stored_plans(5, u"事件提醒"_s);
    ASSERT_EQ(pending.size(), 1);
    const relations::PlanContent content = relations::read_plan_content(pending[0].plan_content);
    EXPECT_EQ(content.subject, u"a☆b"_s);
    // The stored text has ★ turned into ☆ and ◎ into ○, so a typed character cannot be read back
    // as a separator.
    EXPECT_EQ(content.content, u"c○d"_s);
    EXPECT_TRUE(content.anniversary);
    // The history holds only the plan moved earlier, and the move gave it the completion "0".
    const PlanList history = stored_plans(5, u"事件历史"_s);
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].plan_date, u"2011年5月1日"_s);
    EXPECT_EQ(history[0].completion, u"0"_s);
}

TEST_F(InterpersonalPageTest, CancelBringsBackTheStoredListsAndModifyNeedsAnEntry) {
    click(5);
    window->tabs()->setCurrentIndex(kInterpersonalPage);
    c<QPushButton>(u"开始修改4")->click();
    enter_plan(QDate(2012, 3, 1), u"新计划"_s, u"内容"_s);
    c<QPushButton>(u"交往修改按钮")->click(); // nothing selected: nothing happens
    EXPECT_TRUE(pending().items.isEmpty());
    // The plan added here lives only in the page's pending list, so 取消 must drop it and leave the
    // stored field empty.
    c<QPushButton>(u"交往新增按钮")->click();
    c<QPushButton>(u"取消4")->click();
    EXPECT_FALSE(app_state().edit_mode);
    EXPECT_EQ(rows(u"交往超级列表框"), 0);
    EXPECT_TRUE(pending().items.isEmpty());
    EXPECT_TRUE(stored(5, u"事件提醒"_s).toString().isEmpty());
}

class StoredPlansTest : public InterpersonalPageTest {
    QList<QPair<int, Fields>> extra_fields() const override {
        // The first entry keeps an older library's status word in its advance days.
        PlanList plans(2);
        plans[0] = {u"2012年5月1日"_s,
                    relations::make_plan_content(u"c1"_s, u"s1"_s, false),
                    QString(),
                    u"已完成"_s,
                    u"2"_s,
                    u"0"_s};
        // This entry's content is plain text with no subject part, so its row reads 无标题 and
        // choosing it leaves the subject box empty.
        plans[1] = {u"2012年4月1日"_s, u"旧式内容"_s, QString(), u"已取消"_s, u"2"_s, u"0"_s};
        return {{6, {{u"事件提醒"_s, relations::serialize_plan_list(plans)}}}};
    }
};

TEST_F(StoredPlansTest, AStatusWordInTheAdvanceDaysShowsAsTheStatusOnceSelected) {
    click(5);
    window->tabs()->setCurrentIndex(kInterpersonalPage);
    ASSERT_EQ(rows(u"交往超级列表框"), 2);
    EXPECT_EQ(row(u"交往超级列表框", 0),
              (QStringList{u"√"_s, u"s1"_s, u"2012年5月1日"_s, u"0"_s, u"2"_s, u"已完成"_s}));
    // The selected first entry puts its 已完成 word into the completion combo, at index 1.
    EXPECT_EQ(c<QComboBox>(u"交往完成组合框")->currentIndex(), 1);
    // Not yet selected: the stored status; an entry without "★" has no title.
    EXPECT_EQ(row(u"交往超级列表框", 1),
              (QStringList{QString(), u"无标题"_s, u"2012年4月1日"_s, u"已取消"_s, u"2"_s, u"待执行"_s}));
    choose_row(u"交往超级列表框", 1);
    EXPECT_EQ(c<QTextEdit>(u"交往内容编辑框")->toPlainText(), u"旧式内容"_s);
    EXPECT_TRUE(c<QLineEdit>(u"交往主题编辑框")->text().isEmpty());
    EXPECT_EQ(pending().selected, 2);
    // A double click empties a box in edit mode only.
    QLineEdit *advance = c<QLineEdit>(u"交往提前编辑框");
    // The page is not in edit mode, so the double click keeps the loaded text, the raw word of the
    // second entry.
    QTest::mouseDClick(advance, Qt::LeftButton);
    EXPECT_EQ(advance->text(), u"已取消"_s);
}

class LongPlanTextsTest : public InterpersonalPageTest {
protected:
    // The leading number keeps the two subjects apart, so each pass can tell which plan was
    // loaded.
    static QString subject(int n) { return QString::number(n) + QString(40, u'长'); }
    QList<QPair<int, Fields>> extra_fields() const override {
        const QString days = QString(20, u'9');
        PlanList plans;
        for (int n : {1, 2})
            plans.append({u"2012年5月%1日"_s.arg(n), relations::make_plan_content(u"c"_s, subject(n), false), QString(),
                          days, days, u"0"_s});
        return {{6, {{u"事件提醒"_s, relations::serialize_plan_list(plans)}}}};
    }
};

TEST_F(LongPlanTextsTest, APlanShownOrChosenShowsItsBoxesFromTheStart) {
    click(5);
    window->tabs()->setCurrentIndex(kInterpersonalPage);
    for (int r : {0, 1}) {
        choose_row(u"交往超级列表框", r);
        ASSERT_EQ(c<QLineEdit>(u"交往主题编辑框")->text(), subject(r + 1));
        // The string passed names the plan being checked.
        const QStringList long_boxes = expect_long_texts_from_start(*window, r == 0 ? "first plan" : "second plan");
        EXPECT_TRUE(long_boxes.contains(u"交往主题编辑框"_s));
        EXPECT_TRUE(long_boxes.contains(u"交往提前编辑框"_s));
    }
}

class OlderPlanTextTest : public InterpersonalPageTest {
protected:
    // An entry of an older version: five fields, no completion.
    static QString older_text() { return u"2012年5月1日■旧式内容■■1■2■◎"_s; }
    // Both fields hold the same older text, and they are compared verbatim below, so any rewrite
    // into the newer form shows.
    QList<QPair<int, Fields>> extra_fields() const override {
        return {{6, {{u"事件提醒"_s, older_text()}, {u"事件历史"_s, older_text()}}}};
    }
};

TEST_F(OlderPlanTextTest, ASaveWritesOnlyTheListsThatChangedAndAClearLeavesNoPlans) {
    click(5);
    window->tabs()->setCurrentIndex(kInterpersonalPage);
    ASSERT_EQ(rows(u"交往超级列表框"), 1);
    c<QPushButton>(u"开始修改4")->click();
    c<QPushButton>(u"开始修改4")->click(); // saves without a change
    // A save with no change must leave both fields byte for byte as loaded.
    EXPECT_EQ(stored(5, u"事件提醒"_s).toString(), older_text());
    EXPECT_EQ(stored(5, u"事件历史"_s).toString(), older_text());

    // A changed list is written whole; the other keeps its text.
    c<QPushButton>(u"开始修改4")->click();
    enter_plan(QDate(2012, 6, 1), u"新"_s, u"内容"_s);
    c<QPushButton>(u"交往新增按钮")->click();
    c<QPushButton>(u"开始修改4")->click();
    EXPECT_EQ(stored_plans(5, u"事件提醒"_s).size(), 2);
    // The older 2012-5-1 entry sorts after the new 2012-6-1 one, so index 1 is the rewritten older
    // entry, now with completion "0".
    EXPECT_EQ(stored_plans(5, u"事件提醒"_s)[1].completion, u"0"_s);
    EXPECT_EQ(stored(5, u"事件历史"_s).toString(), older_text());

    // Another library: nothing of the person stays with the page.
    open();
    EXPECT_TRUE(pending().items.isEmpty());
    EXPECT_TRUE(page()->history_plans().items.isEmpty());
    EXPECT_EQ(rows(u"交往超级列表框"), 0);
}

class LevelsTest : public InterpersonalPageTest {
    // Key 6 is 李四 with all nine levels, key 7 is 王五 with one, and key 1 is 我 with its own three
    // levels plus a relation level.
    QList<QPair<int, Fields>> extra_fields() const override {
        return {{6,
                 {{u"职权级别"_s, u"乡科级正职"_s},
                  {u"商业收入"_s, u"＜1千元/月"_s},
                  {u"技术级别"_s, u"初级"_s},
                  {u"人际能量"_s, u"活跃分子"_s},
                  {u"诚信级别"_s, u"基本守信"_s},
                  {u"助人级别"_s, u"乐于助人"_s},
                  {u"债务级别"_s, u"负债1千元以下"_s},
                  {u"违法风险"_s, u"无违法风险"_s},
                  {u"关系级别"_s, u"联系密切"_s}}},
                {7, {{u"关系级别"_s, u"毫无关系"_s}}},
                {1,
                 {{u"职权级别"_s, u"办事员"_s},
                  {u"商业收入"_s, u"1千～3千元/月"_s},
                  {u"技术级别"_s, u"中级"_s},
                  {u"关系级别"_s, u"亲密无间"_s}}}};
    }
};

TEST_F(LevelsTest, LevelsSelectJudgeCancelAndSave) {
    // The own energy is set directly before 李四 is shown, so the benefit label is computed from
    // this value.
    energy().my_energy = 300;
    click(5);
    EXPECT_EQ(label(u"此人能量级别透明标签"), u"此人能量级别：能人280"_s);
    EXPECT_EQ(label(u"目前交往受益透明标签"), u"目前交往受益：14.4%"_s);
    EXPECT_EQ(c<QComboBox>(u"关系级别组合框")->currentIndex(), 2);
    click(6);
    EXPECT_EQ(c<QComboBox>(u"关系级别组合框")->currentIndex(), 6); // 毫无关系
    // 王五 has no stored 职权级别, so the combo selects nothing.
    EXPECT_EQ(c<QComboBox>(u"职权级别组合框")->currentIndex(), -1);
    EXPECT_EQ(label(u"此人能量级别透明标签"), u"此人能量级别：弱势0"_s);

    // Editing recomputes; cancel shows the stored judgement again.
    click(5);
    window->tabs()->setCurrentIndex(kInterpersonalPage);
    c<QTabWidget>(u"人际选择夹")->setCurrentIndex(5);
    EXPECT_FALSE(c<QComboBox>(u"职权级别组合框")->isEnabled()); // covered in view mode
    c<QPushButton>(u"开始修改4")->click();
    // Through choose the activated handler runs, and the judgement is recomputed while still in
    // edit mode.
    choose(u"职权级别组合框", u"国家级正职"_s);
    EXPECT_EQ(label(u"此人能量级别透明标签"), u"此人能量级别：超人60080"_s);
    c<QPushButton>(u"取消4")->click();
    EXPECT_EQ(c<QComboBox>(u"职权级别组合框")->currentText(), u"乡科级正职"_s);
    EXPECT_EQ(label(u"此人能量级别透明标签"), u"此人能量级别：能人280"_s);

    // Save stores the texts; an empty combo stores the empty text.
    c<QPushButton>(u"开始修改4")->click();
    choose(u"关系级别组合框", u"相互认识"_s);
    // An emptied combo is saved as the empty text, not as its last choice.
    c<QComboBox>(u"违法风险组合框")->setCurrentIndex(-1);
    c<QPushButton>(u"开始修改4")->click();
    EXPECT_EQ(stored(5, u"关系级别"_s).toString(), u"相互认识"_s);
    EXPECT_EQ(stored(5, u"违法风险"_s).toString(), QString());
    EXPECT_EQ(stored(5, u"职权级别"_s).toString(), u"乡科级正职"_s);

    // "我" saves its own three levels and leaves the other six alone.
    click(0);
    EXPECT_EQ(c<QComboBox>(u"我的职权级别组合框")->currentText(), u"办事员"_s);
    window->tabs()->setCurrentIndex(kInterpersonalPage);
    EXPECT_EQ(c<QTabWidget>(u"人际选择夹")->currentIndex(), 1);
    c<QPushButton>(u"开始修改4")->click();
    // Index 0 is saved as its text, 超级; 我's relation level is not among the three fields it saves.
    c<QComboBox>(u"我的技术级别组合框")->setCurrentIndex(0);
    c<QPushButton>(u"开始修改4")->click();
    EXPECT_EQ(stored(0, u"技术级别"_s).toString(), u"超级"_s);
    EXPECT_EQ(stored(0, u"关系级别"_s).toString(), u"亲密无间"_s);
}

TEST_F(LevelsTest, TheOwnEnergyPanelComputesShowsAndHides) {
    click(0);
    window->tabs()->setCurrentIndex(kInterpersonalPage);
    QTabWidget *inner = c<QTabWidget>(u"人际选择夹");
    inner->setCurrentIndex(2);
    // The edit button is hidden on inner page 2.
    EXPECT_TRUE(c<QPushButton>(u"开始修改4")->isHidden());
    QPushButton *toggle = c<QPushButton>(u"关系能量按钮");
    toggle->click();
    EXPECT_EQ(toggle->text(), u"隐藏我的关系能量"_s);
    EXPECT_EQ(energy().my_energy, 50 + 90 + 120);
    EXPECT_EQ(energy().related_person_count, 1); // 李四 only: 王五 has no relation
    EXPECT_EQ(label(u"目前趋向透明标签"), u"目前交往趋向：已进行交往对象评估人员中有关系的人数量过少"_s);
    EXPECT_FALSE(c<QComboBox>(u"意向组合框")->isHidden());
    QComboBox *intention = c<QComboBox>(u"意向组合框");
    intention->setCurrentIndex(3);
    // As in choose, activated is emitted by hand so that the intention reaches the panel.
    emit intention->activated(3);
    EXPECT_EQ(page()->energy_panel()->development_intention(), 3);
    QTextEdit *advice = c<QTextEdit>(u"建议超级编辑框");
    EXPECT_TRUE(advice->toPlainText().startsWith(u"已进行交往对象评估的人员中对您有益的商业高人偏少"_s));
    EXPECT_EQ(advice->document()->defaultFont().family(), u"宋体"_s);
    EXPECT_EQ(advice->document()->defaultFont().pointSize(), 12);
    toggle->click();
    EXPECT_TRUE(c<QComboBox>(u"意向组合框")->isHidden());

    // The own-data page opens on demand and hides again.
    c<QPushButton>(u"我的数据按钮")->click();
    // The own-data page is page 3; hiding it returns to page 2 and leaves tab 3 both invisible and
    // disabled.
    EXPECT_EQ(inner->currentIndex(), 3);
    c<QPushButton>(u"隐藏按钮")->click();
    EXPECT_EQ(inner->currentIndex(), 2);
    EXPECT_FALSE(inner->isTabVisible(3));
    EXPECT_FALSE(inner->tabBar()->isTabEnabled(3));
}

class SixAcquaintancesTest : public InterpersonalPageTest {
    QList<QPair<int, Fields>> extra_fields() const override {
        QList<QPair<int, Fields>> out;
        for (int n : {5, 6, 7})
            out.append({n, {{u"关系级别"_s, u"相互认识"_s}, {u"职权级别"_s, u"国家级正职"_s}}});
        return out;
    }
};

TEST_F(SixAcquaintancesTest, PersonsInTwoGroupsCountOnceAndAcquaintancesAreNeverUseful) {
    // Three more acquaintances beside 张三 (two nodes, counted once), 李四 and 王五.
    {
        db::Database *db = people::open_library_db(db::engine());
        ASSERT_NE(db, nullptr);
        ASSERT_TRUE(nexalia::testing::add_nodes(db::engine(), {{u"甲", 7, 3, 8}, {u"乙", 8, 3, 9}, {u"丙", 9, 3, 10}}));
        // The predicate picks the three new persons by their numbers, 8 to 10, and only they are
        // given 相互认识.
        ASSERT_TRUE(db::engine().replace([](db::Database &d) { return d.read_int(field::kNumber) >= 8; },
                                         {{u"关系级别"_s, u"相互认识"_s}}));
    }
    click(0);
    window->tabs()->setCurrentIndex(kInterpersonalPage);
    c<QPushButton>(u"关系能量按钮")->click();
    // The six are 张三 once for his two nodes, 李四, 王五 and the three added persons.
    EXPECT_EQ(energy().related_person_count, 6);
    // All six are acquaintances with the highest authority level, yet none counts as beneficial.
    EXPECT_EQ(energy().beneficial_position_count, 0);
    EXPECT_EQ(label(u"目前趋向透明标签"), u"目前交往趋向：权力=商业=技术=人际"_s);
}

TEST_F(InterpersonalPageTest, StarsChangeEveryCopyAtOnceOrWaitForTheSave) {
    click(2); // 张三, three gold stars, in two groups
    EXPECT_EQ(c<QLabel>(u"星级图片框3")->pixmap().toImage(), people::star_picture(people::StarPicture::Gold).toImage());
    QTest::mouseDClick(star(1), Qt::LeftButton); // already at the top
    EXPECT_EQ(stored(2, u"星级"_s).toInt(), 3);
    // Outside edit mode a right-button release writes at once, from 3 to 2, to both nodes of 张三.
    QTest::mouseRelease(star(2), Qt::RightButton);
    EXPECT_EQ(stored(2, u"星级"_s).toInt(), 2);
    EXPECT_EQ(stored(4, u"星级"_s).toInt(), 2);
    EXPECT_EQ(star(6)->pixmap().toImage(), people::star_picture(people::StarPicture::Empty).toImage());
    EXPECT_EQ(star(5)->pixmap().toImage(), people::star_picture(people::StarPicture::Gold).toImage());

    // In edit mode the stars wait for the save; 取消 brings the stored level back.
    c<QPushButton>(u"开始修改1")->click();
    // Three more steps down in edit mode change only the pictures; star 1 turns blue while the
    // stored 2 stays.
    QTest::mouseRelease(star(4), Qt::RightButton);
    QTest::mouseRelease(star(4), Qt::RightButton);
    QTest::mouseRelease(star(4), Qt::RightButton);
    EXPECT_EQ(stored(2, u"星级"_s).toInt(), 2);
    EXPECT_EQ(star(1)->pixmap().toImage(), people::star_picture(people::StarPicture::Blue).toImage());
    c<QPushButton>(u"取消1")->click();
    EXPECT_EQ(star(1)->pixmap().toImage(), people::star_picture(people::StarPicture::Gold).toImage());
    c<QPushButton>(u"开始修改1")->click();
    // After 取消 the level is the stored 2 again, so this double click raises it to 3, and the save
    // writes that to both nodes.
    QTest::mouseDClick(star(3), Qt::LeftButton);
    c<QPushButton>(u"开始修改1")->click();
    EXPECT_EQ(stored(2, u"星级"_s).toInt(), 3);
    EXPECT_EQ(stored(4, u"星级"_s).toInt(), 3);

    // A stored level outside -3..3 shows three empty stars, which a click raises from 0.
    click(5);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(star(n)->pixmap().toImage(), people::star_picture(people::StarPicture::Empty).toImage()) << n;
    // The hint of the general page's stars.
    QTest::mouseMove(star(1));
    EXPECT_EQ(window->status_part(0)->text(), u" 注：双击此图标可增加星级，右击此图标可减少星级。"_s);
}

TEST_F(InterpersonalPageTest, AStarWriteThatFailsSaysSoAndShowsTheStoredLevel) {
    click(2); // 张三, level 3
    // Only the next commit on the library alias fails, so one message appears and both nodes keep
    // 3.
    db::engine().fail_next_commit(library::kLibraryAlias);
    QTest::mouseRelease(star(1), Qt::RightButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"星级未能写入人际库。"_s);
    EXPECT_EQ(stored(2, u"星级"_s).toInt(), 3);
    EXPECT_EQ(stored(4, u"星级"_s).toInt(), 3);
    // The pictures are redrawn from the stored 3, not from the level that failed to be written.
    EXPECT_EQ(star(3)->pixmap().toImage(), people::star_picture(people::StarPicture::Gold).toImage());
    EXPECT_EQ(star(6)->pixmap().toImage(), people::star_picture(people::StarPicture::Gold).toImage());
}

TEST_F(InterpersonalPageTest, StarsThatMatchNoLevelReadZero) {
    click(6); // 王五, level 0
    star(1)->setPixmap(people::star_picture(people::StarPicture::Gold));
    star(3)->setPixmap(people::star_picture(people::StarPicture::Gold));
    QTest::mouseDClick(star(2), Qt::LeftButton); // gold, empty, gold reads 0: one gold star
    EXPECT_EQ(stored(6, u"星级"_s).toInt(), 1);
    // Redrawing from the new level 1 clears the gold that was put on star 3 by hand.
    EXPECT_EQ(star(3)->pixmap().toImage(), people::star_picture(people::StarPicture::Empty).toImage());
}

TEST_F(InterpersonalPageTest, TheContactIconOpensTheInterpersonalPageEvenWhenHidden) {
    click(5);
    window->shell_settings().hide_interpersonal_page = true;
    // The hide flag takes effect only through apply_page_flags; the double click must then both
    // show the tab and select it.
    window->apply_page_flags(-1);
    EXPECT_FALSE(window->tabs()->isTabVisible(kInterpersonalPage));
    QTest::mouseDClick(c<QLabel>(u"联系图片框"), Qt::LeftButton);
    EXPECT_EQ(window->tabs()->currentIndex(), kInterpersonalPage);
    EXPECT_TRUE(window->tabs()->isTabVisible(kInterpersonalPage));
}

// The inner pages change while 人际处理 is behind another page: 我, then two
// persons in a row. Coming back, both pages of the person stand side by side
// in the bar, not one tab stretched over the bar with the other one gone.
TEST_F(InterpersonalPageTest, APersonShownBehindAnotherPageKeepsBothInnerTabs) {
    QTabWidget *inner = c<QTabWidget>(u"人际选择夹");
    click(2); // 张三
    window->tabs()->setCurrentIndex(kInterpersonalPage);
    inner->setCurrentIndex(5);
    window->tabs()->setCurrentIndex(kGeneralPage);
    // The person changes while the interpersonal page is behind the general page, so its inner
    // tabs are rearranged while not visible.
    for (int n : {0, 5, 6}) // 我, 李四, 王五
        click(n);
    window->tabs()->setCurrentIndex(kInterpersonalPage);
    // Pending layout events run first, so the tab rectangles read below are current.
    QCoreApplication::processEvents();

    const QTabBar *bar = inner->tabBar();
    int right = -1;
    for (int i = 0; i < inner->count(); ++i) {
        // For a person only inner tabs 4 and 5 are visible.
        EXPECT_EQ(bar->isTabVisible(i), i == 4 || i == 5) << i;
        if (!bar->isTabVisible(i))
            continue;
        const QRect tab = bar->tabRect(i);
        EXPECT_FALSE(tab.isEmpty()) << i;
        // Each visible tab must start right of the one before, so no tab covers or stretches over
        // another.
        EXPECT_GT(tab.left(), right) << i;
        right = tab.right();
    }
    EXPECT_LE(right, bar->width());
}

} // namespace
} // namespace nexalia::app::testing

namespace nexalia::app::testing {
namespace {

using NoLibraryStarsTest = AppFixture;

TEST_F(NoLibraryStarsTest, StarClicksDoNothingWithoutALibrary) {
    // Only start() is called, with no open(), so no library is loaded.
    start();
    QLabel *first = control<QLabel>(*window, u"星级图片框1"_s);
    QTest::mouseDClick(first, Qt::LeftButton);
    QTest::mouseDClick(control<QLabel>(*window, u"星级图片框4"_s), Qt::LeftButton);
    // Neither double click changes a picture; star 1 stays empty.
    EXPECT_EQ(first->pixmap().toImage(), people::star_picture(people::StarPicture::Empty).toImage());
}

} // namespace
} // namespace nexalia::app::testing

namespace nexalia::app::testing {
namespace {

class AdviceBandsTest : public PersonLibraryFixture {};

// Intention 3 with 21 and then 20 persons useful in business.
TEST_F(AdviceBandsTest, TheBusinessAdviceChangesBandAbove20UsefulPersons) {
    QList<nexalia::testing::LibraryNode> nodes{{u"我", 0, -1, 1}};
    QList<QPair<int, Fields>> fields;
    static const char16_t *const kNames[] = {u"甲", u"乙", u"丙", u"丁", u"戊", u"己", u"庚",
                                             u"辛", u"壬", u"癸", u"子", u"丑", u"寅", u"卯",
                                             u"辰", u"巳", u"午", u"未", u"申", u"酉", u"戌"};
    for (int i = 0; i < 21; ++i) {
        // Person numbers run from 2 for 甲 to 22 for 戌, matching the keys of the fields below.
        nodes.append({kNames[i], i + 1, 0, i + 2});
        // All 21 persons get the top business income and the relation level 互有来往.
        fields.append({i + 2, {{u"商业收入"_s, u"＞30万元/月"_s}, {u"关系级别"_s, u"互有来往"_s}}});
    }
    make(nodes, fields);
    start();
    open();
    window->tabs()->setCurrentIndex(kInterpersonalPage);
    QPushButton *toggle = control<QPushButton>(*window, u"关系能量按钮"_s);
    QComboBox *intention = control<QComboBox>(*window, u"意向组合框"_s);
    QTextEdit *advice = control<QTextEdit>(*window, u"建议超级编辑框"_s);
    auto advise = [&] {
        toggle->click();
        intention->setCurrentIndex(3);
        emit intention->activated(3);
        toggle->click(); // hidden again for the next count
        return advice->toPlainText();
    };
    EXPECT_EQ(advise(), u"已进行交往对象评估人员中对您有益的商业高人较多，宜加深关键人员交往。"_s);
    // Person 22, 戌, becomes an acquaintance, which is never counted as useful, so the useful count
    // drops from 21 to 20 and the advice moves to the other band.
    ASSERT_TRUE(db::engine().replace([](db::Database &d) { return d.read_int(people::field::kNumber) == 22; },
                                     {{u"关系级别"_s, u"相互认识"_s}}));
    EXPECT_EQ(advise(), u"已进行交往对象评估的商业高人数量对商业发展有利，宜加深有益人员的交往。"_s);
    EXPECT_EQ(window->findChild<relations::EnergyPanel *>()->energy().beneficial_business_count, 20);
}

} // namespace
} // namespace nexalia::app::testing
