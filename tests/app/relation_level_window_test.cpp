// RelationLevelWindow through the main window: opened from the own-energy
// panel, its rows, the chosen person's levels, the star level set from the
// list and the jumps to a person.
#include "person_library_fixture.h"

#include "people/ui/star_widget.h"
#include "platform/dates.h"
#include "platform/ui/file_dialogs.h"
#include "relations/ui/relation_level_window.h"
#include "relations/ui/relation_windows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace nexalia::app::testing {
namespace {

namespace field = people::field;

// 我; 张三 (7) in 朋友 and in 同事; 李四 (6); 王五 (5), created first.
const QList<nexalia::testing::LibraryNode> kPeople = {
    {u"我", 0, -1, 1},  {u"朋友", 1, 0, 2, 4}, {u"张三", 2, 1, 7}, {u"同事", 3, 0, 3, 4},
    {u"张三", 4, 3, 7}, {u"李四", 5, 3, 6, 2}, {u"王五", 6, 3, 5},
};

const QList<QPair<int, Fields>> kFields = {
    {1, {{u"姓名"_s, u"我"_s}}},
    {7,
     {{u"姓名"_s, u"张三"_s},
      {u"性别"_s, 1},
      {u"星级"_s, 3},
      {u"职权级别"_s, u"国家级正职"_s},
      {u"诚信级别"_s, u"不确定"_s},
      {u"关系级别"_s, u"亲密无间"_s}}},
    {6, {{u"姓名"_s, u"李四"_s}, {u"性别"_s, 2}, {u"星级"_s, -2}}},
    {5, {{u"姓名"_s, u"王五"_s}, {u"星级"_s, 9}, {u"关系级别"_s, u"相互认识"_s}}},
};

class RelationLevelWindowTest : public PersonLibraryFixture {
protected:
    void SetUp() override {
        PersonLibraryFixture::SetUp();
        clock::set_fixed_now(dates::from_ymd_hms(2012, 1, 1, 9, 0, 0));
    }
    void start_with(const QList<nexalia::testing::LibraryNode> &nodes, const QList<QPair<int, Fields>> &fields) {
        make(nodes, fields);
        start();
        open();
    }
    // 交往设置 on the own-energy panel of "我" with an intention.
    void open_window(int intention) {
        click(0);
        window->tabs()->setCurrentIndex(kInterpersonalPage);
        control<QTabWidget>(*window, u"人际选择夹"_s)->setCurrentIndex(2);
        QPushButton *toggle = control<QPushButton>(*window, u"关系能量按钮"_s);
        if (toggle->text() == u"显示我的关系能量"_s)
            toggle->click();
        QComboBox *intentions = control<QComboBox>(*window, u"意向组合框"_s);
        intentions->setCurrentIndex(intention);
        emit intentions->activated(intention);
        control<QPushButton>(*window, u"交往级别设置按钮"_s)->click();
    }
    relations::RelationLevelWindow *level_window() { return window->relation_windows()->relation_level_window(); }
    template <class T> T *in_window(const char16_t *name) {
        return control<T>(*level_window(), QString::fromUtf16(name));
    }
    QTreeWidget *list() { return in_window<QTreeWidget>(u"交往设置超级列表框"); }
    QStringList row(int r) {
        QStringList cells;
        for (int col = 0; col < 7; ++col)
            cells << list()->topLevelItem(r)->text(col);
        return cells;
    }
    void choose_level(int item) {
        QComboBox *box = in_window<QComboBox>(u"交往级别设置组合框");
        box->setCurrentIndex(item);
        emit box->activated(item);
    }
    void choose_row(int r) { list()->setCurrentItem(list()->topLevelItem(r)); }
    void double_click_row(int r) {
        choose_row(r);
        emit list()->itemDoubleClicked(list()->topLevelItem(r), 0);
    }
    QStringList level_boxes() {
        QStringList texts;
        for (const char16_t *name : {u"职权编辑框", u"商业编辑框", u"技术编辑框", u"人际编辑框", u"诚信编辑框",
                                     u"助人编辑框", u"债务编辑框", u"违法编辑框", u"关系编辑框"})
            texts << in_window<QLineEdit>(name)->text();
        return texts;
    }
    static bool holds_number(db::Database &d, int number) { return d.read_int(field::kNumber) == number; }
    void delete_person(int number) {
        ASSERT_TRUE(db::engine().delete_records([number](db::Database &d) { return holds_number(d, number); }));
        ASSERT_TRUE(db::engine().purge());
    }
};

const QString kGone = u"此人已删除或已更名，请重新打开本窗口。"_s;

TEST_F(RelationLevelWindowTest, RowsByNumberWithTheirJudgementStarsAndTheChosenPersonsLevels) {
    start_with(kPeople, kFields);
    open_window(0); // no intention yet
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, u"请先选择您的发展意向再进行设置。"_s);
    EXPECT_EQ(level_window(), nullptr);

