// Showing, editing and saving a person through the record pages of the main
// window, driven through their real widgets.
#include "app_fixture.h"

#include "library/person_schema.h"
#include "people/tree_store.h"
#include "people/ui/indicator_images.h"
#include "people/ui/library_tree.h"
#include "people/ui/person_tree_widget.h"
#include "people/ui/record_session.h"
#include "people/ui/tree_images.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/spinner.h"
#include "tests/support/library_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace nexalia::app::testing {
namespace {

namespace field = people::field;

// 我; 张三 in 朋友 and in 同事 (one person, two nodes); 李四, a woman; the group 空组.
const QList<nexalia::testing::LibraryNode> kPeople = {
    {u"我", 0, -1, 1},       {u"朋友", 1, 0, 2, 4}, {u"张三", 2, 1, 5},      {u"同事", 3, 0, 3, 4},
    {u"张三", 4, 3, 5},      {u"李四", 5, 3, 6, 2}, {u"空组", 6, 0, 4, 4},
};

class RecordPagesTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        clock::set_fixed_now(dates::from_ymd_hms(2012, 1, 1, 9, 30, 0));
        file = path(QStringLiteral("人际.edb"));
        db::Engine engine;
        ASSERT_TRUE(nexalia::testing::make_library(engine, file, kPeople));
        // 张三's record, the same in both nodes.
        const QList<QPair<QString, QVariant>> zhang = {
            {u"姓名"_s, u"张三"_s}, {u"性别"_s, 1}, {u"婚姻"_s, 2}, {u"出生日"_s, dates::from_ymd(1990, 2, 4)},
            {u"生日准确"_s, true}, {u"称呼称谓"_s, u"老张"_s}, {u"通讯地址"_s, u"北京"_s}, {u"常规备注"_s, u"备注一"_s},
            {u"网名"_s, u"三儿"_s}, {u"爱好"_s, u"围棋"_s}, {u"个人备注"_s, u"备注二"_s}, {u"单位名称"_s, u"某厂"_s},
            {u"职业类型"_s, 2}, {u"职业备注"_s, u"备注三"_s}, {u"家庭电话"_s, u"010-1"_s}, {u"移动电话1"_s, u"138"_s},
            {u"移动电话2"_s, u"139"_s}};
        ASSERT_TRUE(engine.replace([](db::Database &d) { return d.read_int(field::kNumber) == 5; }, zhang));
        ASSERT_TRUE(engine.replace([](db::Database &d) { return d.read_int(field::kNumber) == 6; },
                                   {{u"姓名"_s, u"李四"_s}, {u"性别"_s, 2}, {u"出生日"_s, dates::from_ymd(100, 1, 1)}}));
        engine.close_all();
        ui::set_file_dialog_handler([this](const ui::FileDialogRequest &) { return QStringList{file}; });
        start();
        window->toolbar_action(2)->trigger();
        ASSERT_EQ(app_state().library_open, 1);
    }
    void TearDown() override {
        ui::set_file_dialog_handler({});
        clock::reset_clock();
        AppFixture::TearDown();
    }
    void click(int n) {
        people::PersonTreeWidget *tree = window->tree1();
        QTreeWidgetItem *item = tree->item_at(n);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    template <class T> T *c(const char16_t *name) { return control<T>(*window, QString::fromUtf16(name)); }
    QString text(const char16_t *name) {
        if (auto *e = window->findChild<QLineEdit *>(QString::fromUtf16(name)))
            return e->text();
        if (auto *t = window->findChild<QTextEdit *>(QString::fromUtf16(name)))
            return t->toPlainText();
        if (auto *l = window->findChild<QLabel *>(QString::fromUtf16(name)))
            return l->text();
        return u"<none>"_s;
    }
    QVariant stored(int position, const QString &name) {
        return people::go_to_position(db::engine(), position) ? db::engine().read(name) : QVariant();
    }
    void press(const char16_t *spinner, bool up) {
        ui::Spinner *s = c<ui::Spinner>(spinner);
        (up ? s->up_button() : s->down_button())->click();
    }

    QString file;
};

