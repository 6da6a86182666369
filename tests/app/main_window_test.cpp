/*
 * Tests of the main window, driven through AppFixture: most tests call start() or restart() to
 * build the window in a scratch program directory, look up controls by object name, act on them,
 * and then check the tabs, the settings file, the scratch library files and the messages that the
 * fixture's message-box handler records. Questions are answered through the fixture's answer flag.
 * File dialogs, desktop opens and password boxes are replaced by handlers, and each handler is
 * reset to its default once the click that uses it has run. WithLibrary adds helpers that open a
 * library and drive the password frame without going through the UI. ExitPaths builds a person
 * library to check that every way of quitting asks to keep or drop the edits.
 */
#include "app_fixture.h"
#include "person_library_fixture.h"

#include "library/person_schema.h"
#include "people/ui/general_page.h"
#include "people/ui/main_page.h"
#include "platform/ini_file.h"
#include "platform/ui/desktop.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/tabs.h"
#include "relations/ui/relation_windows.h"
#include "state/settings.h"
#include "tests/support/cipher_calls.h"
#include "tests/support/library_builder.h"
#include "tests/support/when_modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

#include <sys/stat.h>

namespace nexalia::app::testing {
namespace {

using MainWindowTest = AppFixture;
using settings::colour_number;
using settings::from_windows_colour;
using settings::settings_file;

// Reports whether the tab at this index may show on the main tab bar, which is not the same as
// being the current tab.
bool tab_visible(MainWindow &w, int page) { return w.tabs()->isTabVisible(page); }

// Each case puts one dimension a single pixel below 1024×768 so that both comparisons are
// exercised on their own; 800×600 is below on both.
TEST_F(MainWindowTest, ScreenQuestionOnlyBelow1024By768AndNoEndsBeforeAnything) {
    const struct {
        QSize screen;
        bool asks;
    } cases[] = {{{1024, 768}, false}, {{1023, 768}, true}, {{1024, 767}, true}, {{800, 600}, true}};
    for (const auto &c : cases) {
        // The fixture keeps collecting messages across passes, so both the list and the preset No
        // answer are reset for each size.
        messages.clear();
        answer = false;
        // The provider captures the case by reference; it is valid because the window is built and
        // checked within the same pass.
        MainWindow::set_screen_size_provider([&] { return c.screen; });
        MainWindow w(program_dir);
        // With the answer preset to No, creation reports failure exactly when the question was
        // asked; at 1024×768 nothing is asked and it succeeds.
        EXPECT_EQ(w.on_main_window_created(), !c.asks);
        ASSERT_EQ(messages.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(messages[0].kind, ui::MessageKind::QuestionYesNo);
            EXPECT_EQ(messages[0].title, QStringLiteral("询问"));
            EXPECT_TRUE(messages[0].text.contains(QStringLiteral("\r\n才能显示全部界面")));
        }
    }
    // Declining touched no file: no settings, folders or scratch libraries.
    EXPECT_TRUE(QDir(program_dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// The program directory starts empty, so everything checked here is a default that the first start
// wrote or chose.
TEST_F(MainWindowTest, FirstStartWithoutSettings) {
    MainWindow &w = start();
    const AppState &s = app_state();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Nexalia V2.1"));
    // Pages 0–4 are shown and pages 5–10 are hidden by default.
    for (int page = 0; page <= 4; ++page)
        EXPECT_TRUE(tab_visible(w, page)) << page;
    for (int page = 5; page <= 10; ++page)
        EXPECT_FALSE(tab_visible(w, page)) << page;
    EXPECT_TRUE(w.shell_settings().show_start_window);
    EXPECT_TRUE(w.relation_windows()->auto_remind());
    ASSERT_TRUE(w.start_choice_window());
    EXPECT_TRUE(w.start_choice_window()->isVisible());
    EXPECT_FALSE(control<QCheckBox>(*w.start_choice_window(), u"不要登录窗选择框"_s)->isChecked());
    // Library directory: the default, created, shown with a trailing "/".
    EXPECT_TRUE(QDir(path(QStringLiteral("Nexalia数据库"))).exists());
    // An empty setting means the default directory: the label still shows the full default path,
    // ending in a slash.
    EXPECT_EQ(w.shell_settings().initial_library_directory, QString());
    EXPECT_EQ(control<QLabel>(w, u"数据库初始目录标签"_s)->text(), path(QStringLiteral("Nexalia数据库/")));
    EXPECT_TRUE(control<QCheckBox>(w, u"选择框_系统默认分组"_s)->isChecked());
    EXPECT_FALSE(control<QLabel>(w, u"自定分组透明标签"_s)->isHidden());
    EXPECT_FALSE(control<QLineEdit>(w, u"自定分组编辑框"_s)->isEnabled());
    // Reference pages.
    EXPECT_EQ(QDir(path(QStringLiteral("相关工具"))).entryList(QDir::Files).size(), 35);
    EXPECT_EQ(w.tools_page()->shown_reference_file(), path(QStringLiteral("相关工具/各国首都.htm")));
    EXPECT_FALSE(control<QTextBrowser>(w, u"工具超文本浏览框"_s)->toPlainText().isEmpty());
    // The clipboard library: created with the person fields and open.
    EXPECT_EQ(s.temp_library_path, path(QStringLiteral("临时库.edb")));
    EXPECT_EQ(s.sort_library_path, path(QStringLiteral("排序库.edb")));
    // The clipboard library is registered under the temp alias with 96 fields and no records, and
    // it is the engine's current file.
    db::Database *temp = db::engine().database(library::kTempAlias);
    ASSERT_TRUE(temp);
    EXPECT_EQ(temp->fields().size(), 96);
    EXPECT_EQ(temp->record_count(), 0);
    EXPECT_EQ(db::engine().file_name(), s.temp_library_path);
    // Toolbar button 11 appended.
    ASSERT_TRUE(w.toolbar_action(11));
    EXPECT_EQ(w.toolbar_action(11)->text(), QStringLiteral("退出"));
}

// The encrypted clipboard costs a start no key derivation.
TEST_F(MainWindowTest, AStartDerivesNoKey) {
    // The counter is read before start and compared afterwards, so any derivation during start-up,
    // including for the encrypted clipboard library, would show as a difference.
    const int derived = nexalia::testing::cipher_calls().derivations;
    start();
    ASSERT_TRUE(db::engine().database(library::kTempAlias));
    EXPECT_TRUE(db::Engine::is_encrypted(app_state().temp_library_path));
    EXPECT_EQ(nexalia::testing::cipher_calls().derivations, derived);
}

// A clipboard library left over with one blank record and closed is what a start finds after a
// crash; the start must not reuse its record.
TEST_F(MainWindowTest, LeftoverClipboardLibraryIsReplaced) {
    db::Engine &engine = db::engine();
    ASSERT_TRUE(library::create_library_file(engine, path(QStringLiteral("临时库.edb"))));
    ASSERT_TRUE(engine.open(path(QStringLiteral("临时库.edb"))));
    ASSERT_TRUE(engine.add_blank());
    engine.close_all();
    start();
    EXPECT_EQ(db::engine().database(library::kTempAlias)->record_count(), 0);
}

// expect_view_mode is the fixture's check that every record box is locked.
TEST_F(MainWindowTest, EveryRecordBoxIsLockedFromStartUp) {
    MainWindow &w = start();
    expect_view_mode(w, "after start-up");
    // The zodiac and the constellation are read-only boxes outside the lock.
    EXPECT_FALSE(ui::is_view_locked(control<QWidget>(w, u"生肖编辑框"_s)));
    EXPECT_FALSE(ui::is_view_locked(control<QWidget>(w, u"星座编辑框"_s)));
}

// setText bypasses the lock on purpose, so the name box has content to guard against mouse,
// keyboard and focus input.
TEST_F(MainWindowTest, LockedBoxCanNeitherBeEditedNorFocusedUntilUnlocked) {
    MainWindow &w = start();
    w.activateWindow();
    QLineEdit *name = control<QLineEdit>(w, u"姓名编辑框1"_s);
    QTextEdit *memo = control<QTextEdit>(w, u"常规备注编辑框"_s);
    name->setText(QStringLiteral("张三"));
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClicks(name, QStringLiteral("abc"));
    QTest::keyClicks(memo->viewport(), QStringLiteral("abc"));
    name->setFocus();
    // None of the clicks, typed keys or setFocus calls took effect while the boxes were locked.
    EXPECT_EQ(name->text(), QStringLiteral("张三"));
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_FALSE(name->hasFocus());
    people::GeneralPage *page = w.findChild<people::GeneralPage *>();
    // Unlocking through the general page lets the box take focus and append typed text.
    page->set_edit_mode(true);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("abc"));
    EXPECT_EQ(name->text(), QStringLiteral("张三abc"));
    // Locking again takes focus away from the box, so the next keystroke is dropped.
    page->set_edit_mode(false);
    EXPECT_FALSE(name->hasFocus());
    QTest::keyClicks(name, QStringLiteral("x"));
    EXPECT_EQ(name->text(), QStringLiteral("张三abc"));
}

// One pass changes every setting on the page, restarts, checks that each value was read back, then
// returns each setting to its default and restarts again.
TEST_F(MainWindowTest, SettingsWrittenByThePageReadBackAfterRestart) {
    MainWindow &w = start();
    for (const char16_t *box :
         {u"选择框_隐藏工具", u"选择框_隐藏打印", u"选择框_隐藏设置", u"选择框_隐藏搜索", u"选择框_隐藏客户"})
        control<QCheckBox>(w, QString::fromUtf16(box))->click(); // checked -> unchecked: pages shown
    control<QCheckBox>(w, u"选择框_隐藏人际"_s)->click();        // unchecked -> checked: page 4 hidden
    EXPECT_FALSE(tab_visible(w, 4));
    EXPECT_TRUE(tab_visible(w, 5));
    EXPECT_TRUE(tab_visible(w, 9));
    control<QCheckBox>(w, u"选择框_弹出窗口"_s)->click();
    control<QCheckBox>(w, u"选择框_显示提醒"_s)->click();
    // The spaces around and inside the name are removed, which gives the expected title.
    control<QLineEdit>(w, u"软件名称编辑框"_s)->setText(QStringLiteral(" 我的 人脉 "));
    control<QPushButton>(w, u"软件名称按钮"_s)->click();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("我的人脉"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("软件名更新成功"));
    // A successful rename clears the edit box.
    EXPECT_TRUE(control<QLineEdit>(w, u"软件名称编辑框"_s)->text().isEmpty());
    control<QCheckBox>(w, u"选择框_自定义分组"_s)->click();
    // Spaces, empty items and the trailing separator are dropped, giving 家人、同学、老师.
    control<QLineEdit>(w, u"自定分组编辑框"_s)->setText(QStringLiteral("家人 、同学、、老师、"));
    control<QPushButton>(w, u"确定分组按钮"_s)->click();
    EXPECT_EQ(w.shell_settings().custom_default_groups, QStringLiteral("家人、同学、老师"));
    const QString data = path(QStringLiteral("数据"));
    QDir().mkpath(data);
    // The dialog handler must be in place before the browse click, because the click opens the
    // dialog synchronously; the handler returns the new library directory.
    ui::set_file_dialog_handler([&](const ui::FileDialogRequest &r) {
        EXPECT_EQ(r.title, QStringLiteral("设置数据库存放地址"));
        return QStringList{data};
    });
    control<QPushButton>(w, u"浏览目录按钮"_s)->click();
    ui::set_file_dialog_handler({});
    // Clicking at (5, 5) on the colour strip picks a colour there; the colour is stored in the
    // setup key of the color section as a number, and zero would mean no colour was written.
    QTest::mouseClick(control<QLabel>(w, u"彩条标签"_s), Qt::LeftButton, {}, QPoint(5, 5));
    const int skin = colour_number(ini::read_value(settings_file(program_dir), "color", "setup"));
    EXPECT_NE(skin, 0);

    MainWindow &again = restart();
    for (int page = 5; page <= 9; ++page)
        EXPECT_TRUE(tab_visible(again, page)) << page;
    EXPECT_FALSE(tab_visible(again, 4));
    EXPECT_TRUE(again.shell_settings().hide_interpersonal_page);
    EXPECT_FALSE(again.shell_settings().show_start_window);
    EXPECT_FALSE(again.start_choice_window());
    EXPECT_FALSE(again.relation_windows()->auto_remind());
    EXPECT_FALSE(control<QCheckBox>(again, u"选择框_显示提醒"_s)->isChecked());
    EXPECT_EQ(again.windowTitle(), QStringLiteral("我的人脉"));
    EXPECT_EQ(again.shell_settings().custom_default_groups, QStringLiteral("家人、同学、老师"));
    EXPECT_TRUE(control<QCheckBox>(again, u"选择框_自定义分组"_s)->isChecked());
    EXPECT_EQ(control<QLineEdit>(again, u"自定分组编辑框"_s)->text(), QStringLiteral("家人、同学、老师"));
    EXPECT_EQ(again.shell_settings().initial_library_directory, data);
    EXPECT_EQ(control<QLabel>(again, u"数据库初始目录标签"_s)->text(), data + QLatin1Char('/'));
    EXPECT_TRUE(control<QRadioButton>(again, u"自定义色单选框"_s)->isChecked());
    // The skin label's background must be the stored number converted back into a colour.
    EXPECT_EQ(control<QLabel>(again, u"皮肤标签"_s)->palette().color(QPalette::Window), from_windows_colour(skin));

    // Back to the defaults: the written values read back as the defaults.
    control<QRadioButton>(again, u"默认底色单选框"_s)->click();
    // The name box was cleared by the earlier rename, so this click submits an empty name, which
    // restores the default title.
    control<QPushButton>(again, u"软件名称按钮"_s)->click(); // empty name
    control<QCheckBox>(again, u"选择框_系统默认分组"_s)->click();
    // An empty list from the dialog acts as Cancel, which clears the chosen library directory.
    ui::set_file_dialog_handler([](const ui::FileDialogRequest &) { return QStringList(); });
    control<QPushButton>(again, u"浏览目录按钮"_s)->click();
    ui::set_file_dialog_handler({});
    // This is read after the cancelled dialog and the group click, so neither of them adds a
    // message after the name report.
    EXPECT_EQ(messages.back().text, QStringLiteral("软件名称：Nexalia V2.1"));
    MainWindow &third = restart();
    EXPECT_EQ(third.windowTitle(), QStringLiteral("Nexalia V2.1"));
    EXPECT_TRUE(control<QRadioButton>(third, u"默认底色单选框"_s)->isChecked());
    EXPECT_TRUE(third.shell_settings().custom_default_groups.isEmpty());
    EXPECT_TRUE(third.shell_settings().initial_library_directory.isEmpty());
}

// Thirty groups make a text far wider than the edit box.
TEST_F(MainWindowTest, AStoredLongGroupListShowsItsStart) {
    QStringList groups;
    for (int i = 1; i <= 30; ++i)
        groups << QStringLiteral("第%1组").arg(i);
    // The groups are written straight into the settings file before start, so only the reading
    // path is exercised.
    settings::write(program_dir, settings::kDefaultGroups, groups.join(u'、'));
    MainWindow &w = start();
    EXPECT_EQ(control<QLineEdit>(w, u"自定分组编辑框"_s)->text(), groups.join(u'、'));
    // The helper lists the boxes whose long text it checked to show from the start; the group box
    // must be one of them.
    EXPECT_TRUE(expect_long_texts_from_start(w, "started").contains(u"自定分组编辑框"_s));
}

// Section names in the settings file are matched without regard to letter case.
TEST_F(MainWindowTest, PrintSectionReadsInEitherLetterCase) {
    for (const char *section : {"print", "Print", "PRINT"}) {
        // Each pass starts from a settings file that holds only this one section, written with
        // setup=1.
        QFile::remove(settings_file(program_dir));
        ASSERT_TRUE(ini::write_value(settings_file(program_dir), QString::fromUtf8(section), "setup", "1"));
        // Globals, the window and the open libraries are reset at the end of each pass so that the
        // next start reads the file anew.
        init_global_arrays();
        MainWindow &w = start();
        EXPECT_TRUE(tab_visible(w, kPrintPage)) << section;
        EXPECT_FALSE(control<QCheckBox>(w, u"选择框_隐藏打印"_s)->isChecked());
        window.reset();
        db::engine().close_all();
    }
}

// Toolbar button 6 jumps to the settings page even while the page's hide flag is set.
TEST_F(MainWindowTest, HidingTheSettingsPageWaitsForAnotherPage) {
    MainWindow &w = start();
    w.on_toolbar_button(6); // shown although its flag hides it
    EXPECT_EQ(w.tabs()->currentIndex(), kSettingsPage);
    EXPECT_TRUE(tab_visible(w, kSettingsPage));
    // The first click unchecks the box and the second checks it again, so hiding is requested
    // while the page is current.
    control<QCheckBox>(w, u"选择框_隐藏设置"_s)->click(); // checked -> unchecked -> checked
    control<QCheckBox>(w, u"选择框_隐藏设置"_s)->click();
    EXPECT_TRUE(tab_visible(w, kSettingsPage));
    w.tabs()->setCurrentIndex(kGeneralPage);
    // The hide takes effect only once another page becomes current.
    EXPECT_FALSE(tab_visible(w, kSettingsPage));
    // After the two clicks the stored value for the settings page reads back empty.
    EXPECT_EQ(ini::read_value(settings_file(program_dir), "setup", "setup"), QString());
}

// The focus check also passes when the window is not active, because an inactive window gives
// focus to no widget.
TEST_F(MainWindowTest, ToolbarPageButtonsAndExportPage) {
    MainWindow &w = start();
    w.on_toolbar_button(5);
    EXPECT_EQ(w.tabs()->currentIndex(), kSearchPage);
    EXPECT_TRUE(control<QLineEdit>(w, u"搜索编辑框"_s)->hasFocus() || !w.isActiveWindow());
    w.on_toolbar_button(7);
    EXPECT_EQ(w.tabs()->currentIndex(), kPrintPage);
    // Leaving the search page hides it again, since its flag is still set.
    EXPECT_FALSE(tab_visible(w, kSearchPage));
    // The area-code page is picked here, so the browser shows it when the tools page is next
    // entered.
    control<QRadioButton>(w, u"国际区号单选框"_s)->click();
    w.on_toolbar_button(8);
    EXPECT_EQ(w.tabs()->currentIndex(), kToolsPage);
    // Entering the tools page resets the radio to capitals but leaves the browser on the area-code
    // page.
    EXPECT_TRUE(control<QRadioButton>(w, u"各国首都单选框"_s)->isChecked());
    EXPECT_FALSE(control<QRadioButton>(w, u"国际区号单选框"_s)->isChecked());
    EXPECT_TRUE(
        w.tools_page()->shown_reference_file().endsWith(QStringLiteral("国际区号.htm"))); // the browser keeps its page
    // The export page shows tree view 2 with the items of tree view 1 and goes with the next page change.
    control<nexalia::people::PersonTreeWidget>(w, u"树型框1"_s)
        ->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("我")}));
    w.tabs()->setTabVisible(kExportPage, true);
    w.tabs()->setCurrentIndex(kExportPage);
    EXPECT_TRUE(control<nexalia::people::PersonTreeWidget>(w, u"树型框2"_s)->isVisibleTo(&w));
    EXPECT_FALSE(control<nexalia::people::PersonTreeWidget>(w, u"树型框1"_s)->isVisibleTo(&w));
    EXPECT_EQ(control<nexalia::people::PersonTreeWidget>(w, u"树型框2"_s)->topLevelItemCount(), 1);
    // Leaving the export page hides it, shows tree 1 again and empties tree 2.
    w.tabs()->setCurrentIndex(kGeneralPage);
    EXPECT_FALSE(tab_visible(w, kExportPage));
    EXPECT_TRUE(control<nexalia::people::PersonTreeWidget>(w, u"树型框1"_s)->isVisibleTo(&w));
    EXPECT_EQ(control<nexalia::people::PersonTreeWidget>(w, u"树型框2"_s)->topLevelItemCount(), 0);
}

// The inner tabs are set up on entering the page, so the test leaves the page and comes back after
// changing the shown record.
TEST_F(MainWindowTest, InterpersonalSubPagesFollowTheShownRecord) {
    MainWindow &w = start();
    QTabWidget *inner = control<QTabWidget>(w, u"人际选择夹"_s);
    app_state().current_item_name = QStringLiteral("我");
    w.tabs()->setCurrentIndex(kInterpersonalPage);
    // With the record 我 shown, only tabs 1 and 2 are visible.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(inner->isTabVisible(i), i == 1 || i == 2) << i;
    w.tabs()->setCurrentIndex(kGeneralPage);
    app_state().current_item_name = QStringLiteral("张三");
    w.tabs()->setCurrentIndex(kInterpersonalPage);
    // With any other name, here 张三, only tabs 4 and 5 are visible.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(inner->isTabVisible(i), i == 4 || i == 5) << i;
}

// The Beijing page is deleted so that picking Beijing has to write it back.
TEST_F(MainWindowTest, ReferencePagesAreWrittenWhenMissing) {
    MainWindow &w = start();
    const QString beijing = path(QStringLiteral("相关工具/北京.htm"));
    ASSERT_TRUE(QFile::remove(beijing));
    control<QRadioButton>(w, u"邮编区号单选框"_s)->click();
    // The postal-code radio shows the province box and the mask over the browser until a province
    // is picked.
    EXPECT_FALSE(control<QComboBox>(w, u"省巿组合框"_s)->isHidden());
    EXPECT_FALSE(control<QLabel>(w, u"超文本掩盖标签"_s)->isHidden());
    // The box holds 32 entries: a prompt at index 0 and the provinces after it, with Beijing
    // first.
    EXPECT_EQ(control<QComboBox>(w, u"省巿组合框"_s)->count(), 32);
    EXPECT_EQ(control<QComboBox>(w, u"省巿组合框"_s)->itemText(0), QStringLiteral("请选择省巿"));
    const int item = control<QComboBox>(w, u"省巿组合框"_s)->findText(QStringLiteral("北京"));
    ASSERT_EQ(item, 1);
    control<QComboBox>(w, u"省巿组合框"_s)->setCurrentIndex(item);
    // activated is emitted by hand because setCurrentIndex does not emit it, and the page is
    // loaded only from that signal.
    emit control<QComboBox>(w, u"省巿组合框"_s)->activated(item);
    EXPECT_TRUE(QFile::exists(beijing));
    EXPECT_EQ(w.tools_page()->shown_reference_file(), beijing);
    EXPECT_TRUE(control<QLabel>(w, u"超文本掩盖标签"_s)->isHidden());
    // Going back to the prompt entry puts the mask back.
    emit control<QComboBox>(w, u"省巿组合框"_s)->activated(0);
    EXPECT_FALSE(control<QLabel>(w, u"超文本掩盖标签"_s)->isHidden());

    // With the folder present, a restart rewrites nothing.
    const QString capitals = path(QStringLiteral("相关工具/国际区号.htm"));
    ASSERT_TRUE(QFile::remove(capitals));
    // Pages are rewritten at start only when the whole folder is missing, so a single deleted page
    // stays deleted.
    restart();
    EXPECT_FALSE(QFile::exists(capitals));
    // With the folder gone, a radio cannot write its page and the browser shows none.
    QDir(path(QStringLiteral("相关工具"))).removeRecursively();
    // window is used here because restart replaced the window that w referred to.
    control<QRadioButton>(*window, u"求助电话单选框"_s)->click();
    EXPECT_TRUE(window->tools_page()->shown_reference_file().isEmpty());
    restart();
    // With the folder gone, the next start writes all 35 pages again.
    EXPECT_EQ(QDir(path(QStringLiteral("相关工具"))).entryList(QDir::Files).size(), 35);
}

// A list that is only separators and spaces has no group left, so it is refused and the box is
// cleared.
TEST_F(MainWindowTest, GroupListOfOnlySeparatorsIsRefused) {
    MainWindow &w = start();
    control<QCheckBox>(w, u"选择框_自定义分组"_s)->click();
    control<QLineEdit>(w, u"自定分组编辑框"_s)->setText(QStringLiteral("、 、、"));
    control<QPushButton>(w, u"确定分组按钮"_s)->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("通用分阻填写格式有误。"));
    EXPECT_EQ(messages[0].title, QStringLiteral("提示"));
    EXPECT_TRUE(control<QLineEdit>(w, u"自定分组编辑框"_s)->text().isEmpty());
    // The refused list leaves the stored groups empty.
    EXPECT_TRUE(w.shell_settings().custom_default_groups.isEmpty());
}