    open_window(1);
    ASSERT_NE(level_window(), nullptr);
    EXPECT_EQ(level_window()->windowTitle(), u"人员交往设置 — 我要全面发展"_s);
    EXPECT_EQ(level_window()->height(), 496);
    ASSERT_EQ(list()->topLevelItemCount(), 3); // 张三 once
    // Ascending 项目编号; a level outside -3..3 shows no star; all levels empty: no data.
    EXPECT_EQ(row(0), (QStringList{u"王五"_s, u"弱势0"_s, u"无害"_s, QString(), u"一般交往"_s, u"√"_s, QString()}));
    EXPECT_EQ(row(1), (QStringList{u"李四"_s, u"无数据"_s, u"无数据"_s, u"×2"_s, QString(), QString(), QString()}));
    EXPECT_EQ(row(2), (QStringList{u"张三"_s, u"超人60000"_s, u"有益"_s, u"×3"_s, u"密切交往，防范风险"_s, QString(),
                                   QString()}));
    EXPECT_EQ(in_window<QLineEdit>(u"关系编辑框")->text(), u"相互认识"_s);
    EXPECT_EQ(in_window<QLineEdit>(u"职权编辑框")->text(), u"未记录"_s);
    EXPECT_EQ(level_window()->chosen_person(), 5);

    // Another row: the mark moves, its levels show, the combo box returns to 请选择.
    in_window<QComboBox>(u"交往级别设置组合框")->setCurrentIndex(3);
    list()->setCurrentItem(list()->topLevelItem(2));
    EXPECT_EQ(row(2)[5], u"√"_s);
    EXPECT_EQ(row(0)[5], QString());
    EXPECT_EQ(in_window<QLineEdit>(u"职权编辑框")->text(), u"国家级正职"_s);
    EXPECT_EQ(in_window<QComboBox>(u"交往级别设置组合框")->currentIndex(), 0);

    // 蓝星×1: every record of 张三 at once, the row and the shown stars follow.
    click(2);
    ASSERT_EQ(app_state().current_record_id, 7);
    choose_level(5);
    EXPECT_EQ(stored(2, u"星级"_s).toInt(), -1);
    EXPECT_EQ(stored(4, u"星级"_s).toInt(), -1);
    EXPECT_EQ(row(2)[3], u"×1"_s);
    EXPECT_EQ(row(2)[6], u"已改"_s);
    EXPECT_EQ(control<QLabel>(*window, u"星级图片框1"_s)->pixmap().toImage(),
              people::star_picture(people::StarPicture::Blue).toImage());
    choose_level(0); // 请选择 writes nothing
    EXPECT_EQ(stored(2, u"星级"_s).toInt(), -1);

    // 查看此人: the person in the main window, the list window minimised.
    click(5);
    in_window<QPushButton>(u"按钮1")->click();
    EXPECT_EQ(app_state().current_record_id, 7);
    EXPECT_EQ(window->tree1()->currentItem(), window->tree1()->item_at(2));
    EXPECT_TRUE(level_window()->isMinimized());

