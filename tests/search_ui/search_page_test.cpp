// The search page through the main window's real widgets offscreen: the run
// and its messages, the result list, the jump to a person, the menu item,
// and rows that outlived their persons or their library.
#include "tests/app/app_fixture.h"

#include "library/person_schema.h"
#include "people/record_part.h"
#include "people/tree_edit.h"
#include "people/tree_store.h"
#include "people/ui/library_tree.h"
#include "people/ui/person_tree_widget.h"
#include "people/ui/record_session.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/tabs.h"
#include "search/ui/search_page.h"
#include "tests/support/library_builder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

// Lets gtest print a QString in a failed expectation as its text in quotes, so failures show the
// words compared.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace nexalia::app::testing {
namespace {

using Node = nexalia::testing::LibraryNode;
using Values = QList<QPair<QString, QVariant>>;

// A record page of the test: shows and saves 姓名 through a box of its own.
struct NamePart : people::RecordPart {
    void show_record(db::Database &rec, bool) override { box.setText(rec.read_text(u"姓名"_s)); }
    // The && short-circuits, so with fail set nothing is written and the save reports failure;
    // AJumpInEditModeAsksFirst uses this to make a save fail.
    bool write_record(db::Database &rec, bool) override { return !fail && rec.write(u"姓名"_s, box.text()); }
    QLineEdit box;
    bool fail = false;
};

// 我; 亲人 with 张三; the group 张家 with 张小; 李四.
const QList<Node> kTree = {{u"我", 0, -1, 1, 0},  {u"亲人", 1, 0, 2, 4}, {u"张三", 2, 1, 3, 0},
                           {u"张家", 3, 0, 4, 6}, {u"张小", 4, 3, 5, 2}, {u"李四", 5, 0, 6, 0}};

// Drives the real main window offscreen. File dialogs answer with chosen, and message boxes are
// recorded in messages and answered with reply, so each test steers both by setting these two
// fields.
class SearchPageTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Every file dialog returns the one path in chosen; open() sets it just before the toolbar
        // asks for a file.
        ui::set_file_dialog_handler([this](const ui::FileDialogRequest &) { return QStringList{chosen}; });
        // Questions answered Yes, No or Cancel.
        ui::set_message_box_handler([this](ui::MessageKind k, const QString &t, const QString &title) {
            // Each box is recorded with its kind, text and title, so tests can compare the exact
            // wording and check there was no question.
            messages.push_back({k, t, title});
            return int(reply);
        });
        // The handlers are installed before start(), so dialogs raised while the window starts up
        // already go through them.
        start();
    }
    void TearDown() override {
        ui::set_file_dialog_handler({});
        AppFixture::TearDown();
    }

    // A library file of the nodes with values written at positions, opened through toolbar button 2.
    void open(const QList<Node> &nodes, const QList<QPair<int, Values>> &values, const QString &name = u"人际.edb"_s) {
        {
            // The engine lives in this inner scope and close_all() runs before the window opens
            // the same file, so the file is written through a separate engine and released first.
            db::Engine engine;
            ASSERT_TRUE(nexalia::testing::make_library(engine, path(name), nodes, db::kShared));
            for (const auto &[position, fields] : values) {
                ASSERT_TRUE(people::go_to_position(engine, position));
                for (const auto &[field, value] : fields)
                    ASSERT_TRUE(engine.write(field, value));
            }
            engine.close_all();
        }
        chosen = path(name);
        // Toolbar button 2 asks the file dialog for a path, which the handler answers with chosen.
        window->toolbar_action(2)->trigger();
        ASSERT_TRUE(app_state().library_open);
    }
    void open_example(const QString &name = u"人际.edb"_s) {
        // Writes 姓名 and 性别 at positions 2, 4 and 5. 性别 1 shows as 男, 2 as 女 and 7 as 未知, as
        // RowsInTreeOrderScopesKeptAndClearing expects; 我, 亲人 and 张家 get no values.
        open(kTree,
             {{2, {{u"姓名"_s, u"张三"_s}, {u"性别"_s, 1}}},
              {4, {{u"姓名"_s, u"张小"_s}, {u"性别"_s, 2}}},
              {5, {{u"姓名"_s, u"李四"_s}, {u"性别"_s, 7}}}},
             name);
    }

    // The page through the file menu's item, as the user reaches it (the settings hide it).
    void show_search_page() {
        window->findChild<QAction *>(u"菜单_搜索联系人"_s)->trigger();
        ASSERT_EQ(window->tabs()->currentIndex(), people::kSearchPage);
    }
    search::SearchPage *search_page() { return window->findChild<search::SearchPage *>(); }
    QLineEdit *box() { return control<QLineEdit>(*window, u"搜索编辑框"_s); }
    QTreeWidget *list() { return control<QTreeWidget>(*window, u"搜索超级列表框"_s); }
    // The radio is clicked before typing, so the scope is chosen before the run. Messages are
    // cleared just before the button, so afterwards they hold only this run's boxes.
    void search(const QString &typed, const QString &radio = QString()) {
        show_search_page();
        if (!radio.isEmpty())
            control<QRadioButton>(*window, radio)->click();
        box()->setText(typed);
        messages.clear();
        control<QPushButton>(*window, u"搜索按钮"_s)->click();
    }
    // "项目名称|姓名|性别|路径" of every row.
    QStringList rows() {
        QStringList out;
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list()->topLevelItem(i);
            out << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(u'|');
        }
        return out;
    }
    // The point is in viewport coordinates, the space the mouse helpers below send events in.
    QPoint row_centre(int row) {
        QTreeWidgetItem *item = list()->topLevelItem(row);
        return list()->visualItemRect(item).center();
    }
    // A plain move with no buttons, sent straight to the viewport, is what updates the page's hot
    // row (search_hot_row) without clicking.
    void mouse_to(const QPoint &p) {
        QMouseEvent move(QEvent::MouseMove, p, list()->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(list()->viewport(), &move);
    }
    void double_click_at(const QPoint &p) { QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, p); }
    void double_click(int row) { double_click_at(row_centre(row)); }

    // The record number of the person on show; a jump that is refused or does nothing leaves it
    // unchanged.
    int shown_number() { return app_state().current_record_id; }
    int selected_position() { return window->tree1()->selected_index(); }
    // Moves the global engine to the position as a side effect; a position that cannot be reached
    // reads as "?".
    QString name_at(int position) {
        return people::go_to_position(db::engine(), position) ? db::engine().read(u"姓名"_s).toString() : u"?"_s;
    }
    // Each message becomes "text / title", the form the expectations compare against.
    QStringList message_texts() {
        QStringList out;
        for (const Message &m : messages)
            out << m.text + u" / "_s + m.title;
        return out;
    }

    QString chosen;
    // Yes unless a case sets another answer before the click that asks.
    ui::Answer reply = ui::kYes;
};

