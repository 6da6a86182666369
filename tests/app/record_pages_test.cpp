// Showing, editing and saving a person through the record pages of the main
// window, driven through their real widgets.
#include "app_fixture.h"

#include "library/person_schema.h"
#include "people/tree_store.h"
#include "people/ui/indicator_images.h"
#include "people/ui/library_tree.h"
#include "people/ui/materials_page.h"
#include "people/ui/person_tree_widget.h"
#include "people/ui/record_session.h"
#include "people/ui/tree_images.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/spinner.h"
#include "tests/support/library_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace nexalia::app::testing {
namespace {

namespace field = people::field;

// 我; 张三 in 朋友 and in 同事 (one person, two nodes); 李四, a woman; the group 空组.
const QList<nexalia::testing::LibraryNode> kPeople = {
    {u"我", 0, -1, 1},  {u"朋友", 1, 0, 2, 4}, {u"张三", 2, 1, 5},    {u"同事", 3, 0, 3, 4},
    {u"张三", 4, 3, 5}, {u"李四", 5, 3, 6, 2}, {u"空组", 6, 0, 4, 4},
};

// Opens the library kPeople before each test, with the clock fixed. 张三's record number 5 has a
// value for every field the pages show. 李四's record number 6 has a birth date in year 100.
class RecordPagesTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Ages, lunar dates and due reminders below are reckoned from this moment; TearDown puts
        // the real clock back.
        clock::set_fixed_now(dates::from_ymd_hms(2012, 1, 1, 9, 30, 0));
        file = path(QStringLiteral("人际.edb"));
        db::Engine engine;
        // Built with a local engine, then closed, before the window exists; the window later reads
        // the file through db::engine().
        ASSERT_TRUE(nexalia::testing::make_library(engine, file, kPeople));
        // 张三's record, the same in both nodes.
        const QList<QPair<QString, QVariant>> zhang = {{u"姓名"_s, u"张三"_s},
                                                       {u"性别"_s, 1},
                                                       {u"婚姻"_s, 2},
                                                       {u"出生日"_s, dates::from_ymd(1990, 2, 4)},
                                                       {u"生日准确"_s, true},
                                                       {u"称呼称谓"_s, u"老张"_s},
                                                       {u"通讯地址"_s, u"北京"_s},
                                                       {u"常规备注"_s, u"备注一"_s},
                                                       {u"网名"_s, u"三儿"_s},
                                                       {u"爱好"_s, u"围棋"_s},
                                                       {u"个人备注"_s, u"备注二"_s},
                                                       {u"单位名称"_s, u"某厂"_s},
                                                       {u"职业类型"_s, 2},
                                                       {u"职业备注"_s, u"备注三"_s},
                                                       {u"家庭电话"_s, u"010-1"_s},
                                                       {u"移动电话1"_s, u"138"_s},
                                                       {u"移动电话2"_s, u"139"_s}};
        // The predicate matches every record numbered 5, so both 张三 nodes (tree positions 2 and 4)
        // get the same fields; tests later check that saves reach both.
        ASSERT_TRUE(engine.replace([](db::Database &d) { return d.read_int(field::kNumber) == 5; }, zhang));
        ASSERT_TRUE(
            engine.replace([](db::Database &d) { return d.read_int(field::kNumber) == 6; },
                           {{u"姓名"_s, u"李四"_s}, {u"性别"_s, 2}, {u"出生日"_s, dates::from_ymd(100, 1, 1)}}));
        engine.close_all();
        // Every file dialog answers with the library path, so the toolbar's open action below
        // opens this file without user input; some tests swap in their own handler.
        ui::set_file_dialog_handler([this](const ui::FileDialogRequest &) { return QStringList{file}; });
        start();
        window->toolbar_action(2)->trigger();
        ASSERT_TRUE(app_state().library_open);
    }
    // The default dialog handler and the real clock are restored so that neither leaks into later
    // tests.
    void TearDown() override {
        ui::set_file_dialog_handler({});
        clock::reset_clock();
        AppFixture::TearDown();
    }
    // Clicks the centre of tree item n as a mouse would; the item is scrolled into view first so
    // its visual rectangle lies inside the viewport.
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
    // Reads field `name` of the record at tree position `position` straight from the database,
    // bypassing the widgets. It gives an invalid QVariant if the position cannot be reached.
    QVariant stored(int position, const QString &name) {
        return people::go_to_position(db::engine(), position) ? db::engine().read(name) : QVariant();
    }
    // Clicks the up or down button of the spinner named `spinner`, as the user would.
    void press(const char16_t *spinner, bool up) {
        ui::Spinner *s = c<ui::Spinner>(spinner);
        (up ? s->up_button() : s->down_button())->click();
    }

    QString file;
};

TEST_F(RecordPagesTest, EveryPageStaysInViewModeAfterOpeningAndAfterAnEdit) {
    expect_view_mode(*window, "after opening");
    click(2);
    expect_view_mode(*window, "with a person shown");
    // In view mode a change of gender cannot reach the record.
    QComboBox *gender = c<QComboBox>(u"性别组合框1");
    // The gender box is opened and moved down while the page is still in view mode.
    QTest::mouseClick(gender, Qt::LeftButton);
    QTest::keyClick(gender, Qt::Key_Down);
    // Two clicks enter edit mode and save at once. The stored gender is still 1 only if the
    // view-mode change never reached the box.
    c<QPushButton>(u"开始修改1")->click();
    c<QPushButton>(u"开始修改1")->click();
    EXPECT_EQ(stored(2, u"性别"_s).toInt(), 1);
    expect_view_mode(*window, "after an edit");
}