// Paths longer than their labels: the library folder and the library on the
// settings page and the default folder in the status bar, each shortened to
// its label with its start and its last name whole and the whole path as the
// tool tip, and shortened again for the room a wider window gives.
TEST_F(MainWindowTest, LongPathsAreShortenedOnTheirLabels) {
    MainWindow &w = start();
    // The folder name ends with a character outside the Basic Multilingual Plane, which takes two
    // UTF-16 code units, so shortening has to keep the pair whole; the name is nested three levels
    // deep.
    const QString name = u"为了看清长路径怎样显示而特意起得很长的文件夹名称𠀀"_s;
    const QString folder = path((name + u"/"_s).repeated(3) + u"最后一层"_s);
    const QString library = folder + u"/人际库.edb"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        // The engine is scoped so that the library file is closed again before the window opens
        // it.
        db::Engine engine;
        ASSERT_TRUE(nexalia::testing::make_library(engine, library, {{u"我", 0, -1, 1}}, db::kShared));
    }
    // A shortened label must fit its contents width, keep the first 8 characters and the last
    // name, contain an ellipsis and carry the whole path as its tool tip.
    const auto expect_shortened = [](const QLabel *label, const QString &whole, const QString &last) {
        const QString shown = label->text();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width()) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(whole.left(8)) && shown.contains(u'…')) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(last)) << shown.toStdString();
        EXPECT_EQ(label->toolTip(), whole);
    };
    // The first dialog sets the default folder. The second runs inside the open-library action, so
    // it sees the status bar after the folder change and before the library opens.
    ui::set_file_dialog_handler([&](const ui::FileDialogRequest &) { return QStringList{folder}; });
    control<QPushButton>(w, u"浏览目录按钮"_s)->click();
    ui::set_file_dialog_handler([&](const ui::FileDialogRequest &) {
        expect_shortened(w.status_part(0), u" 默认目录："_s + folder + u'/', u"/最后一层/"_s);
        return QStringList{library};
    });
    w.toolbar_action(2)->trigger();
    ui::set_file_dialog_handler({});
    ASSERT_TRUE(app_state().library_open);
    // The settings page is hidden by default and has to be shown before it can become current.
    ui::set_tab_shown(w.tabs(), people::kSettingsPage, true);
    w.tabs()->setCurrentIndex(people::kSettingsPage);
    QLabel *directory_label = control<QLabel>(w, u"数据库初始目录标签"_s);
    QLabel *library_label = control<QLabel>(w, u"数据库全路径标签"_s);
    // The window as started, then wider: more of the library's path shows.
    for (const int width : {1024, 1366}) {
        const qsizetype shown_before = library_label->text().size();
        w.resize(width, 768);
        QCoreApplication::processEvents();
        expect_shortened(directory_label, folder + u'/', u"/最后一层/"_s);
        expect_shortened(library_label, library, u"/人际库.edb"_s);
        EXPECT_TRUE(width == 1024 || library_label->text().size() > shown_before);
    }
}