TEST_F(SearchPageTest, TheFormAndItsList) {
    EXPECT_EQ(control<QLabel>(*window, u"搜索标题标签"_s)->text(), u"搜索相关人员"_s);
    EXPECT_EQ(control<QLabel>(*window, u"搜索关键词标签"_s)->text(), u"关键字："_s);
    EXPECT_EQ(control<QLabel>(*window, u"搜索范围标签"_s)->text(), u"搜索范围："_s);
    EXPECT_EQ(control<QLabel>(*window, u"搜索结果标签"_s)->text(), u"搜索结果："_s);
    EXPECT_EQ(control<QPushButton>(*window, u"清空搜索按钮"_s)->text(), u"清空搜索结果"_s);
    // With no click at all, the scope starts as 所有记录.
    EXPECT_TRUE(control<QRadioButton>(*window, u"所有记录单选框"_s)->isChecked());
    QTreeWidget *l = list();
    EXPECT_FALSE(l->rootIsDecorated());
    const QStringList headings = {u"人际树项目名"_s, u"姓名"_s, u"性别"_s, u"人际树详细路径"_s};
    const int widths[] = {90, 90, 38, 450};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(l->headerItem()->text(c), headings[c]);
        EXPECT_EQ(l->columnWidth(c), widths[c]);
    }
    EXPECT_EQ(l->iconSize(), QSize(15, 20));
}