TEST_F(RecordPagesTest, APersonFillsEveryPageAndAGroupLeavesThemAlone) {
    click(2);
    const struct { const char16_t *control, *value; } shown[] = {
        {u"姓名编辑框1", u"张三"}, {u"姓名编辑框2", u"张三"}, {u"称呼称谓编辑框", u"老张"}, {u"通讯地址编辑框", u"北京"},
        {u"常规备注编辑框", u"备注一"}, {u"爱好编辑框", u"围棋"}, {u"个人备注编辑框", u"备注二"},
        {u"单位名称编辑框", u"某厂"}, {u"职业备注编辑框", u"备注三"}, {u"年龄编辑框", u"22"},
        {u"英文名标签", u"网名"}, {u"英文名编辑框", u"三儿"},  // the first further name filled in
        {u"生肖编辑框", u"蛇"}, {u"星座编辑框", u"水瓶座"},  // 4 February 1990 lies before 立春's moment
        {u"公历农历标签", u"公历"}, {u"年标签", u"1990年"}, {u"月标签", u"2月"}, {u"日标签", u"4日"},
    };
    for (const auto &s : shown)
        EXPECT_EQ(text(s.control), QString::fromUtf16(s.value)) << QString::fromUtf16(s.control).toStdString();
    EXPECT_EQ(c<QComboBox>(u"性别组合框2")->currentIndex(), 1);
    EXPECT_EQ(c<QComboBox>(u"婚姻组合框")->currentIndex(), 2);
    EXPECT_EQ(c<QComboBox>(u"职业类型组合框")->currentIndex(), 2);
    EXPECT_TRUE(c<QCheckBox>(u"准确生日选择框")->isChecked());
    EXPECT_EQ(app_state().current_record_id, 5);
    EXPECT_EQ(window->status_part(0)->text(), u" 当前资料人物路径：我\\朋友\\张三"_s);

    // A group: the pages, the person and the path stay.
    window->tabs()->setCurrentIndex(kPersonalPage);
    click(6);
    EXPECT_EQ(text(u"姓名编辑框1"), u"张三"_s);
    EXPECT_EQ(app_state().current_record_id, 5);
    EXPECT_EQ(window->tabs()->currentIndex(), kPersonalPage);
    // The other node of the same person keeps the page; another person goes to page 0.
    click(4);
    EXPECT_EQ(window->tabs()->currentIndex(), kPersonalPage);
    EXPECT_EQ(window->status_part(0)->text(), u" 当前资料人物路径：我\\同事\\张三"_s);
    click(5);
    EXPECT_EQ(window->tabs()->currentIndex(), kGeneralPage);
    EXPECT_EQ(text(u"生肖编辑框"), u"未知"_s);  // 100-01-01 counts as unknown
    EXPECT_EQ(text(u"星座编辑框"), u"未知"_s);
    EXPECT_FALSE(c<QLabel>(u"未知岁标签")->isHidden());
    EXPECT_EQ(text(u"公历农历标签"), u"未知"_s);
    EXPECT_FALSE(c<QCheckBox>(u"准确生日选择框")->isEnabled());
}