// The fixture opens a library as the open command would, but without the file dialog. Its helpers
// use window, so they must be called after start().
class WithLibrary : public AppFixture {
protected:
    // The library is opened exclusively under the library alias, and a password is set only when
    // one is given, so an empty argument leaves it unprotected.
    void open_library_file(const QString &password = QString()) {
        lib = path(QStringLiteral("people.edb"));
        db::Engine &engine = db::engine();
        ASSERT_TRUE(library::create_library_file(engine, lib));
        ASSERT_TRUE(engine.open(lib, library::kLibraryAlias, db::kExclusive));
        if (!password.isEmpty()) {
            ASSERT_TRUE(engine.set_password(password));
        }
        // The app state and the two labels are set by hand, as the open command would set them:
        // the path label is filled and the mask over the password frame is taken away.
        app_state().library_open = true;
        app_state().library_path = lib;
        app_state().library_password = password;
        control<QLabel>(*window, u"数据库全路径标签"_s)->setText(lib);
        control<QLabel>(*window, u"数据库加密透明标签"_s)->hide();
    }
    // Fills the old, new and repeated password boxes, then submits them in one click.
    void change_password(const QString &old_pw, const QString &new_pw, const QString &again) {
        control<QLineEdit>(*window, u"原密码编辑框"_s)->setText(old_pw);
        control<QLineEdit>(*window, u"新密码编辑框"_s)->setText(new_pw);
        control<QLineEdit>(*window, u"重密码编辑框"_s)->setText(again);
        control<QPushButton>(*window, u"确定密码按钮"_s)->click();
    }
    QString lib;
};