TEST_F(SearchPageTest, TheScopeRadiosStandOnThePagesColour) {
    // Each radio paints its whole rectangle, corners and the room beside its
    // text, in the page's 251 grey, not in the style's window grey.
    show_search_page();
    for (const QString &name : {u"所有记录单选框"_s, u"一般信息单选框"_s, u"个人信息单选框"_s, u"职业信息单选框"_s,
                                u"相关资料单选框"_s, u"人际处理单选框"_s, u"客户处理单选框"_s}) {
        // grab() renders the radio into an image; its four corners and the middle of its right
        // edge, beside the text, must all be #fbfbfb, which is 251 in each channel.
        const QImage image = control<QRadioButton>(*window, name)->grab().toImage();
        const int right = image.width() - 1, bottom = image.height() - 1;
        for (const QPoint &p :
             {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom), QPoint(right, bottom / 2)})
            EXPECT_EQ(image.pixelColor(p).name(), u"#fbfbfb"_s)
                << name.toStdString() << " at " << p.x() << ',' << p.y();
    }
}

TEST_F(SearchPageTest, TheThreeMessages) {
    search(u"张"_s);
    EXPECT_EQ(message_texts(), QStringList{u"请先打开数据库 / 提示"_s});
    open_example();
    // A normal space and an ideographic space (U+3000) together still count as an empty query.
    search(u" \u3000 "_s);
    EXPECT_EQ(message_texts(), QStringList{u"请输入搜索内容 / 提示"_s});
    search(u"<b>张</b> 王"_s);
    // The query comes back inside the message exactly as typed, markup and space included.
    EXPECT_EQ(message_texts(), QStringList{u"搜索“<b>张</b> 王”未找到相关人 / 提示"_s});
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    // Each box has an OK button only.
    for (const Message &m : messages)
        EXPECT_EQ(m.kind, ui::MessageKind::Information);
    // A refused run empties the list too.
    search(u"张"_s);
    // 张 matches 张三 and 张小, so 2 rows; the one-space run below then leaves 0, so a refused run
    // clears old rows.
    EXPECT_EQ(list()->topLevelItemCount(), 2);
    search(u" "_s);
    EXPECT_EQ(list()->topLevelItemCount(), 0);
}

TEST_F(SearchPageTest, RowsInTreeOrderScopesKeptAndClearing) {
    open_example();
    search(u"张"_s);
    EXPECT_TRUE(messages.empty());
    // Rows follow tree order, and the path joins labels from 我 down with backslashes.
    EXPECT_EQ(rows(), (QStringList{u"张三|张三|男|我\\亲人\\张三"_s, u"张小|张小|女|我\\张家\\张小"_s}));
    // Each row keeps the tree position in UserRole: 张三 is at position 2.
    EXPECT_EQ(list()->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 2);
    const QIcon man = list()->topLevelItem(0)->icon(0), woman = list()->topLevelItem(1)->icon(0);
    EXPECT_NE(man.cacheKey(), woman.cacheKey());
    // The selected form of the icon draws differently from the normal one, so a selected row shows
    // another image.
    EXPECT_NE(man.pixmap(QSize(15, 20)).toImage(), man.pixmap(QSize(15, 20), QIcon::Selected).toImage());
    EXPECT_EQ(man.pixmap(QSize(15, 20)).size(), QSize(15, 20));
    search(u"李 四"_s);
    // 李四's 性别 7 shows 未知 but gets the same icon as 男, per the cacheKey check below. The query's
    // inner space does not stop 李 四 from finding 李四.
    EXPECT_EQ(rows(), QStringList{u"李四|李四|未知|我\\李四"_s}); // 性别 7
    EXPECT_EQ(list()->topLevelItem(0)->icon(0).cacheKey(), man.cacheKey());
    // Under 职业信息 the names are not searched; the radio stays chosen.
    search(u"张"_s, u"职业信息单选框"_s);
    EXPECT_EQ(message_texts(), QStringList{u"搜索“张”未找到相关人 / 提示"_s});
    search(u"张"_s);
    // The scope radio is kept between runs, so the unscoped search(u"张") still searches 职业信息 and
    // finds nothing.
    EXPECT_TRUE(control<QRadioButton>(*window, u"职业信息单选框"_s)->isChecked());
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    search(u"张"_s, u"一般信息单选框"_s);
    EXPECT_EQ(list()->topLevelItemCount(), 2);
    control<QPushButton>(*window, u"清空搜索按钮"_s)->click();
    EXPECT_EQ(list()->topLevelItemCount(), 0);
}