TEST_F(RecordPagesTest, EditModeUnlocksSavesEveryCopyAndCancelWritesNothing) {
    click(2);
    window->tabs()->setCurrentIndex(kGeneralPage);
    QPushButton *start = c<QPushButton>(u"开始修改1");
    start->click();
    ASSERT_EQ(app_state().edit_mode, 1);
    EXPECT_EQ(start->text(), u"保存"_s);
    EXPECT_EQ(c<QPushButton>(u"开始修改2")->text(), u"保存"_s);
    EXPECT_FALSE(window->tree1()->isEnabled());
    EXPECT_FALSE(window->record_box_locked(1));
    EXPECT_TRUE(c<QLabel>(u"掩盖透明标签a")->isHidden());
    EXPECT_FALSE(c<QWidget>(u"生日日期框")->isHidden());
    EXPECT_TRUE(c<QLabel>(u"年标签")->isHidden());
    EXPECT_EQ(app_state().edited_mobile_phone_2, u"139"_s);  // the contact texts are loaded
    EXPECT_EQ(text(u"农历标签"), u"农历 1990年1月9日"_s);

    // Typing on page 0 mirrors the name into page 1; the age moves the birth year.
    QLineEdit *name = c<QLineEdit>(u"姓名编辑框1");
    name->setText(u"张三丰"_s);
    EXPECT_EQ(text(u"姓名编辑框2"), u"张三丰"_s);
    c<QLineEdit>(u"年龄编辑框")->setText(u"30"_s);
    c<QLineEdit>(u"称呼称谓编辑框")->setText(u"张老师"_s);
    c<QComboBox>(u"性别组合框1")->setCurrentIndex(2);
    start->click();  // saves
    EXPECT_EQ(app_state().edit_mode, 0);
    EXPECT_EQ(start->text(), u"开始修改"_s);
    EXPECT_TRUE(window->tree1()->isEnabled());
    EXPECT_TRUE(window->record_box_locked(1));
    EXPECT_TRUE(app_state().edited_mobile_phone_2.isEmpty());
    for (int position : {2, 4}) {
        EXPECT_EQ(stored(position, u"姓名"_s).toString(), u"张三丰"_s) << position;
        EXPECT_EQ(stored(position, u"称呼称谓"_s).toString(), u"张老师"_s) << position;
        EXPECT_EQ(dates::to_qdate(stored(position, u"出生日"_s).toDouble()), QDate(1982, 2, 4)) << position;
        EXPECT_EQ(stored(position, field::kImage).toInt(), 2) << position;
        EXPECT_EQ(people::item_image(window->tree1()->item_at(position)), 2) << position;
        EXPECT_EQ(stored(position, u"移动电话2"_s).toString(), u"139"_s) << position;
    }

    // Cancel: nothing written, the stored values back in the boxes.
    start->click();
    name->setText(u"不该保存"_s);
    c<QPushButton>(u"取消1")->click();
    EXPECT_EQ(app_state().edit_mode, 0);
    EXPECT_EQ(name->text(), u"张三丰"_s);
    EXPECT_EQ(stored(2, u"姓名"_s).toString(), u"张三丰"_s);
}

TEST_F(RecordPagesTest, ADateBoxLeftAtTodayKeepsTheStoredBirthDate) {
    click(5);  // 李四, born on the unknown date
    c<QPushButton>(u"开始修改1")->click();
    c<QPushButton>(u"开始修改1")->click();
    EXPECT_EQ(dates::date_to_yyyymmdd(stored(5, u"出生日"_s).toDouble()), 1000101);
}

TEST_F(RecordPagesTest, CalendarSwitchAndExactBoxWriteEveryCopyAtOnce) {
    click(2);
    window->tabs()->setCurrentIndex(kPersonalPage);
    press(u"公历农历调节器", true);
    EXPECT_EQ(text(u"公历农历标签"), u"农历"_s);
    EXPECT_EQ(text(u"月标签"), u"1月"_s);
    EXPECT_EQ(text(u"日标签"), u"9日"_s);
    c<QCheckBox>(u"准确生日选择框")->click();  // ticked before: now not
    for (int position : {2, 4}) {
        EXPECT_TRUE(stored(position, u"显示农历"_s).toBool()) << position;
        EXPECT_FALSE(stored(position, u"生日准确"_s).toBool()) << position;
    }
    press(u"公历农历调节器", false);
    EXPECT_EQ(text(u"公历农历标签"), u"公历"_s);
    EXPECT_FALSE(stored(4, u"显示农历"_s).toBool());
}