// The order of the checks matters: a wrong old password clears only the old box, and mismatched
// new entries clear only the new box, while a correct old password is kept.
TEST_F(WithLibrary, PasswordChangeChecksOldAndRepeatedEntries) {
    start();
    EXPECT_FALSE(control<QPushButton>(*window, u"确定密码按钮"_s)->isEnabled()); // masked while no library is open
    open_library_file(QStringLiteral("old"));
    EXPECT_TRUE(control<QPushButton>(*window, u"确定密码按钮"_s)->isEnabled());
    change_password(QStringLiteral("wrong"), QStringLiteral("n"), QStringLiteral("n"));
    EXPECT_EQ(messages.back().text, QStringLiteral("您输入的数据库原密码不正确。"));
    EXPECT_TRUE(control<QLineEdit>(*window, u"原密码编辑框"_s)->text().isEmpty());
    change_password(QStringLiteral("old"), QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_EQ(messages.back().text, QStringLiteral("您输入的新密码前后不同，请重新输入"));
    EXPECT_TRUE(control<QLineEdit>(*window, u"新密码编辑框"_s)->text().isEmpty());
    EXPECT_EQ(control<QLineEdit>(*window, u"原密码编辑框"_s)->text(), QStringLiteral("old"));
    change_password(QStringLiteral("old"), QStringLiteral("新的"), QStringLiteral("新的"));
    EXPECT_EQ(messages.back().text, QStringLiteral("数据库密码设置成功。"));
    EXPECT_EQ(app_state().library_password, QStringLiteral("新的"));
    // Two empty entries remove the protection.
    change_password(QStringLiteral("新的"), QString(), QString());
    EXPECT_EQ(messages.back().text, QStringLiteral("数据库密码设置成功。"));
    EXPECT_TRUE(app_state().library_password.isEmpty());
    db::engine().close_all();
    // The file is read only after close_all, so the check looks at what was written to disk.
    EXPECT_FALSE(db::Engine::is_encrypted(lib));
}

TEST_F(WithLibrary, FailedPasswordChangeKeepsTheOldPassword) {
    start();
    open_library_file(QStringLiteral("old"));
    // With the library alias closed, setting the password fails inside the engine.
    db::engine().close(library::kLibraryAlias); // the engine can no longer reach the library
    change_password(QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("new"));
    EXPECT_NE(messages.back().text, QStringLiteral("数据库密码设置成功。"));
    // On failure the stored password must keep its old value, or the next unlock would test
    // against a password the file does not have.
    EXPECT_EQ(app_state().library_password, QStringLiteral("old"));
}

TEST_F(WithLibrary, RestoringFromHidingAsksForThePassword) {
    start();
    open_library_file(QStringLiteral("pw"));
    int asked = 0;
    std::optional<QString> reply;
    // Each restore attempt calls the handler once, and the handler returns whatever reply holds at
    // that moment.
    ui::set_password_box_handler([&] {
        ++asked;
        return reply;
    });
    // Toolbar button 3 hides the window to the tray and takes the start-choice window with it.
    window->on_toolbar_button(3);
    EXPECT_TRUE(window->hidden_to_tray());
    EXPECT_FALSE(window->start_choice_window() && window->start_choice_window()->isVisible());
    reply = QStringLiteral("bad");
    window->on_tray_menu_show();
    EXPECT_TRUE(window->hidden_to_tray());
    reply = std::nullopt; // Cancel counts as the empty text
    // Cancel is treated as an empty entry, which does not match pw.
    window->on_tray_menu_show();
    EXPECT_TRUE(window->hidden_to_tray());
    reply = QStringLiteral("pw");
    window->on_tray_menu_show();
    EXPECT_FALSE(window->hidden_to_tray());
    // Three attempts mean one question each, with no extra prompts.
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(window->start_choice_window()->isVisible()); // back with the main window
}

// Even without a password the question is asked, and Cancel, read as an empty entry, matches the
// empty password and restores the window.
TEST_F(WithLibrary, UnprotectedLibraryStillAsksAndEmptyEntryRestores) {
    start();
    open_library_file();
    int asked = 0;
    ui::set_password_box_handler([&] {
        ++asked;
        return std::optional<QString>();
    });
    window->hide_to_tray(false);
    window->on_tray_menu_show();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(window->hidden_to_tray());
}

TEST_F(WithLibrary, ClosingTheWindowResetsTreeStateAndDeletesScratchFiles) {
    start();
    open_library_file();
    db::Engine &engine = db::engine();
    // The new record gets saved tree-state values so that closing can be seen resetting them.
    ASSERT_TRUE(engine.add_blank());
    engine.write(QStringLiteral("项目索引"), 1);
    engine.write(QStringLiteral("图片索引"), 6);
    engine.write(QStringLiteral("展开项目"), true);
    // The temp alias is made current before the sort library file is created, so closing has to
    // reach the library even though it is not the current database.
    engine.set_current(library::kTempAlias);
    ASSERT_TRUE(library::create_library_file(engine, app_state().sort_library_path));
    window->close();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("临时库.edb"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("排序库.edb"))));
    EXPECT_FALSE(engine.is_open(library::kLibraryAlias));
    // The library is reopened after the window closed it, to read what closing wrote.
    ASSERT_TRUE(engine.open(lib));
    ASSERT_TRUE(engine.go_first());
    // Closing sets the picture index to 4 and clears the expanded flag; the item index is not
    // checked.
    EXPECT_EQ(engine.read(QStringLiteral("图片索引")).toInt(), 4);
    EXPECT_FALSE(engine.read(QStringLiteral("展开项目")).toBool());
}