TEST_F(SearchPageTest, DoubleClicksOverNoRowOrAfterClearingDoNothing) {
    open_example();
    search(u"张"_s);
    const QPoint first = row_centre(0);
    mouse_to(first);
    // The hot row follows the pointer: a move over row 0 makes it 0, and a Leave event resets it
    // to -1.
    EXPECT_EQ(search_page()->search_hot_row(), 0);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(list()->viewport(), &leave);
    EXPECT_EQ(search_page()->search_hot_row(), -1);
    const int shown = shown_number();
    // Three pixels above the viewport's bottom edge lies below both rows, so the double click hits
    // no row.
    double_click_at(QPoint(first.x(), list()->viewport()->height() - 3)); // below the rows
    EXPECT_EQ(shown_number(), shown);
    mouse_to(first);
    control<QPushButton>(*window, u"清空搜索按钮"_s)->click();
    // Clearing keeps the hot row at 0 even though no row remains; neither open_search_hit() nor a
    // double click may then jump or show a message.
    EXPECT_EQ(search_page()->search_hot_row(), 0); // kept, but the row is gone
    show_search_page();
    search_page()->open_search_hit();
    double_click_at(first);
    EXPECT_EQ(shown_number(), shown);
    EXPECT_EQ(window->tabs()->currentIndex(), people::kSearchPage);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SearchPageTest, TheJumpShowsThePersonOnPageZeroWithTheEnergyDisplayOff) {
    open_example();
    // The energy display on, as its button leaves it.
    auto *energy_button = control<QPushButton>(*window, u"关系能量按钮"_s);
    // Sets the button to 隐藏, its text while the energy display is shown, and shows the advice box,
    // so the jump has something to turn off.
    energy_button->setText(u"隐藏我的关系能量"_s);
    QWidget *advice = control<QWidget>(*window, u"建议超级编辑框"_s);
    advice->show();
    search(u"张小"_s);
    list()->setFocus();
    double_click(0);
    EXPECT_EQ(window->tabs()->currentIndex(), people::kGeneralPage);
    EXPECT_EQ(energy_button->text(), u"显示我的关系能量"_s);
    EXPECT_TRUE(advice->isHidden());
    // 张小 has number 5 and stands at position 4, and the jump expands the item and its parent 张家.
    EXPECT_EQ(shown_number(), 5);
    EXPECT_EQ(selected_position(), 4);
    QTreeWidgetItem *item = window->tree1()->item_at(4);
    EXPECT_TRUE(item->isExpanded());
    EXPECT_TRUE(item->parent()->isExpanded());
    EXPECT_EQ(app_state().current_person_path, u"我\\张家\\张小"_s);
    // The list lost the focus: no current row.
    EXPECT_EQ(list()->currentItem(), nullptr);
}