TEST_F(RecordPagesTest, APersonFillsEveryPageAndAGroupLeavesThemAlone) {
    click(2);
    const struct {
        const char16_t *control, *value;
    } shown[] = {
        {u"姓名编辑框1", u"张三"},
        {u"姓名编辑框2", u"张三"},
        {u"称呼称谓编辑框", u"老张"},
        {u"通讯地址编辑框", u"北京"},
        {u"常规备注编辑框", u"备注一"},
        {u"爱好编辑框", u"围棋"},
        {u"个人备注编辑框", u"备注二"},
        {u"单位名称编辑框", u"某厂"},
        {u"职业备注编辑框", u"备注三"},
        {u"年龄编辑框", u"22"},
        {u"英文名标签", u"网名"},
        {u"英文名编辑框", u"三儿"}, // the first further name filled in
        {u"生肖编辑框", u"蛇"},
        {u"星座编辑框", u"水瓶座"}, // 4 February 1990 lies before 立春's moment
        {u"公历农历标签", u"公历"},
        {u"年标签", u"1990年"},
        {u"月标签", u"2月"},
        {u"日标签", u"4日"},
    };
    // Each control is compared with the value from 张三's record; the name in the failure message
    // tells which control differed.
    for (const auto &s : shown)
        EXPECT_EQ(text(s.control), QString::fromUtf16(s.value)) << QString::fromUtf16(s.control).toStdString();
    EXPECT_EQ(c<QComboBox>(u"性别组合框2")->currentIndex(), 1);
    EXPECT_EQ(c<QComboBox>(u"婚姻组合框")->currentIndex(), 2);
    EXPECT_EQ(c<QComboBox>(u"职业类型组合框")->currentIndex(), 2);
    EXPECT_TRUE(c<QCheckBox>(u"准确生日选择框")->isChecked());
    EXPECT_EQ(app_state().current_record_id, 5);
    // The path joins the tree names from the root to the clicked node with backslashes.
    EXPECT_EQ(window->status_part(0)->text(), u" 当前资料人物路径：我\\朋友\\张三"_s);

    // A group: the pages, the person and the path stay.
    window->tabs()->setCurrentIndex(kPersonalPage);
    // Position 6 is the group 空组. Clicking it changes neither the shown person, nor the current
    // record id, nor the page.
    click(6);
    EXPECT_EQ(text(u"姓名编辑框1"), u"张三"_s);
    EXPECT_EQ(app_state().current_record_id, 5);
    EXPECT_EQ(window->tabs()->currentIndex(), kPersonalPage);
    // The other node of the same person keeps the page; another person goes to page 0.
    click(4);
    EXPECT_EQ(window->tabs()->currentIndex(), kPersonalPage);
    EXPECT_EQ(window->status_part(0)->text(), u" 当前资料人物路径：我\\同事\\张三"_s);
    // 李四 is another person, so the window returns to the general page and shows her unknown birth
    // date.
    click(5);
    EXPECT_EQ(window->tabs()->currentIndex(), kGeneralPage);
    EXPECT_EQ(text(u"生肖编辑框"), u"未知"_s); // 100-01-01 counts as unknown
    EXPECT_EQ(text(u"星座编辑框"), u"未知"_s);
    EXPECT_FALSE(c<QLabel>(u"未知岁标签")->isHidden());
    EXPECT_EQ(text(u"公历农历标签"), u"未知"_s);
    // With no known birth date, the exact-birthday box cannot be ticked.
    EXPECT_FALSE(c<QCheckBox>(u"准确生日选择框")->isEnabled());
}