// With the answer No, the exit goes on: the clipboard library file is deleted even though the
// edits are dropped.
TEST_F(WithLibrary, TrayExitAsksToSaveOnlyInEditMode) {
    start();
    open_library_file();
    app_state().edit_mode = true;
    answer = false;
    window->on_tray_menu_exit();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("是否保存对当前资料的修改？"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("临时库.edb"))));
}

using ExitPaths = PersonLibraryFixture;

// In edit mode every way out asks whether to keep the typed changes: Yes
// saves them, No leaves the person as last saved.
TEST_F(ExitPaths, EveryWayOutAsksToSaveTheEditsOfTheShownPerson) {
    // Each way out is tried with both answers, and every pass builds its own library and window.
    const struct {
        const char *way;
        std::function<void(MainWindow &)> leave;
    } ways[] = {
        {"close box", [](MainWindow &w) { w.close(); }},
        {"toolbar", [](MainWindow &w) { w.toolbar_action(11)->trigger(); }},
        {"file menu", [](MainWindow &w) { w.file_menu()->findChild<QAction *>(u"菜单_退出"_s)->trigger(); }},
        {"tray menu", [](MainWindow &w) { w.tray_menu()->findChild<QAction *>(u"菜单_退出"_s)->trigger(); }},
    };
    for (const auto &way : ways) {
        for (const bool save : {true, false}) {
            SCOPED_TRACE(std::string(way.way) + (save ? ", Yes" : ", No"));
            // The person at position 1 is 张三, whose saved form of address is 老张.
            make({{u"我", 0, -1, 1}, {u"张三", 1, 0, 2}}, {{2, {{u"称呼称谓"_s, u"老张"_s}}}});
            start();
            open();
            // click(1) shows the person at position 1, and the start-edit button unlocks the
            // record.
            click(1);
            control<QPushButton>(*window, u"开始修改1"_s)->click();
            ASSERT_TRUE(app_state().edit_mode);
            control<QLineEdit>(*window, u"称呼称谓编辑框"_s)->setText(u"张老师"_s);
            messages.clear();
            answer = save;
            way.leave(*window);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, u"是否保存对当前资料的修改？"_s);
            EXPECT_EQ(messages[0].title, u"询问"_s);
            // Whatever the answer, leaving closes the library.
            EXPECT_FALSE(db::engine().is_open(library::kLibraryAlias));
            // The window and globals are torn down before the file is read with a separate engine,
            // so the read sees only what was saved.
            window.reset();
            init_global_arrays();
            db::Engine engine;
            ASSERT_TRUE(engine.open(file, library::kLibraryAlias));
            ASSERT_TRUE(people::go_to_position(engine, 1));
            // Yes keeps the typed form of address, and No keeps the one saved before.
            EXPECT_EQ(engine.read(u"称呼称谓"_s).toString(), save ? u"张老师"_s : u"老张"_s);
            engine.close_all();
        }
    }
}