TEST_F(SearchPageTest, AfterAWheelScrollTheRowUnderThePointerOpens) {
    QList<Node> nodes = {{u"我", 0, -1, 1, 0}};
    // Static, so the UTF-16 buffers that nodes point into outlive the lambda and stay valid while
    // open() builds the library.
    static const QStringList labels = [] {
        QStringList l;
        for (int i = 1; i <= 80; ++i)
            l << QStringLiteral("人%1").arg(i);
        return l;
    }();
    for (int i = 1; i <= 80; ++i)
        nodes.append({reinterpret_cast<const char16_t *>(labels[i - 1].utf16()), i, 0, i + 1, 0});
    open(nodes, {});
    search(u"人"_s);
    ASSERT_EQ(list()->topLevelItemCount(), 80);
    const QPoint p = row_centre(2);
    mouse_to(p);
    EXPECT_EQ(search_page()->search_hot_row(), 2);
    // A delta of -120, one notch down, scrolls the list without moving the pointer; the hot row
    // must then follow the row now under p, with no move event.
    QWheelEvent wheel(QPointF(p), QPointF(list()->viewport()->mapToGlobal(p)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list()->viewport(), &wheel);
    const int under = list()->indexAt(p).row();
    ASSERT_GT(under, 2);
    EXPECT_EQ(search_page()->search_hot_row(), under);
    double_click_at(p);
    EXPECT_EQ(shown_number(), under + 2); // 人n has the number n + 1 and stands at position n
    EXPECT_EQ(selected_position(), under + 1);
}

TEST_F(SearchPageTest, TheMenuItemShowsTheSearchPageHiddenByTheSettings) {
    app::ShellSettings &s = window->shell_settings();
    // Only the settings page is left unhidden by the settings, yet all four tabs are hidden by
    // hand below.
    s.hide_search_page = true;
    s.hide_settings_page = false;
    s.hide_print_page = true;
    s.hide_tools_page = true;
    for (int page : {people::kSearchPage, people::kSettingsPage, people::kPrintPage, people::kToolsPage})
        ui::set_tab_shown(window->tabs(), page, false);
    window->findChild<QAction *>(u"菜单_搜索联系人"_s)->trigger();
    EXPECT_EQ(window->tabs()->currentIndex(), people::kSearchPage);
    EXPECT_TRUE(window->tabs()->isTabVisible(people::kSearchPage));
    EXPECT_TRUE(window->tabs()->isTabEnabled(people::kSearchPage));
    // The menu item brings back the settings page, which the settings do not hide, while print and
    // tools stay hidden as the settings ask.
    EXPECT_TRUE(window->tabs()->isTabVisible(people::kSettingsPage));
    EXPECT_FALSE(window->tabs()->isTabVisible(people::kPrintPage));
    EXPECT_FALSE(window->tabs()->isTabVisible(people::kToolsPage));
}

// In edit mode the jump asks first; the person edited is 张三 (typed name in the test page's box).
TEST_F(SearchPageTest, AJumpInEditModeAsksFirst) {
    const struct {
        ui::Answer answer;
        bool fail;
        bool to_other;
        QString stored, box;
        bool editing;
        int shown;
    } cases[] = {
        {ui::kYes, false, false, u"改名"_s, u"改名"_s, false, 3},
        {ui::kYes, false, true, u"改名"_s, u"李四"_s, false, 6},
        {ui::kNo, false, false, u"张三"_s, u"张三"_s, false, 3},
        {ui::kNo, false, true, u"张三"_s, u"李四"_s, false, 6},
        {ui::kCancel, false, true, u"张三"_s, u"改名"_s, true, 3},
        {ui::kYes, true, true, u"张三"_s, u"改名"_s, true, 3}, // a failed save stays
    };
    for (const auto &c : cases) {
        // Tags each case, for example 100 for a Yes case going to 李四, plus the answer times ten
        // and 1 for a failing save, so a failure names its row.
        SCOPED_TRACE(int(c.answer) * 10 + c.fail + 100 * c.to_other);
        NamePart part;
        window->session()->add_part(&part);
        // Each case opens its own file, 人际0.edb to 人际5.edb, so no case reuses a library the
        // previous one wrote to.
        open_example(QStringLiteral("人际%1.edb").arg(&c - cases));
        search(u"张三"_s);
        double_click(0);
        ASSERT_EQ(shown_number(), 3);
        window->session()->toggle_edit_mode();
        ASSERT_TRUE(app_state().edit_mode);
        // Editing changes only the test page's box; the stored 姓名 changes only if the save runs.
        part.box.setText(u"改名"_s);
        part.fail = c.fail;
        search(c.to_other ? u"李四"_s : u"张三"_s);
        reply = c.answer;
        double_click(0);
        EXPECT_EQ(message_texts().value(0), u"是否保存对当前资料的修改？ / 询问"_s);
        // Yes saves 改名 to position 2. No and Cancel keep 张三, and so does Yes with a failing save;
        // after a failed save the box keeps 改名 and edit mode stays on, just as with Cancel.
        EXPECT_EQ(name_at(2), c.stored);
        EXPECT_EQ(part.box.text(), c.box);
        EXPECT_EQ(app_state().edit_mode, c.editing);
        EXPECT_EQ(shown_number(), c.shown);
        // 张三 stands at position 2 with number 3, and 李四 at position 5 with number 6.
        EXPECT_EQ(selected_position(), c.shown == 3 ? 2 : 5);
        EXPECT_EQ(window->tabs()->currentIndex(), c.editing ? people::kSearchPage : people::kGeneralPage);
        // The save failure is switched off before cancelling, so cancel_editing works on a part
        // that writes normally.
        part.fail = false;
        window->session()->cancel_editing();
        // The window is reset inside the loop body, before part is destroyed at its end. The
        // engine and the global arrays are then reset, and start() gives the next case a fresh
        // window.
        window.reset();
        db::engine().close_all();
        init_global_arrays();
        start();
    }
}

TEST_F(SearchPageTest, ASearchInEditModeLeavesTheEditedPersonToSaveOrCancel) {
    NamePart part;
    window->session()->add_part(&part);
    open_example();
    search(u"张三"_s);
    double_click(0);
    window->session()->toggle_edit_mode();
    part.box.setText(u"改名"_s);
    // Searching in edit mode neither asks nor saves: cancelling afterwards still shows 张三, number
    // 3.
    search(u"李"_s);
    window->session()->cancel_editing();
    EXPECT_EQ(shown_number(), 3);
    window->session()->toggle_edit_mode();
    part.box.setText(u"改名"_s);
    search(u"李"_s);
    // Leaving edit mode saves the box, so 改名 lands at position 2 while 李四 at 5 is untouched.
    window->session()->toggle_edit_mode(); // the save
    EXPECT_EQ(name_at(2), u"改名"_s);
    EXPECT_EQ(name_at(5), u"李四"_s);
    // Resets the window while part, which was added to its session, still exists.
    window.reset();
}

TEST_F(SearchPageTest, RowsThatOutlivedTheirPersonOrTheirLibrary) {
    open_example();
    search(u"张"_s);
    // 亲人 and 张三 deleted: 张小 moves up from 4 to 2, where 张三 stood.
    ASSERT_TRUE(people::delete_subtree(db::engine(), 1, shown_number()).deleted);
    window->library_tree()->rebuild_tree();
    show_search_page();
    const int shown = shown_number();
    const int selected = selected_position();
    // Row 0 still points at 张三, who is gone, so the jump is refused with a message and changes
    // nothing.
    double_click(0); // 张三
    EXPECT_EQ(message_texts(), QStringList{u"此人已删除或已更名，请重新搜索。 / 提示"_s});
    EXPECT_EQ(shown_number(), shown);
    EXPECT_EQ(selected_position(), selected);
    EXPECT_EQ(window->tabs()->currentIndex(), people::kSearchPage);
    messages.clear();
    double_click(1); // 张小, moved
    EXPECT_TRUE(messages.empty());
    // Row 1 still carries 张小's old position 4, yet the jump lands on number 5 at its new position
    // 2.
    EXPECT_EQ(shown_number(), 5);
    EXPECT_EQ(selected_position(), 2);

    // Another library with the same tree: the rows belong to the first.
    search(u"张"_s);
    // The rows were made while the first library was open; the second has the same tree, yet a
    // jump from them is refused.
    open_example(u"别的.edb"_s);
    show_search_page();
    messages.clear();
    const int other_shown = shown_number();
    double_click(0);
    EXPECT_EQ(message_texts(), QStringList{u"此人已删除或已更名，请重新搜索。 / 提示"_s});
    EXPECT_EQ(shown_number(), other_shown);
    // In edit mode a stale row is refused before any question.
    window->session()->toggle_edit_mode();
    ASSERT_TRUE(app_state().edit_mode);
    messages.clear();
    // The stale row is refused with the deletion message alone, before the save question, and edit
    // mode stays on.
    double_click(0);
    EXPECT_EQ(message_texts(), QStringList{u"此人已删除或已更名，请重新搜索。 / 提示"_s});
    EXPECT_TRUE(app_state().edit_mode);
    window->session()->cancel_editing();
}

} // namespace
} // namespace nexalia::app::testing