    // 交往设置 again builds the window anew for the intention now chosen.
    QPointer<relations::RelationLevelWindow> first = level_window();
    open_window(3);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(level_window(), nullptr);
    EXPECT_EQ(level_window()->windowTitle(), u"人员交往设置 — 商业方向发展"_s);

    // Another library closes it.
    open();
    EXPECT_EQ(level_window(), nullptr);
}

TEST_F(RelationLevelWindowTest, LongLevelTextsShowTheirStart) {
    // Texts an older version or another program may have stored, as long as the fields hold.
    const QString power = QString(20, u'职'), relation = QString(15, u'关');
    start_with(kPeople, {{1, {{u"姓名"_s, u"我"_s}}}, {5, {{u"职权级别"_s, power}, {u"关系级别"_s, relation}}}});
    open_window(1);
    ASSERT_NE(level_window(), nullptr);
    EXPECT_EQ(in_window<QLineEdit>(u"职权编辑框")->text(), power);
    const QStringList long_boxes = expect_long_texts_from_start(*level_window(), "chosen");
    EXPECT_TRUE(long_boxes.contains(u"职权编辑框"_s));
    EXPECT_TRUE(long_boxes.contains(u"关系编辑框"_s));
}

TEST_F(RelationLevelWindowTest, ARowWhoseNumberNowNamesAnotherOrNobodyWritesNothing) {
    start_with(kPeople, kFields);
    open_window(1);
    ASSERT_NE(level_window(), nullptr);
    list()->setCurrentItem(list()->topLevelItem(2)); // 张三
    ASSERT_TRUE(db::engine().replace([](db::Database &d) { return d.read_int(field::kNumber) == 7; },
                                     {{u"姓名"_s, u"赵六"_s}}));
    messages.clear();
    choose_level(1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"此人已删除或已更名，请重新打开本窗口。"_s);
    EXPECT_EQ(stored(2, u"星级"_s).toInt(), 3);
    EXPECT_EQ(row(2)[6], QString());
    in_window<QPushButton>(u"按钮1")->click();
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_NE(app_state().current_record_id, 7);

    // Nobody holds the number any more: the nine boxes are emptied.
    ASSERT_TRUE(db::engine().delete_records([](db::Database &d) { return d.read_int(field::kNumber) == 6; }));
    ASSERT_TRUE(db::engine().purge());
    list()->setCurrentItem(list()->topLevelItem(1));
    EXPECT_EQ(in_window<QLineEdit>(u"关系编辑框")->text(), QString());
}

TEST_F(RelationLevelWindowTest, AStaleRowShowsNobodysLevelsAndGoesNowhere) {
    start_with(kPeople, kFields);
    open_window(1);
    ASSERT_NE(level_window(), nullptr);
    click(6); // 王五 shown in the main window
    ASSERT_EQ(app_state().current_record_id, 5);
    // 张三 (7) deleted, then 赵六 added, who takes the number 7.
    delete_person(7);
    ASSERT_NE(people::open_library_db(db::engine()), nullptr);
    ASSERT_TRUE(nexalia::testing::add_nodes(db::engine(), {{u"赵六", 7, 3, 7}}));
    ASSERT_TRUE(db::engine().replace([](db::Database &d) { return holds_number(d, 7); },
                                     {{u"姓名"_s, u"赵六"_s}, {u"职权级别"_s, u"办事员"_s}}));
    messages.clear();
    choose_row(2); // 张三's row
    EXPECT_EQ(level_boxes(), QStringList(9, QString()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kGone);
    // The double click on the row says it no second time and shows nobody.
    double_click_row(2);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(app_state().current_record_id, 5);

    // 李四 (6) deleted while nobody took the number: no levels, and no jump to "我" without a word.
    delete_person(6);
    choose_row(1);
    EXPECT_EQ(level_boxes(), QStringList(9, QString()));
    ASSERT_EQ(messages.size(), 2u);
    in_window<QPushButton>(u"按钮1")->click();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].text, kGone);
    EXPECT_EQ(app_state().current_record_id, 5);
    choose_level(1);
    EXPECT_EQ(messages.size(), 4u);
    EXPECT_EQ(row(1)[6], QString()); // nothing was written, nothing is marked changed
}