// The real question at exit cannot be closed or escaped into 否: the program
// stays, with the library open and the edits kept, until 是 or 否 is pressed.
TEST_F(ExitPaths, ClosingTheSaveQuestionNeitherEndsTheProgramNorDropsTheEdits) {
    make({{u"我", 0, -1, 1}, {u"张三", 1, 0, 2}}, {{2, {{u"称呼称谓"_s, u"老张"_s}}}});
    start();
    open();
    click(1);
    control<QPushButton>(*window, u"开始修改1"_s)->click();
    control<QLineEdit>(*window, u"称呼称谓编辑框"_s)->setText(u"张老师"_s);
    // Clearing the handler lets the real QMessageBox appear, so the close and Escape attempts
    // reach a real dialog.
    ui::set_message_box_handler({}); // the real box
    bool asked = false, stayed = false, still_running = false;
    // The callback runs once the box is modal, inside the exit path that close() started.
    nexalia::testing::when_modal<QMessageBox>([&](QMessageBox *box) {
        asked = box->text() == u"是否保存对当前资料的修改？"_s;
        box->close();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &esc);
        QApplication::processEvents();
        // The box is still shown after both close() and Escape, and the program is still running
        // behind it.
        stayed = box->isVisible();
        still_running = window->isVisible() && db::engine().is_open(library::kLibraryAlias);
        // Pressing Yes lets the exit finish; without it the modal loop would never end.
        if (stayed)
            box->button(QMessageBox::Yes)->click();
    });
    window->close();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(still_running);
    window.reset();
    init_global_arrays();
    db::Engine engine;
    ASSERT_TRUE(engine.open(file, library::kLibraryAlias));
    ASSERT_TRUE(people::go_to_position(engine, 1));
    EXPECT_EQ(engine.read(u"称呼称谓"_s).toString(), u"张老师"_s);
}