TEST_F(RecordPagesTest, EditModeUnlocksSavesEveryCopyAndCancelWritesNothing) {
    click(2);
    window->tabs()->setCurrentIndex(kGeneralPage);
    QPushButton *start = c<QPushButton>(u"开始修改1");
    start->click();
    ASSERT_TRUE(app_state().edit_mode);
    EXPECT_EQ(start->text(), u"保存"_s);
    EXPECT_EQ(c<QPushButton>(u"开始修改2")->text(), u"保存"_s);
    EXPECT_FALSE(window->tree1()->isEnabled());
    // Entering edit mode unlocks the boxes, hides the covering label and shows the date box in
    // place of the year label.
    EXPECT_FALSE(ui::is_view_locked(c<QWidget>(u"姓名编辑框1")));
    EXPECT_TRUE(c<QLabel>(u"掩盖透明标签a")->isHidden());
    EXPECT_FALSE(c<QWidget>(u"生日日期框")->isHidden());
    EXPECT_TRUE(c<QLabel>(u"年标签")->isHidden());
    EXPECT_EQ(window->session()->contact_edits().variant(people::contacts::Variant::MobilePhone2),
              u"139"_s); // the contact texts are loaded
    // 1990-02-04 in the lunar calendar, shown only while editing.
    EXPECT_EQ(text(u"农历标签"), u"农历 1990年1月9日"_s);

    // Typing on page 0 mirrors the name into page 1; the age moves the birth year.
    QLineEdit *name = c<QLineEdit>(u"姓名编辑框1");
    name->setText(u"张三丰"_s);
    EXPECT_EQ(text(u"姓名编辑框2"), u"张三丰"_s);
    c<QLineEdit>(u"年龄编辑框")->setText(u"30"_s);
    c<QLineEdit>(u"称呼称谓编辑框")->setText(u"张老师"_s);
    c<QComboBox>(u"性别组合框1")->setCurrentIndex(2);
    // The save writes every record numbered 5, so the loop checks both tree positions.
    start->click(); // saves
    EXPECT_FALSE(app_state().edit_mode);
    EXPECT_EQ(start->text(), u"开始修改"_s);
    EXPECT_TRUE(window->tree1()->isEnabled());
    EXPECT_TRUE(ui::is_view_locked(c<QWidget>(u"姓名编辑框1")));
    // After a save, the session's pending contact texts are emptied, while the stored 移动电话2 keeps
    // 139.
    EXPECT_TRUE(window->session()->contact_edits().variant(people::contacts::Variant::MobilePhone2).isEmpty());
    for (int position : {2, 4}) {
        EXPECT_EQ(stored(position, u"姓名"_s).toString(), u"张三丰"_s) << position;
        EXPECT_EQ(stored(position, u"称呼称谓"_s).toString(), u"张老师"_s) << position;
        EXPECT_EQ(dates::to_qdate(stored(position, u"出生日"_s).toDouble()), QDate(1982, 2, 4)) << position;
        // Choosing gender index 2 leaves both the stored image number and the tree item's image at
        // 2.
        EXPECT_EQ(stored(position, field::kImage).toInt(), 2) << position;
        EXPECT_EQ(people::item_image(window->tree1()->item_at(position)), 2) << position;
        EXPECT_EQ(stored(position, u"移动电话2"_s).toString(), u"139"_s) << position;
    }

    // Cancel: nothing written, the stored values back in the boxes.
    start->click();
    name->setText(u"不该保存"_s);
    // Cancel leaves edit mode and reloads the box from the stored record, so the unsaved name is
    // dropped.
    c<QPushButton>(u"取消1")->click();
    EXPECT_FALSE(app_state().edit_mode);
    EXPECT_EQ(name->text(), u"张三丰"_s);
    EXPECT_EQ(stored(2, u"姓名"_s).toString(), u"张三丰"_s);
}

TEST_F(RecordPagesTest, ADateBoxLeftAtTodayKeepsTheStoredBirthDate) {
    click(5); // 李四, born on the unknown date
    // Entering edit mode and saving at once must not replace the unknown date with whatever the
    // date box shows.
    c<QPushButton>(u"开始修改1")->click();
    c<QPushButton>(u"开始修改1")->click();
    // 100-01-01 as yyyymmdd is 100 × 10000 + 0101 = 1000101, the date set in SetUp.
    EXPECT_EQ(dates::date_to_yyyymmdd(stored(5, u"出生日"_s).toDouble()), 1000101);
}

TEST_F(RecordPagesTest, CalendarSwitchAndExactBoxWriteEveryCopyAtOnce) {
    click(2);
    window->tabs()->setCurrentIndex(kPersonalPage);
    press(u"公历农历调节器", true);
    EXPECT_EQ(text(u"公历农历标签"), u"农历"_s);
    // 1990-02-04 falls on lunar month 1, day 9, the same date the edit-mode label showed.
    EXPECT_EQ(text(u"月标签"), u"1月"_s);
    EXPECT_EQ(text(u"日标签"), u"9日"_s);
    c<QCheckBox>(u"准确生日选择框")->click(); // ticked before: now not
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
    // In view mode the age spinner changes nothing.
    press(u"年龄调节器", true);
    EXPECT_EQ(age->text(), u"22"_s); // view mode: nothing
    c<QPushButton>(u"开始修改1")->click();
    const struct {
        const char16_t *from;
        bool up;
        const char16_t *to;
    } cases[] = {{u"998", true, u"999"}, {u"999", true, u"999"}, {u"1", false, u"0"}, {u"0", false, u"0"}};
    for (const auto &k : cases) {
        age->setText(QString::fromUtf16(k.from));
        press(u"年龄调节器", k.up);
        EXPECT_EQ(age->text(), QString::fromUtf16(k.to)) << QString::fromUtf16(k.from).toStdString();
    }
    // A typed letter is refused, so the box keeps 0.
    QTest::keyClicks(age, u"x"_s);
    EXPECT_EQ(age->text(), u"0"_s); // only digits
}

// The columns, in the age frame's coordinates, where a control of the frame
// draws anything but its own background: the ink of its text. `edge` leaves
// out the box's rounded border.
struct Ink {
    // left = INT_MAX and right = -1 mean no ink was found; any inked column pulls both into range.
    int left = INT_MAX, right = -1;
};
// Grabs the widget as drawn and finds the leftmost and rightmost columns whose pixels differ from
// the background. Each column is shifted by the widget's x so that columns of two widgets in one
// frame can be compared.
Ink ink_in_frame(QWidget *w, int edge) {
    const QImage image = w->grab().toImage();
    // The background colour is sampled inside the border at the right edge and at mid-height. That
    // column must be blank for the scan to find only text.
    const QRgb background = image.pixel(image.width() - 1 - edge, image.height() / 2);
    Ink ink;
    for (int y = edge; y < image.height() - edge; ++y)
        for (int x = edge; x < image.width() - edge; ++x)
            if (image.pixel(x, y) != background) {
                ink.left = std::min(ink.left, w->x() + x);
                ink.right = std::max(ink.right, w->x() + x);
            }
    return ink;
}