TEST_F(RecordPagesTest, AgeSpinnerStaysBetween0And999AndOnlyInEditMode) {
    click(2);
    QLineEdit *age = c<QLineEdit>(u"年龄编辑框");
    press(u"年龄调节器", true);
    EXPECT_EQ(age->text(), u"22"_s);  // view mode: nothing
    c<QPushButton>(u"开始修改1")->click();
    const struct { const char16_t *from; bool up; const char16_t *to; } cases[] = {
        {u"998", true, u"999"}, {u"999", true, u"999"}, {u"1", false, u"0"}, {u"0", false, u"0"}};
    for (const auto &k : cases) {
        age->setText(QString::fromUtf16(k.from));
        press(u"年龄调节器", k.up);
        EXPECT_EQ(age->text(), QString::fromUtf16(k.to)) << QString::fromUtf16(k.from).toStdString();
    }
    QTest::keyClicks(age, u"x"_s);
    EXPECT_EQ(age->text(), u"0"_s);  // only digits
}

TEST_F(RecordPagesTest, FurtherNamesCycleFromTheRecordAndFromTheEditCopies) {
    click(2);
    window->tabs()->setCurrentIndex(kPersonalPage);
    press(u"英文名调节器", true);  // 网名 → 英文名, empty
    EXPECT_EQ(text(u"英文名标签"), u"英文名"_s);
    EXPECT_EQ(text(u"英文名编辑框"), QString());
    c<QPushButton>(u"开始修改2")->click();
    press(u"英文名调节器", true);  // 英文名 → 昵称
    QLineEdit *box = c<QLineEdit>(u"英文名编辑框");
    box->setFocus();
    QTest::keyClicks(box, u"ab"_s);
    EXPECT_EQ(app_state().edited_nickname, u"ab"_s);
    EXPECT_EQ(app_state().edited_net_name, u"三儿"_s);
    press(u"英文名调节器", true);  // 昵称 → 网名
    EXPECT_EQ(box->text(), u"三儿"_s);
    press(u"英文名调节器", false);  // back to 昵称: the typed text
    EXPECT_EQ(box->text(), u"ab"_s);
}

TEST_F(RecordPagesTest, OpeningALibraryInEditModeAsksAboutTheEditsFirst) {
    click(2);
    c<QPushButton>(u"开始修改1")->click();
    c<QLineEdit>(u"称呼称谓编辑框")->setText(u"改了"_s);
    int dialogs = 0;
    ui::set_file_dialog_handler([&](const ui::FileDialogRequest &) {
        ++dialogs;
        return QStringList();  // cancelled
    });
    const struct { int answer; bool still_editing; bool dialog; const char16_t *stored; } cases[] = {
        {ui::kCancel, true, false, u"老张"},
        {ui::kNo, false, true, u"老张"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.answer);
        messages.clear();
        dialogs = 0;
        answer = k.answer;
        window->toolbar_action(2)->trigger();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front().text, u"是否保存对当前资料的修改？"_s);
        EXPECT_EQ(app_state().edit_mode == 1, k.still_editing);
        EXPECT_EQ(dialogs > 0, k.dialog);
        EXPECT_EQ(stored(2, u"称呼称谓"_s).toString(), QString::fromUtf16(k.stored));
    }
}

TEST_F(RecordPagesTest, TheIndicatorsTellADueContactAndACustomer) {
    // 李四 is a customer with a plan due today.
    db::Engine &engine = db::engine();
    ASSERT_TRUE(people::go_to_position(engine, 5));
    ASSERT_TRUE(engine.write(u"客户类别"_s, u"1"_s));
    ASSERT_TRUE(engine.write(u"事件提醒"_s, u"2012-1-1■拜访■■■0■0■未完成■◎"_s));
    click(5);
    auto shows = [this](const char16_t *label, people::Indicator which) {
        return c<QLabel>(label)->pixmap().toImage() == people::indicator_image(which).toImage();
    };
    EXPECT_TRUE(shows(u"客户图片框", people::Indicator::Customer));
    click(2);
    EXPECT_TRUE(shows(u"客户图片框", people::Indicator::NotCustomer));
    EXPECT_TRUE(shows(u"联系图片框", people::Indicator::Contact));
}

} // namespace
} // namespace nexalia::app::testing