TEST_F(MainWindowTest, StartChoiceCheckBoxTurnsTheWindowOff) {
    MainWindow &w = start();
    ASSERT_TRUE(w.start_choice_window());
    control<QCheckBox>(*w.start_choice_window(), u"不要登录窗选择框"_s)->click();
    // Ticking the box writes 1 under the setup key of the Login section, and the settings page's
    // checkbox follows it.
    EXPECT_EQ(ini::read_value(settings_file(program_dir), "Login", "setup"), QStringLiteral("1"));
    EXPECT_FALSE(control<QCheckBox>(w, u"选择框_弹出窗口"_s)->isChecked());
    EXPECT_FALSE(w.shell_settings().show_start_window);
    w.start_choice_window()->close();
    QCoreApplication::processEvents();
    // Deferred deletes are run so that the closed start-choice window is actually deleted before
    // the pointer to it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.start_choice_window());
    // The mask over the password frame brings it back.
    w.tabs()->setTabVisible(kSettingsPage, true);
    w.tabs()->setCurrentIndex(kSettingsPage);
    // Clicking the mask over the password frame builds the start-choice window again, with its
    // checkbox showing the stored choice.
    QTest::mouseClick(control<QLabel>(w, u"数据库加密透明标签"_s), Qt::LeftButton);
    ASSERT_TRUE(w.start_choice_window());
    EXPECT_TRUE(w.start_choice_window()->isVisible());
    EXPECT_TRUE(control<QCheckBox>(*w.start_choice_window(), u"不要登录窗选择框"_s)->isChecked());
}