TEST_F(RecordPagesTest, AnUnknownAgeOrBirthdayShowsNoNumbers) {
    // With the clock at 2012-01-01, 张三 is born today. His age now differs from 李四's, yet both must
    // be hidden under 未知.
    ASSERT_TRUE(db::engine().replace([](db::Database &d) { return d.read_int(field::kNumber) == 5; },
                                     {{u"出生日"_s, dates::from_ymd(2012, 1, 1)}})); // 张三 born today
    QWidget *frame = c<QWidget>(u"年龄外形框");
    // 李四 (born on the unknown date) and 张三 have different ages under 未知,
    // and neither shows through: in view and in edit mode the frame looks the same.
    for (bool editing : {false, true}) {
        QImage grabs[2];
        QString ages[2];
        for (int k : {0, 1}) {
            // k = 0 shows 李四 (position 5) and k = 1 shows 张三 (position 2).
            click(k == 0 ? 5 : 2);
            if (editing)
                c<QPushButton>(u"开始修改1")->click();
            EXPECT_FALSE(c<QLabel>(u"未知岁标签")->isHidden());
            ages[k] = text(u"年龄编辑框");
            grabs[k] = frame->grab().toImage();
            if (editing) {
                if (k == 0) { // no lunar year 0 for the unknown birthday
                    EXPECT_EQ(text(u"农历标签"), QString());
                }
                // Cancel leaves edit mode; the tree is disabled while editing, so without this the
                // next click could not change the person.
                c<QPushButton>(u"取消1")->click();
            }
        }
        EXPECT_NE(ages[0], ages[1]);
        // Identical grabs mean neither age's digits show through the 未知 label.
        EXPECT_EQ(grabs[0], grabs[1]) << "editing " << editing;
    }
}

TEST_F(RecordPagesTest, TheAgeUnitFollowsTheDigitsAsTheyAreDrawn) {
    click(2);
    c<QPushButton>(u"开始修改1")->click();
    QLineEdit *age = c<QLineEdit>(u"年龄编辑框");
    QLabel *unit = c<QLabel>(u"岁标签");
    for (const QString &digits : {u"7"_s, u"42"_s, u"128"_s, u"888"_s}) {
        age->setText(digits);
        ASSERT_FALSE(unit->isHidden());
        // edge 2 keeps the age box's rounded border out of its ink; the unit label has no border,
        // so it uses 0.
        const Ink number = ink_in_frame(age, 2), after = ink_in_frame(unit, 0);
        // One or two blank columns between the last digit and 岁.
        const int gap = after.left - number.right - 1;
        EXPECT_GE(gap, 1) << digits.toStdString();
        EXPECT_LE(gap, 2) << digits.toStdString();
    }
}

TEST_F(RecordPagesTest, BoxesFilledWithLongTextsShowTheirStart) {
    // Every text field of 张三's record pages as long as it may be (the fields
    // from the materials on hold the program's own lists and levels).
    QList<QPair<QString, QVariant>> full;
    // Only the text fields listed before 图片资料 are filled. Each gets f.length copies of 测, cut by
    // text::gb_left to the field's length.
    for (const db::FieldDef &f : library::person_fields()) {
        if (f.name == u"图片资料"_s)
            break;
        if (f.type == db::FieldType::Text)
            full.append({f.name, text::gb_left(QString(f.length, u'测'), f.length)});
    }
    ASSERT_TRUE(db::engine().replace([](db::Database &d) { return d.read_int(field::kNumber) == 5; }, full));
    click(2);
    // The helper checks the boxes in view mode; the names it returns must include each box listed
    // below.
    const QStringList long_boxes = expect_long_texts_from_start(*window, "view mode");
    for (const char16_t *box :
         {u"姓名编辑框1", u"通讯地址编辑框", u"移电编辑框1", u"个邮编辑框1", u"家庭住址编辑框", u"单邮编辑框2"})
        EXPECT_TRUE(long_boxes.contains(QString::fromUtf16(box))) << QString::fromUtf16(box).toStdString();
    c<QPushButton>(u"开始修改1")->click();
    expect_long_texts_from_start(*window, "edit mode");
    // Typing keeps its caret where it types.
    QLineEdit *address = c<QLineEdit>(u"通讯地址编辑框");
    address->setFocus();
    address->end(false);
    // A backspace at the end of a full box must leave the caret at the end, not jump it back to
    // the start.
    QTest::keyClick(address, Qt::Key_Backspace);
    EXPECT_EQ(address->cursorPosition(), address->text().size());
    c<QPushButton>(u"取消1")->click();
    expect_long_texts_from_start(*window, "after a cancel");
}