TEST_F(RelationLevelWindowTest, ARefusedJumpLeavesTheWindowAsItWas) {
    start_with(kPeople, kFields);
    open_window(1);
    ASSERT_NE(level_window(), nullptr);
    click(5); // 李四 shown, in edit mode
    control<QPushButton>(*window, u"开始修改1"_s)->click();
    ASSERT_TRUE(app_state().edit_mode);

    // Cancel of the save question: the edits and the shown person stay.
    answer = ui::kCancel;
    double_click_row(2);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, u"是否保存对当前资料的修改？"_s);
    EXPECT_TRUE(app_state().edit_mode);
    EXPECT_EQ(app_state().current_record_id, 6);
    EXPECT_FALSE(level_window()->isMinimized());

    // A row whose number now names another person: the message, no question.
    ASSERT_TRUE(db::engine().replace([](db::Database &d) { return holds_number(d, 5); }, {{u"姓名"_s, u"赵六"_s}}));
    messages.clear();
    choose_row(0);
    in_window<QPushButton>(u"按钮1")->click();
    ASSERT_EQ(messages.size(), 2u); // the row's levels, then the jump
    EXPECT_EQ(messages[1].text, kGone);
    EXPECT_TRUE(app_state().edit_mode);
    EXPECT_FALSE(level_window()->isMinimized());

    // The jump that shows the person minimises the window.
    answer = ui::kNo;
    double_click_row(2);
    EXPECT_EQ(app_state().current_record_id, 7);
    EXPECT_TRUE(level_window()->isMinimized());
}

TEST_F(RelationLevelWindowTest, ACancelledFileDialogLeavesNoIntentionChosen) {
    start_with(kPeople, kFields);
    open_window(3);
    QPointer<relations::RelationLevelWindow> first = level_window();
    ASSERT_FALSE(first.isNull());
    ui::set_file_dialog_handler([](const ui::FileDialogRequest &) { return QStringList(); });
    window->toolbar_action(2)->trigger(); // 打开, and the dialog cancelled
    EXPECT_EQ(control<QComboBox>(*window, u"意向组合框"_s)->currentIndex(), 0);
    messages.clear();
    control<QPushButton>(*window, u"交往级别设置按钮"_s)->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"请先选择您的发展意向再进行设置。"_s);
    EXPECT_EQ(level_window(), first.data()); // not built anew without an intention
}

TEST_F(RelationLevelWindowTest, AnEmptyListChoosesNobody) {
    start_with({{u"我", 0, -1, 1}}, {});
    open_window(1);
    ASSERT_NE(level_window(), nullptr);
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    in_window<QPushButton>(u"按钮1")->click();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, u"请点击选择要查看的人员。"_s);
}

TEST_F(RelationLevelWindowTest, WithoutAMePersonTheOwnWeightsAreZero) {
    // The root is a group; the shown person's levels must not stand in for the user's own.
    start_with({{u"我", 0, -1, 1, 4}, {u"张三", 1, 0, 7}, {u"钱七", 2, 0, 8}},
               {{7, {{u"姓名"_s, u"张三"_s}, {u"职权级别"_s, u"办事员"_s}, {u"关系级别"_s, u"亲密无间"_s}}},
                {8, {{u"姓名"_s, u"钱七"_s}, {u"职权级别"_s, u"国家级正职"_s}}}});
    click(2); // 钱七 shown
    window->relation_windows()->open_relation_level_window(2, 0);
    ASSERT_NE(level_window(), nullptr);
    ASSERT_EQ(list()->topLevelItemCount(), 2);
    EXPECT_EQ(row(0)[4], u"密切交往"_s); // 办事员 (50) above the own weight 0
}

} // namespace
} // namespace nexalia::app::testing