// The desktop open is replaced so that the help page is recorded without starting a browser.
TEST_F(MainWindowTest, HelpPageIsWrittenAgainWhenDeleted) {
    MainWindow &w = start();
    QStringList opened;
    ui::set_desktop_open_handler([&](const QString &p) {
        opened << p;
        return true;
    });
    const QString help = path(QStringLiteral("Nexalia使用帮助.htm"));
    // Toolbar button 10 writes the help page before opening it.
    w.on_toolbar_button(10);
    ASSERT_TRUE(QFile::exists(help));
    ASSERT_TRUE(QFile::remove(help));
    // The first help-menu action writes the deleted page again before opening it.
    w.help_menu()->actions().at(0)->trigger();
    ui::set_desktop_open_handler({});
    EXPECT_TRUE(QFile::exists(help));
    // Both routes open the same path, once each.
    EXPECT_EQ(opened, QStringList({help, help}));
}

// Without a browser for the help page the user learns where the file is.
TEST_F(MainWindowTest, HelpWithoutABrowserNamesTheFile) {
    MainWindow &w = start();
    const QString help = path(QStringLiteral("Nexalia使用帮助.htm"));
    // A successful open shows nothing; a failed open reports the page's full path once.
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens);
        messages.clear();
        ui::set_desktop_open_handler([opens](const QString &) { return opens; });
        w.toolbar_action(10)->trigger();
        ui::set_desktop_open_handler({});
        ASSERT_EQ(messages.size(), opens ? 0u : 1u);
        if (!opens) {
            EXPECT_TRUE(messages[0].text.contains(help));
            EXPECT_EQ(messages[0].title, QStringLiteral("提示"));
        }
    }
}

// A read-only settings file keeps the old settings for the next start; the
// running program uses the new ones and says so, once.
TEST_F(MainWindowTest, ReadOnlySettingsFileIsKeptAndTheUserIsToldOnce) {
    // The held file shows the tools page, and its exact bytes are compared at the end.
    const QByteArray held = "[tool]\r\nsetup=1\r\n";
    const QByteArray file = QFile::encodeName(settings_file(program_dir));
    {
        QFile f(settings_file(program_dir));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(held);
    }
    // Mode 0444 leaves the file readable but not writable.
    ASSERT_EQ(::chmod(file.constData(), 0444), 0);
    MainWindow &w = start();
    EXPECT_TRUE(tab_visible(w, kToolsPage));
    messages.clear();
    // Both clicks are applied to the running window, but only the first failed write produces the
    // read-only notice.
    control<QCheckBox>(w, u"选择框_隐藏工具"_s)->click();
    control<QCheckBox>(w, u"选择框_隐藏打印"_s)->click();
    EXPECT_FALSE(tab_visible(w, kToolsPage));
    EXPECT_TRUE(tab_visible(w, kPrintPage));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(settings_file(program_dir)));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("只读")));
    EXPECT_EQ(messages[0].title, QStringLiteral("提示"));
    QFile f(settings_file(program_dir));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Neither the contents nor the mode of the file were changed by the failed writes.
    EXPECT_EQ(f.readAll(), held);
    struct stat st {};
    ASSERT_EQ(::stat(file.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST_F(MainWindowTest, AboutWindowShowsTheTitle) {
    MainWindow &w = start();
    // The title is set in the settings directly, without the rename button, so the about window
    // has to read it from there.
    w.shell_settings().window_title = QStringLiteral("标题");
    QString shown, caption;
    // The zero-delay timer fires inside the modal dialog's event loop, reads the dialog and
    // accepts it so that on_help_menu_about returns.
    QTimer::singleShot(0, &w, [&] {
        if (auto *about = qobject_cast<AboutWindow *>(QApplication::activeModalWidget())) {
            shown = control<QLabel>(*about, u"软件标题标签"_s)->text();
            caption = about->windowTitle();
            about->accept();
        }
    });
    w.on_help_menu_about();
    EXPECT_EQ(shown, QStringLiteral("标题"));
    // The caption stays fixed whatever the title is set to.
    EXPECT_EQ(caption, QStringLiteral("关于"));
}

} // namespace
} // namespace nexalia::app::testing