TEST_F(RecordPagesTest, FurtherNamesCycleFromTheRecordAndFromTheEditCopies) {
    click(2);
    window->tabs()->setCurrentIndex(kPersonalPage);
    // In view mode the spinner still moves the label to the next further name and shows its empty
    // value.
    press(u"英文名调节器", true); // 网名 → 英文名, empty
    EXPECT_EQ(text(u"英文名标签"), u"英文名"_s);
    EXPECT_EQ(text(u"英文名编辑框"), QString());
    c<QPushButton>(u"开始修改2")->click();
    press(u"英文名调节器", true); // 英文名 → 昵称
    QLineEdit *box = c<QLineEdit>(u"英文名编辑框");
    box->setFocus();
    QTest::keyClicks(box, u"ab"_s);
    // Each further name keeps its own pending text in the session, and 网名 still holds the stored
    // 三儿.
    EXPECT_EQ(*window->session()->contact_edits().further_name(u"昵称"_s), u"ab"_s);
    EXPECT_EQ(*window->session()->contact_edits().further_name(u"网名"_s), u"三儿"_s);
    press(u"英文名调节器", true); // 昵称 → 网名
    EXPECT_EQ(box->text(), u"三儿"_s);
    // Going back to 昵称 shows the text typed there, not the stored one.
    press(u"英文名调节器", false); // back to 昵称: the typed text
    EXPECT_EQ(box->text(), u"ab"_s);
}

TEST_F(RecordPagesTest, OpeningALibraryInEditModeAsksAboutTheEditsFirst) {
    click(2);
    c<QPushButton>(u"开始修改1")->click();
    c<QLineEdit>(u"称呼称谓编辑框")->setText(u"改了"_s);
    int dialogs = 0;
    // Each file dialog is counted and answered as cancelled, so no library is actually opened.
    ui::set_file_dialog_handler([&](const ui::FileDialogRequest &) {
        ++dialogs;
        return QStringList(); // cancelled
    });
    const struct {
        int answer;
        bool still_editing;
        bool dialog;
        const char16_t *stored;
    } cases[] = {
        {ui::kCancel, true, false, u"老张"},
        {ui::kNo, false, true, u"老张"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.answer);
        messages.clear();
        dialogs = 0;
        // The fixture answers the save question with this value.
        answer = k.answer;
        window->toolbar_action(2)->trigger();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front().text, u"是否保存对当前资料的修改？"_s);
        EXPECT_EQ(app_state().edit_mode, k.still_editing);
        EXPECT_EQ(dialogs > 0, k.dialog);
        EXPECT_EQ(stored(2, u"称呼称谓"_s).toString(), QString::fromUtf16(k.stored));
    }
}

TEST_F(RecordPagesTest, TheIndicatorsTellADueContactAndACustomer) {
    // 李四 is a customer with a plan due today.
    db::Engine &engine = db::engine();
    // Written straight into 李四's record before she is clicked, so the window reads these values
    // when she is shown.
    ASSERT_TRUE(people::go_to_position(engine, 5));
    ASSERT_TRUE(engine.write(u"客户类别"_s, u"1"_s));
    // The reminder's date is 2012-1-1, the fixed day of the clock.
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

TEST_F(RecordPagesTest, ContactPairsKeepTypedTextsPerVariantAndMirrorTheirTwin) {
    click(2);
    window->tabs()->setCurrentIndex(kGeneralPage);
    c<QPushButton>(u"开始修改1")->click();
    auto choose = [this](const char16_t *item) {
        QAction *a = window->findChild<QAction *>(QString::fromUtf16(item));
        ASSERT_TRUE(a) << QString::fromUtf16(item).toStdString();
        a->trigger();
    };
    QLineEdit *mobile = c<QLineEdit>(u"移电编辑框1");
    EXPECT_EQ(mobile->text(), u"138"_s);
    mobile->setFocus();
    mobile->selectAll();
    // The typed number replaces the selected 138 but is still only pending.
    QTest::keyClicks(mobile, u"13700"_s);
    choose(u"个移_移动电话2");
    EXPECT_EQ(c<QPushButton>(u"移电按钮1")->text(), u"移动电话2"_s);
    // Switching the pair to 移动电话2 shows that variant's own pending text. Switching back brings
    // back 13700, not the stored 138.
    EXPECT_EQ(mobile->text(), u"139"_s); // the second number, pending
    choose(u"个移_移动电话");
    EXPECT_EQ(mobile->text(), u"13700"_s);
    // Both personal e-mail pairs on the first variant: typing on page 0 shows on page 1 too, stored once.
    QLineEdit *email = c<QLineEdit>(u"个邮编辑框1");
    email->setFocus();
    // Both pages' e-mail pairs show 个人电邮1, so the text mirrors into page 1 and is kept once in
    // PersonalEmail1.
    QTest::keyClicks(email, u"a@b.c"_s);
    EXPECT_EQ(text(u"个邮编辑框2"), u"a@b.c"_s);
    EXPECT_EQ(window->session()->contact_edits().variant(people::contacts::Variant::PersonalEmail1), u"a@b.c"_s);
    EXPECT_TRUE(window->session()->contact_edits().variant(people::contacts::Variant::PersonalEmail2).isEmpty());
    c<QPushButton>(u"开始修改1")->click(); // save
    // Position 4 is the other copy of 张三, so the save reached it too.
    EXPECT_EQ(stored(4, u"移动电话1"_s).toString(), u"13700"_s);
    EXPECT_EQ(stored(4, u"移动电话2"_s).toString(), u"139"_s);
    EXPECT_EQ(stored(2, u"个人电邮1"_s).toString(), u"a@b.c"_s);
}

TEST_F(RecordPagesTest, TheOccupationTypeNamesThePageAndTheWorkContacts) {
    click(2);
    window->tabs()->setCurrentIndex(kOccupationPage);
    c<QPushButton>(u"开始修改3")->click();
    QComboBox *type = c<QComboBox>(u"职业类型组合框");
    type->setCurrentIndex(7);
    // setCurrentIndex does not emit activated, which Qt emits only for a user choice, so it is
    // emitted by hand to run the window's handler.
    emit type->activated(7); // a student
    const struct {
        const char16_t *control, *caption;
    } captions[] = {
        {u"单位名称标签", u"学校名称"}, {u"单位职业标签", u"专业"},  {u"单位同事标签", u"同学"},
        {u"单电按钮2", u"学校电话"},    {u"单传按钮2", u"学校传真"}, {u"单邮按钮1", u"学校电邮"},
        {u"单主按钮2", u"学校主页"},
    };
    for (const auto &k : captions) {
        const QString name = QString::fromUtf16(k.control);
        const QString shown = name.endsWith(u"标签"_s) ? text(k.control) : c<QPushButton>(k.control)->text();
        EXPECT_EQ(shown, QString::fromUtf16(k.caption)) << name.toStdString();
    }
    // Cancel: named by the stored type again.
    c<QPushButton>(u"取消3")->click();
    // Cancel restores the stored type 2 and the captions it names.
    EXPECT_EQ(type->currentIndex(), 2);
    EXPECT_EQ(text(u"单位名称标签"), u"单位名称"_s);
    EXPECT_EQ(c<QPushButton>(u"单电按钮2")->text(), u"单位电话"_s);
}

TEST_F(RecordPagesTest, AWorkButtonRelabelledByTheTypeShowsTheFieldItNowNames) {
    ASSERT_TRUE(people::open_library_db(db::engine()));
    ASSERT_TRUE(db::engine().replace([](db::Database &d) { return d.read_int(field::kNumber) == 5; },
                                     {{u"单位电话1"_s, u"010-1"_s}, {u"单位传真1"_s, u"010-9"_s}}));
    click(2);
    c<QPushButton>(u"开始修改1")->click();
    // The general page's work pair shows the fax, and the user adds to it.
    window->findChild<QAction *>(u"单电_单位传真"_s)->trigger();
    QLineEdit *work = c<QLineEdit>(u"单电编辑框1");
    ASSERT_EQ(work->text(), u"010-9"_s);
    work->setFocus();
    work->end(false);
    QTest::keyClicks(work, u"x"_s);
    // Another occupation type names the pair's phone again: the box shows the phone.
    window->tabs()->setCurrentIndex(kOccupationPage);
    QComboBox *type = c<QComboBox>(u"职业类型组合框");
    type->setCurrentIndex(3);
    emit type->activated(3);
    window->tabs()->setCurrentIndex(kGeneralPage);
    EXPECT_EQ(c<QPushButton>(u"单电按钮1")->text(), u"业务电话"_s);
    EXPECT_EQ(work->text(), u"010-1"_s);
    work->setFocus();
    work->end(false);
    QTest::keyClicks(work, u"y"_s);
    c<QPushButton>(u"开始修改1")->click(); // save
    EXPECT_EQ(stored(2, u"单位电话1"_s).toString(), u"010-1y"_s);
    EXPECT_EQ(stored(2, u"单位传真1"_s).toString(), u"010-9x"_s);
}

TEST_F(RecordPagesTest, BoxesTakeNoMoreThanTheirFieldsHoldSoTheSaveStoresWhatIsShown) {
    click(2);
    c<QPushButton>(u"开始修改1")->click();
    const struct {
        int page;
        const char16_t *box, *field;
        int bytes;
    } boxes[] = {
        {kGeneralPage, u"姓名编辑框1", u"姓名", 30},           {kGeneralPage, u"称呼称谓编辑框", u"称呼称谓", 70},
        {kGeneralPage, u"家电编辑框1", u"家庭电话", 30},       {kGeneralPage, u"个邮编辑框1", u"个人电邮1", 60},
        {kPersonalPage, u"英文名编辑框", u"网名", 30},         {kPersonalPage, u"家庭住址编辑框", u"家庭住址", 120},
        {kOccupationPage, u"单位名称编辑框", u"单位名称", 80}, {kOccupationPage, u"单传编辑框2", u"单位传真1", 30},
    };
    for (const auto &b : boxes) {
        window->tabs()->setCurrentIndex(b.page);
        QLineEdit *box = c<QLineEdit>(b.box);
        box->setFocus();
        box->selectAll();
        // One hundred key events, each carrying one 汉, the way an input method delivers text.
        for (int i = 0; i < 100; ++i) { // typed key by key, as a Chinese input method hands them over
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"汉"_s);
            QCoreApplication::sendEvent(box, &key);
        }
        // 汉 takes two GB bytes, so a field of `bytes` bytes takes bytes / 2 of them. For example,
        // 姓名's 30 bytes hold 15.
        EXPECT_EQ(box->text(), QString(b.bytes / 2, u'汉')) << QString::fromUtf16(b.box).toStdString();
    }
    window->tabs()->setCurrentIndex(kGeneralPage);
    c<QPushButton>(u"开始修改1")->click(); // save
    for (const auto &b : boxes)
        EXPECT_EQ(stored(2, QString::fromUtf16(b.field)).toString(), QString(b.bytes / 2, u'汉'))
            << QString::fromUtf16(b.field).toStdString();
}

TEST_F(RecordPagesTest, ALongPasteOrPhraseKeepsWhatFitsInWholeCharactersAndTheSaveStoresIt) {
    // 𠀀 takes four GB18030 bytes (two UTF-16 units): at the cut it is kept
    // whole or left out, and nothing after it is taken.
    const QString wide = u"𠀀"_s, han = u"汉"_s;
    const struct {
        const char16_t *box, *field; // 30 and 70 bytes
        Arrival how;
        QString before;
        int caret; // -1: the whole text selected
        QString arriving, shown;
        int caret_after;
    } cases[] = {
        {u"姓名编辑框1", u"姓名", Arrival::Paste, u"张三"_s, 1, han.repeated(12) + wide + u"尾"_s,
         u"张"_s + han.repeated(12) + u"三"_s, 13},
        {u"姓名编辑框1", u"姓名", Arrival::Phrase, u"张三"_s, -1, han.repeated(13) + wide + u"尾"_s,
         han.repeated(13) + wide, 15},
        {u"称呼称谓编辑框", u"称呼称谓", Arrival::Phrase, u"老张"_s, 2, han.repeated(32) + wide + u"尾"_s,
         u"老张"_s + han.repeated(32), 34},
        {u"称呼称谓编辑框", u"称呼称谓", Arrival::Paste, u"老张"_s, -1, han.repeated(33) + wide + u"尾"_s,
         han.repeated(33) + wide, 35},
    };
    click(2);
    for (const auto &k : cases) {
        SCOPED_TRACE(QString::fromUtf16(k.box).toStdString() + (k.how == Arrival::Paste ? " paste" : " phrase"));
        c<QPushButton>(u"开始修改1")->click();
        QLineEdit *box = c<QLineEdit>(k.box);
        box->setFocus();
        box->setText(k.before);
        // A negative caret selects the whole text, so the arriving text replaces it.
        if (k.caret < 0) {
            box->selectAll();
        } else {
            box->setCursorPosition(k.caret);
        }
        insert_at_once(box, k.how, k.arriving);
        EXPECT_EQ(box->text(), k.shown);
        EXPECT_EQ(box->cursorPosition(), k.caret_after);
        // Each case saves, so the next click enters edit mode again and the stored text is
        // compared with what was shown.
        c<QPushButton>(u"开始修改1")->click(); // save
        EXPECT_EQ(stored(2, QString::fromUtf16(k.field)).toString(), k.shown);
    }
}

TEST_F(RecordPagesTest, ThePhotoIsImportedOnlyWhenItDecodesAndExportedAsStored) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString good = path(u"good.bmp"_s), bad = path(u"bad.jpg"_s), out = path(u"out.bmp"_s);
    ASSERT_TRUE(image.save(good, "BMP"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A file named .jpg whose content the image reader cannot decode.
        f.write(QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(500, 'x'));
    }
    QString chosen;
    ui::set_file_dialog_handler([&](const ui::FileDialogRequest &) { return QStringList{chosen}; });
    click(2);
    QPushButton *button = c<QPushButton>(u"头像操作按钮");
    // In view mode the button exports; with no photo stored it only shows a message.
    button->click(); // view mode, no photo: export refused
    EXPECT_EQ(messages.back().text, u"尚未加入图片。"_s);
    c<QPushButton>(u"开始修改1")->click();
    EXPECT_EQ(button->text(), u"导入图片"_s);
    chosen = bad;
    // An undecodable file is refused with a message, and the button keeps its import caption.
    button->click();
    EXPECT_EQ(messages.back().text, u"无法读取此图片文件，请选择其它图片。"_s);
    EXPECT_EQ(button->text(), u"导入图片"_s);
    chosen = good;
    button->click();
    EXPECT_EQ(button->text(), u"更换图片"_s);
    c<QPushButton>(u"开始修改1")->click();
    QFile original(good);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    // The stored photo is the file's bytes, not a re-encoded image, in both copies of 张三.
    EXPECT_EQ(stored(2, u"照片"_s).toByteArray(), bytes);
    EXPECT_EQ(stored(4, u"照片"_s).toByteArray(), bytes);
    chosen = out;
    button->click(); // export: the stored bytes, unchanged
    QFile exported(out);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readAll(), bytes);
}

TEST_F(RecordPagesTest, MaterialsAreAddedRemovedAndOpenedByPathOnly) {
    app_state().program_drive = program_dir; // the program's files stand on "◎"
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString a = path(u"a.jpg"_s), b = path(u"b c.png"_s), program = path(u"viewer"_s);
    ASSERT_TRUE(image.save(a, "JPEG") && image.save(b, "PNG"));
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    // The script must be executable by its owner to be accepted as a program to open with.
    ASSERT_TRUE(
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QStringList chosen{a, b};
    ui::set_file_dialog_handler([&](const ui::FileDialogRequest &) { return chosen; });
    QStringList opened;
    ui::set_desktop_open_handler([&](const QString &p) {
        opened << p;
        return true;
    });
    QList<QStringList> started;
    ui::set_start_program_handler([&](const QString &p, const QString &arg) {
        started << QStringList{p, arg};
        return true;
    });

    click(2);
    window->tabs()->setCurrentIndex(kMaterialsPage);
    QCoreApplication::processEvents();
    QTreeWidget *list = c<QTreeWidget>(u"影音超级列表框");
    c<QPushButton>(u"添加资料文件按钮")->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(0), u"b c.png"_s);
    const people::MaterialsPage *materials = window->findChild<people::MaterialsPage *>();
    EXPECT_EQ(materials->thumbnails().size(), 2);
    EXPECT_EQ(materials->thumbnails()[0].size(), QSize(64, 64));
    // The entries are joined by ◆ and written to every copy, including position 4.
    EXPECT_EQ(stored(4, u"图片资料"_s).toString(), u"◎/a.jpg◆◎/b c.png"_s); // every copy, portable

    // Hovering makes row 1 the hot row that the double click and the menu act on.
    QTest::mouseMove(list->viewport(), list->visualItemRect(list->topLevelItem(1)).center()); // row 1 is hot
    emit list->itemDoubleClicked(list->topLevelItem(1), 0);
    EXPECT_EQ(opened, QStringList{b});
    chosen = {program};
    c<QMenu>(u"操作")->findChild<QAction *>(u"操作_打开方式"_s)->trigger();
    ASSERT_EQ(started.size(), 1);
    // The path with a space reaches the program as one argument, not split at the space.
    EXPECT_EQ(started[0], (QStringList{program, b})); // the path is one argument
    // A non-executable file is refused: no program starts, and a message is shown.
    chosen = {path(u"a.jpg"_s)};                      // no program
    c<QMenu>(u"操作")->findChild<QAction *>(u"操作_打开方式"_s)->trigger();
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(messages.back().text, u"所选文件不是可执行的程序。"_s);

    list->topLevelItem(0)->setSelected(true);
    c<QPushButton>(u"删除资料文件按钮")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(2, u"图片资料"_s).toString(), u"◎/b c.png"_s);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), u"b c.png"_s);

    // ◆ separates stored entries, so a path containing it is refused and the stored list is left
    // unchanged.
    chosen = {path(u"x◆y.png"_s)}; // would read back as two files
    c<QPushButton>(u"添加资料文件按钮")->click();
    EXPECT_TRUE(messages.back().text.startsWith(u"以下文件的路径中含有“◆”"_s));
    EXPECT_EQ(stored(2, u"图片资料"_s).toString(), u"◎/b c.png"_s);
    ui::set_desktop_open_handler({});
    ui::set_start_program_handler({});
}

TEST_F(RecordPagesTest, OverTheEmptyPartOfTheMaterialsListNoRowIsHot) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString a = path(u"a.png"_s);
    ASSERT_TRUE(image.save(a, "PNG"));
    ui::set_file_dialog_handler([&](const ui::FileDialogRequest &) { return QStringList{a}; });
    click(2);
    window->tabs()->setCurrentIndex(kMaterialsPage);
    QCoreApplication::processEvents();
    c<QPushButton>(u"添加资料文件按钮")->click();
    QCoreApplication::processEvents();
    QTreeWidget *list = c<QTreeWidget>(u"影音超级列表框");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QMenu *menu = c<QMenu>(u"操作");
    const QPoint on_row = list->visualItemRect(list->topLevelItem(0)).center();
    const QPoint below_rows(on_row.x(), list->viewport()->height() - 5);
    // The point lies below the only row, where the list has no item.
    ASSERT_EQ(list->itemAt(below_rows), nullptr);

    QTest::mouseMove(list->viewport(), on_row);
    EXPECT_EQ(window->status_part(0)->text(), u" 文件地址："_s + a);
    list->setCurrentItem(list->topLevelItem(0));
    // Leaving the rows brings back the person's path even though row 0 is still current: the hot
    // row follows the mouse, not the selection.
    QTest::mouseMove(list->viewport(), below_rows);
    EXPECT_EQ(window->status_part(0)->text(), u" 当前资料人物路径：我\\朋友\\张三"_s);
    // No row under the mouse means no file, so the menu stays hidden.
    emit list->customContextMenuRequested(below_rows);
    EXPECT_FALSE(menu->isVisible()) << "no row under the mouse: no file to act on";
    QTest::mouseMove(list->viewport(), on_row);
    emit list->customContextMenuRequested(on_row);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

TEST_F(RecordPagesTest, AMaterialsLoadAskedForDuringALoadStopsItAndLoadsAnew) {
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::green);
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        files << path(u"p%1.png"_s.arg(i));
        ASSERT_TRUE(image.save(files.last(), "PNG"));
    }
    ASSERT_TRUE(db::engine().replace([](db::Database &d) { return d.read_int(field::kNumber) == 5; },
                                     {{u"图片资料"_s, files.join(u"◆"_s)}}));
    click(2);
    auto *page = window->findChild<people::MaterialsPage *>();
    ASSERT_TRUE(page);
    int asked = 0;
    // While the first load lets events through, the list is asked for again (twice).
    QTimer::singleShot(0, page, [&] {
        QTimer::singleShot(0, page, [&] { ++asked, page->load_related_materials(); });
        QTimer::singleShot(0, page, [&] { ++asked, page->load_related_materials(); });
    });
    window->tabs()->setCurrentIndex(kMaterialsPage);
    // Runs the event loop at most 50 times, until the load has ended and both requests were made.
    for (int i = 0; i < 50 && (page->loading() || asked < 2); ++i)
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(page->loading());
    QTreeWidget *list = c<QTreeWidget>(u"影音超级列表框");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    ASSERT_EQ(page->thumbnails().size(), 3);
    // After the interrupted loads, the list holds the three files once each, in order, with one
    // thumbnail each.
    ASSERT_EQ(page->material_paths(), files);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(list->topLevelItem(k)->text(0), u"p%1.png"_s.arg(k));
}

} // namespace
} // namespace nexalia::app::testing
