// Creating and opening libraries and editing the person tree through the
// main window's real widgets: the file dialog, the password boxes and the
// message boxes are answered by the test, the popup menus are triggered by
// their items, labels are typed into the tree's own label editor.
#include "app_fixture.h"

#include "app/exit_sequence.h"
#include "app/loading_window.h"
#include "app/new_library_password_window.h"
#include "library/person_schema.h"
#include "people/tree_store.h"
#include "people/ui/library_tree.h"
#include "people/ui/selection_tree.h"
#include "people/ui/tree_images.h"
#include "platform/ui/file_dialogs.h"
#include "tests/support/library_builder.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace nexalia::app::testing {
namespace {

namespace field = people::field;
using people::item_image;

using Node = nexalia::testing::OrderedNode;

// Drives the real main window. Each file dialog is answered with `chosen`, and every dialog
// request is recorded. Helpers turn the open library file and tree view 1 into comparable
// "label/parent/number" strings.
class LibraryTreeTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Each dialog returns `chosen` as its only selection; an empty `chosen` returns no
        // selection, which is how the tests cancel a dialog.
        ui::set_file_dialog_handler([this](const ui::FileDialogRequest &r) {
            requests.push_back(r);
            return chosen.isEmpty() ? QStringList() : QStringList{chosen};
        });
    }
    void TearDown() override {
        // The handler captures `this`, so it is cleared before the fixture goes away; no later
        // dialog can then reach a destroyed test.
        ui::set_file_dialog_handler({});
        AppFixture::TearDown();
    }

    // Runs `act` on the modal NewLibraryPasswordWindow once it is up, looking again
    // every 10 ms. Each look is a timer of its own holding a copy of `act`, so
    // nothing outlives the last.
    void when_password_window(std::function<void(NewLibraryPasswordWindow *)> act, int delay = 0) {
        // The first look is queued before the creating action is triggered, so it runs from inside
        // the event loop of the modal password window once that window is up.
        QTimer::singleShot(delay, [this, act] {
            if (auto *w = qobject_cast<NewLibraryPasswordWindow *>(QApplication::activeModalWidget())) {
                // Counts only windows actually answered; the first test compares this with the
                // number of libraries created.
                ++password_windows;
                act(w);
            } else {
                when_password_window(act, 10);
            }
        });
    }

    // A new library through toolbar button 1, no password set.
    void create(const QString &name) {
        chosen = path(name);
        // 按钮1 is clicked with both password boxes untouched, which the tests treat as no password.
        when_password_window([](NewLibraryPasswordWindow *w) { control<QPushButton>(*w, u"按钮1"_s)->click(); });
        window->toolbar_action(1)->trigger();
    }
    // Opening through toolbar button 2.
    void open(const QString &file) {
        chosen = file;
        window->toolbar_action(2)->trigger();
    }

    // A library file holding the nodes in this order, positions from 0.
    QString build(const QList<Node> &nodes, const QString &name = QStringLiteral("built.edb")) {
        const QString file = path(name);
        EXPECT_TRUE(nexalia::testing::write_library_file(file, nodes));
        return file;
    }

    // "label/parent/number" of every record of the open library in file order.
    QString records() {
        QStringList parts;
        // The database is null when no library is open; the loop condition then gives an empty
        // string instead of crashing.
        db::Database *db = db::engine().database(library::kLibraryAlias);
        for (int i = 1; db && i <= db->record_count(); ++i) {
            db->go_to(i);
            // Each record's position must equal its file order counted from 0, so file order and
            // tree order can be compared directly. A mismatch is reported and the text is still
            // built.
            EXPECT_EQ(db->read_int(field::kPosition), i - 1);
            parts << QStringLiteral("%1/%2/%3")
                         .arg(db->read_text(field::kLabel))
                         .arg(db->read_int(field::kParent))
                         .arg(db->read_int(field::kNumber));
        }
        // For a new library this gives kDefaultTree, e.g. "我/-1/1 亲人/0/2 ...".
        return parts.join(u' ');
    }
    // The same of tree view 1, numbers taken from the file by position.
    QString tree() {
        QStringList parts;
        PersonTreeWidget *t = window->tree1();
        // item_at walks items in display order until it returns null, so collapsed children are
        // still listed.
        for (int i = 0; QTreeWidgetItem *item = t->item_at(i); ++i) {
            // The number comes from the record whose position equals the item's index. If no
            // record has that position, the number is -1, so a tree longer than the file shows up
            // in the comparison.
            const int number = people::go_to_position(db::engine(), i) ? db::engine().read(field::kNumber).toInt() : -1;
            // The parent is the index of the parent item; index_of(nullptr) gives -1 for top-level
            // items, matching the file's parent -1, as kDefaultTree shows.
            parts << QStringLiteral("%1/%2/%3").arg(item->text(0)).arg(t->index_of(item->parent())).arg(number);
        }
        return parts.join(u' ');
    }
    QVariant at(int position, const QString &name) {
        // Returns a null QVariant when no record has that position, so toInt() reads 0 and
        // toBool() false.
        return people::go_to_position(db::engine(), position) ? db::engine().read(name) : QVariant();
    }

    QPoint centre(int n) {
        QTreeWidgetItem *item = window->tree1()->item_at(n);
        // Scrolled into view first, because an item outside the viewport would give a click point
        // that hits nothing.
        window->tree1()->scrollToItem(item);
        return window->tree1()->visualItemRect(item).center();
    }
    void click(int n) { QTest::mouseClick(window->tree1()->viewport(), Qt::LeftButton, {}, centre(n)); }
    // A right click on item n and a menu item of the popup menu it opens.
    void menu(int n, const QString &item) {
        const QPoint p = centre(n);
        // Both press and release are sent, as a real right click does, before the popup is looked
        // for.
        QTest::mousePress(window->tree1()->viewport(), Qt::RightButton, {}, p);
        QTest::mouseRelease(window->tree1()->viewport(), Qt::RightButton, {}, p);
        QMenu *popup = window->library_tree()->item_menu();
        // The popup is hidden before the action is triggered, so the command runs with no menu
        // open. The action is found by object name, not by its text.
        ASSERT_TRUE(popup->isVisible()) << item.toStdString();
        popup->hide();
        QAction *action = popup->findChild<QAction *>(item);
        ASSERT_TRUE(action) << item.toStdString();
        action->trigger();
    }
    QLineEdit *label_editor() {
        // The label editor is a QLineEdit inside the viewport; hidden editors left from earlier
        // edits do not count as open.
        for (QLineEdit *e : window->tree1()->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
    // Types into the open label editor and ends the edit with `key`.
    void type_label(const QString &text, Qt::Key key = Qt::Key_Return) {
        QLineEdit *editor = label_editor();
        ASSERT_TRUE(editor);
        // Selects the placeholder first so insert replaces it instead of appending to it.
        editor->selectAll();
        editor->insert(text);
        // Return commits the label; Escape cancels it, which stores 未命名 for a new item, as the
        // adding test shows.
        QTest::keyClick(editor, key);
        QCoreApplication::processEvents(); // the editor closes through a queued call
    }

    // Empty means the next file dialog is cancelled.
    QString chosen;
    std::vector<ui::FileDialogRequest> requests;
    int password_windows = 0;
};

// Root 我 numbered 1 with three groups under it, parent 0, numbered 2 to 4, in file and tree order.
const QString kDefaultTree = QStringLiteral("我/-1/1 亲人/0/2 朋友/0/3 同事/0/4");

TEST_F(LibraryTreeTest, NewLibraryFromEveryPlaceHasTheRootAndTheDefaultGroups) {
    start();
    const AppState &s = app_state();
    // The three ways to create a library: toolbar button 1, the file menu item 菜单_新建人际数据库, and
    // 新建按钮 of the start choice window.
    const std::function<void()> places[] = {
        [this] { window->toolbar_action(1)->trigger(); },
        [this] { window->file_menu()->findChild<QAction *>(QStringLiteral("菜单_新建人际数据库"))->trigger(); },
        [this] { control<QPushButton>(*window->start_choice_window(), u"新建按钮"_s)->click(); },
    };
    int i = 0;
    for (const auto &place : places) {
        SCOPED_TRACE(i);
        window->load_start_choice_window();
        // i is raised before use, so the rounds create new1.edb, new2.edb and new3.edb, while
        // SCOPED_TRACE has already shown 0, 1 and 2.
        chosen = path(QStringLiteral("new%1.edb").arg(++i));
        requests.clear();
        when_password_window([](NewLibraryPasswordWindow *w) { control<QPushButton>(*w, u"按钮1"_s)->click(); });
        place();
        // Cleared each round, so exactly one save dialog per place is required.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, ui::FileDialogKind::Save);
        EXPECT_EQ(requests[0].title, QStringLiteral("新建人际数据库"));
        EXPECT_EQ(requests[0].filter, QStringLiteral("数据库文件（*.edb 、*.edt）|*.edb"));
        EXPECT_EQ(requests[0].directory, path(QStringLiteral("Nexalia数据库")));
        // password_windows is never reset, so after round i it must equal i.
        EXPECT_EQ(password_windows, i);
        EXPECT_EQ(records(), kDefaultTree);
        EXPECT_EQ(tree(), kDefaultTree);
        // The root record gets image 0 and selected image 1 when the library is created.
        EXPECT_EQ(at(0, field::kImage).toInt(), 0);
        EXPECT_EQ(at(0, field::kSelectedImage).toInt(), 1);
        EXPECT_TRUE(s.library_open);
        EXPECT_EQ(s.library_path, chosen);
        EXPECT_TRUE(s.library_password.isEmpty());
        EXPECT_EQ(control<QLabel>(*window, u"数据库全路径标签"_s)->text(), chosen);
        EXPECT_TRUE(control<QLabel>(*window, u"数据库加密透明标签"_s)->isHidden());
        EXPECT_TRUE(window->tree1()->item_at(0)->isSelected());
        EXPECT_EQ(window->status_part(0)->text(), QStringLiteral(" 当前资料人物路径：我"));
        EXPECT_FALSE(window->start_choice_window());
        EXPECT_FALSE(db::Engine::is_encrypted(chosen));
    }
    // A custom group list replaces the built-in groups.
    window->shell_settings().custom_default_groups = QStringLiteral("客户、供应商");
    create(QStringLiteral("custom.edb"));
    EXPECT_EQ(records(), QStringLiteral("我/-1/1 客户/0/2 供应商/0/3"));
}

TEST_F(LibraryTreeTest, CancelledDialogKeepsTheOpenLibraryAndTheSuffixIsAddedWithAQuestion) {
    start();
    create(QStringLiteral("first.edb"));
    // Empty `chosen` cancels the open dialog; the library opened before stays open and keeps its
    // one root.
    chosen.clear();
    window->toolbar_action(2)->trigger();
    EXPECT_EQ(app_state().library_path, path(QStringLiteral("first.edb")));
    EXPECT_EQ(window->status_part(0)->text(), QStringLiteral(" 默认目录：") + path(QStringLiteral("Nexalia数据库/")));
    EXPECT_TRUE(app_state().library_open);
    EXPECT_EQ(window->tree1()->topLevelItemCount(), 1);

    // A name without ".edb" gets it; replacing a file of that name is asked first.
    answer = false;
    // "first" becomes first.edb, which already exists, so the question appears; declining leaves
    // the open library untouched.
    chosen = path(QStringLiteral("first"));
    window->toolbar_action(1)->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, ui::MessageKind::QuestionYesNo);
    EXPECT_EQ(app_state().library_path, path(QStringLiteral("first.edb")));
    EXPECT_TRUE(app_state().library_open);
    // second.edb does not exist yet, so no further question is asked and messages still holds one
    // entry.
    chosen = path(QStringLiteral("second"));
    when_password_window([](NewLibraryPasswordWindow *w) { control<QPushButton>(*w, u"按钮1"_s)->click(); });
    window->toolbar_action(1)->trigger();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(app_state().library_path, path(QStringLiteral("second.edb")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("second.edb"))));
}

TEST_F(LibraryTreeTest, NewLibraryPasswordMustBeTypedTwiceAlike) {
    start();
    QString after_mismatch1 = QStringLiteral("x"), after_mismatch2 = QStringLiteral("x");
    bool still_open = false, masked = false;
    chosen = path(QStringLiteral("secret.edb"));
    when_password_window([&](NewLibraryPasswordWindow *w) {
        masked = control<QLineEdit>(*w, u"编辑框1"_s)->echoMode() == QLineEdit::Password
                 && control<QLineEdit>(*w, u"编辑框2"_s)->echoMode() == QLineEdit::Password;
        EXPECT_TRUE(control<QRadioButton>(*w, u"单选框1"_s)->isChecked());
        // A click into the first password box switches the choice from 单选框1 to 单选框2.
        QTest::mouseClick(control<QLineEdit>(*w, u"编辑框1"_s), Qt::LeftButton);
        EXPECT_TRUE(control<QRadioButton>(*w, u"单选框2"_s)->isChecked());
        EXPECT_FALSE(control<QRadioButton>(*w, u"单选框1"_s)->isChecked());
        control<QLineEdit>(*w, u"编辑框1"_s)->setText(QStringLiteral("甲1"));
        control<QLineEdit>(*w, u"编辑框2"_s)->setText(QStringLiteral("甲2"));
        // With differing entries both boxes are cleared and the window stays open for another try.
        control<QPushButton>(*w, u"按钮1"_s)->click();
        after_mismatch1 = control<QLineEdit>(*w, u"编辑框1"_s)->text();
        after_mismatch2 = control<QLineEdit>(*w, u"编辑框2"_s)->text();
        still_open = w->isVisible();
        control<QLineEdit>(*w, u"编辑框1"_s)->setText(QStringLiteral("甲1"));
        control<QLineEdit>(*w, u"编辑框2"_s)->setText(QStringLiteral("甲1"));
        control<QPushButton>(*w, u"按钮1"_s)->click();
    });
    // trigger returns only after the modal window closes, so the flags captured by reference are
    // set when they are checked below.
    window->toolbar_action(1)->trigger();
    EXPECT_TRUE(masked);
    EXPECT_TRUE(after_mismatch1.isEmpty());
    EXPECT_TRUE(after_mismatch2.isEmpty());
    EXPECT_TRUE(still_open);
    EXPECT_EQ(app_state().library_password, QStringLiteral("甲1"));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(db::Engine::is_encrypted(chosen));
    EXPECT_EQ(records(), kDefaultTree); // still open with the new password

    // Reopened: the password box asks, and the right password opens it.
    ui::set_password_box_handler([] { return std::optional<QString>(QStringLiteral("甲1")); });
    open(chosen);
    EXPECT_TRUE(app_state().library_open);
    EXPECT_EQ(records(), kDefaultTree);
}

TEST_F(LibraryTreeTest, FailedOpeningsLeaveNoLibraryAndSayWhyExceptACancelledPasswordBox) {
    start();
    create(QStringLiteral("locked.edb"));
    const QString locked = chosen;
    // Gives locked.edb the password "pw" through the engine directly, outside the user interface.
    ASSERT_TRUE(db::engine().set_current(library::kLibraryAlias) && db::engine().set_password(QStringLiteral("pw")));
    const QString plain = build({{u"我", -1, 1, 0}}, QStringLiteral("plain.edb"));
    const QString damaged = path(QStringLiteral("damaged.edb"));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A database header, so it is not taken for an encrypted file, and nothing sound after it.
        f.write(QByteArray("SQLite format 3\0", 16) + QByteArray("this is no library at all").repeated(200));
    }
    // Each case sets `reply` before opening. The handler reads it by reference, and nullopt stands
    // for a cancelled password box.
    std::optional<QString> reply;
    ui::set_password_box_handler([&] { return reply; });
    const struct {
        QString file;
        std::optional<QString> password;
        bool held_elsewhere;
        const char16_t *message; // nullptr: no message
    } cases[] = {
        {locked, QStringLiteral("wrong"), false, u"密码错误，无法打开此人际库。"},
        {locked, std::nullopt, false, nullptr},
        {damaged, std::nullopt, false, u"此文件已损坏或不是人际库，无法打开。"},
        {plain, std::nullopt, true, u"此人际库正在被其他程序使用，无法打开。"},
        {path(QStringLiteral("missing.edb")), std::nullopt, false, u"找不到此人际库文件。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Every attempt starts with plain.edb open, so a failed opening must also leave no library
        // open.
        open(plain); // a library is open before each attempt
        ASSERT_TRUE(app_state().library_open);
        window->load_start_choice_window();
        if (c.held_elsewhere) {
            // The app's alias is closed to release plain.edb, then the file is reopened
            // exclusively under another alias. The app's own open then finds it in use.
            db::engine().close(library::kLibraryAlias);
            ASSERT_TRUE(db::engine().open(c.file, QStringLiteral("别处"), db::kExclusive));
        }
        messages.clear();
        reply = c.password;
        open(c.file);
        if (c.held_elsewhere)
            db::engine().close(QStringLiteral("别处"));
        EXPECT_FALSE(app_state().library_open);
        EXPECT_FALSE(db::engine().is_open(library::kLibraryAlias));
        EXPECT_EQ(window->tree1()->topLevelItemCount(), 0);
        EXPECT_FALSE(control<QLabel>(*window, u"数据库加密透明标签"_s)->isHidden());
        ASSERT_TRUE(window->start_choice_window());
        EXPECT_TRUE(window->start_choice_window()->isVisible());
        // Either no LoadingWindow was created or the one left over is hidden.
        EXPECT_TRUE(window->findChildren<LoadingWindow *>().isEmpty()
                    || !window->findChild<LoadingWindow *>()->isVisible());
        if (c.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, QString::fromUtf16(c.message));
            EXPECT_EQ(messages[0].title, QStringLiteral("提示"));
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

// The old schema drops 客户类别 and names 职位 as 职务, so opening must add the one field and carry values
// over to the renamed one.
TEST_F(LibraryTreeTest, OldSchemaLibraryOpensUpgradedWithItsPassword) {
    QList<db::FieldDef> old;
    for (const db::FieldDef &f : library::person_fields()) {
        if (f.name == QStringLiteral("客户类别"))
            continue;
        db::FieldDef d = f;
        if (d.name == QStringLiteral("职位"))
            d.name = QStringLiteral("职务");
        old << d;
    }
    const QString file = path(QStringLiteral("old.edb"));
    {
        db::Engine engine;
        ASSERT_TRUE(engine.create(file, old));
        ASSERT_TRUE(engine.open(file));
        // Node fields are label, parent, number and image, as the writes below show; groups use
        // image 4.
        const Node nodes[] = {{u"我", -1, 1, 0}, {u"同学", 0, 2, 4}, {u"王五", 1, 3, 0}};
        for (int i = 0; i < 3; ++i) {
            engine.add_blank();
            engine.write(field::kLabel, QString::fromUtf16(nodes[i].label));
            engine.write(field::kPosition, i);
            engine.write(field::kParent, nodes[i].parent);
            engine.write(field::kNumber, nodes[i].number);
            engine.write(field::kImage, nodes[i].image);
            // Every record gets 经理 in the old field so the upgrade's carrying of values to 职位 can
            // be checked.
            engine.write(QStringLiteral("职务"), QStringLiteral("经理"));
        }
        ASSERT_TRUE(engine.set_password(QStringLiteral("旧密码")));
        // close_all releases the file before the app opens it.
        engine.close_all();
    }
    start();
    ui::set_password_box_handler([] { return std::optional<QString>(QStringLiteral("旧密码")); });
    open(file);
    ASSERT_TRUE(app_state().library_open);
    EXPECT_TRUE(messages.empty());
    db::Database *db = db::engine().database(library::kLibraryAlias);
    // The old table had one field fewer than person_fields(); after the upgrade 96 are expected.
    EXPECT_EQ(db->fields().size(), 96);
    EXPECT_EQ(records(), QStringLiteral("我/-1/1 同学/0/2 王五/1/3"));
    EXPECT_EQ(at(2, QStringLiteral("职位")).toString(), QStringLiteral("经理"));
    EXPECT_EQ(app_state().library_password, QStringLiteral("旧密码"));
    EXPECT_EQ(tree(), QStringLiteral("我/-1/1 同学/0/2 王五/1/3"));
    db::engine().close(library::kLibraryAlias);
    // The upgraded file stays encrypted, and a separate engine opens it with the old password.
    EXPECT_TRUE(db::Engine::is_encrypted(file));
    db::Engine check;
    EXPECT_TRUE(check.open(file, QString(), db::kShared, QStringLiteral("旧密码")));
}

TEST_F(LibraryTreeTest, EmptyLibraryGetsTheRootAndTheGroups) {
    // build({}) writes a library file with no records, which opening must fill with the root and
    // the groups.
    const QString file = build({});
    start();
    open(file);
    EXPECT_EQ(records(), kDefaultTree);
    EXPECT_EQ(tree(), kDefaultTree);
}

TEST_F(LibraryTreeTest, AddingThroughThePopupMenuWithTheLabelEditor) {
    start();
    create(QStringLiteral("add.edb"));
    const AppState &s = app_state();

    // A male child of 我, typed with a blank: stored without it, shown as typed.
    menu(0, QStringLiteral("添加子级项目_男性"));
    // Nothing is stored yet: B1 is pending for the new item at index 4, which shows three blanks
    // until a label is typed.
    EXPECT_EQ(window->library_tree()->pending_action(), QStringLiteral("B1"));
    EXPECT_EQ(window->library_tree()->pending_item(), 4);
    EXPECT_EQ(window->tree1()->item_at(4)->text(0), QStringLiteral("   "));
    EXPECT_EQ(records(), kDefaultTree); // nothing stored before the label is typed
    // 张 三 is stored as 张三 and numbered 5, one above the highest number so far, while the item
    // keeps the text as typed.
    type_label(QStringLiteral("张 三"));
    EXPECT_TRUE(window->library_tree()->pending_action().isEmpty());
    EXPECT_EQ(window->library_tree()->pending_item(), -1);
    EXPECT_EQ(records(), kDefaultTree + QStringLiteral(" 张三/0/5"));
    EXPECT_EQ(window->tree1()->item_at(4)->text(0), QStringLiteral("张 三"));
    // Gender 1 with image 0 for the male child.
    EXPECT_EQ(at(4, field::kGender).toInt(), 1);
    EXPECT_EQ(at(4, field::kImage).toInt(), 0);
    EXPECT_EQ(s.current_record_id, 5);
    EXPECT_EQ(window->status_part(0)->text(), QStringLiteral(" 当前资料人物路径：我\\张三"));

    // A group as child of 朋友, cancelled with Esc: stored as 未命名.
    menu(2, QStringLiteral("添加子级项目_分组"));
    // Escape stores 未命名, not the typed text. The group is inserted at position 3 right after its
    // parent 朋友 at 2, numbered 6, and the later records move down one.
    type_label(QStringLiteral("同学"), Qt::Key_Escape);
    EXPECT_EQ(records(), QStringLiteral("我/-1/1 亲人/0/2 朋友/0/3 未命名/2/6 同事/0/4 张三/0/5"));
    EXPECT_EQ(window->tree1()->item_at(3)->text(0), QStringLiteral("未命名"));
    EXPECT_EQ(at(3, field::kImage).toInt(), 4);
    EXPECT_TRUE(at(2, field::kExpanded).toBool()); // the parent was opened to show the new item
    // The opened 朋友 shows image 6, the expanded group image, where a closed group shows 4.
    EXPECT_EQ(item_image(window->tree1()->item_at(2)), 6);

    // A female sibling of 亲人: after the last sibling's subtree.
    menu(1, QStringLiteral("添加同级项目_女性"));
    // A sibling of 亲人 goes after the last top-level subtree, at position 6 with number 7. Gender 2
    // marks it female.
    type_label(QStringLiteral("李四"));
    EXPECT_EQ(records(), QStringLiteral("我/-1/1 亲人/0/2 朋友/0/3 未命名/2/6 同事/0/4 张三/0/5 李四/0/7"));
    EXPECT_EQ(at(6, field::kGender).toInt(), 2);
    // The file holds 张三 while the tree still shows 张 三, so the replace makes the two strings
    // comparable.
    EXPECT_EQ(tree(), records().replace(QStringLiteral("张三"), QStringLiteral("张 三"))); // as typed until a rebuild

    // Renaming to the same label once blanks are removed writes nothing; a new label is stored.
    menu(6, QStringLiteral("重命名"));
    // C1 marks a rename waiting for its label.
    EXPECT_EQ(window->library_tree()->pending_action(), QStringLiteral("C1"));
    // 李 四 without its blank equals the stored 李四, so nothing is written and the item shows the
    // stored label again.
    type_label(QStringLiteral("李 四"));
    EXPECT_EQ(at(6, field::kLabel).toString(), QStringLiteral("李四"));
    EXPECT_EQ(window->tree1()->item_at(6)->text(0), QStringLiteral("李四"));
    menu(6, QStringLiteral("重命名"));
    type_label(QStringLiteral("李梅"));
    EXPECT_EQ(at(6, field::kLabel).toString(), QStringLiteral("李梅"));
    EXPECT_EQ(window->tree1()->item_at(6)->text(0), QStringLiteral("李梅"));
    // The groups from the menu item under a person.
    menu(6, QStringLiteral("添加子级项目_通用组"));
    EXPECT_EQ(tree(), records());
    EXPECT_TRUE(records().endsWith(QStringLiteral("李梅/0/7 亲人/6/8 朋友/6/9 同事/6/10")));
}

TEST_F(LibraryTreeTest, MenuItemsFollowTheKindOfTheNodeAndTheMenuSitsOnTheRowBand) {
    start();
    create(QStringLiteral("menu.edb"));
    QMenu *m = window->library_tree()->item_menu();
    auto visible = [&](const char *name) {
        QAction *a = m->findChild<QAction *>(QString::fromUtf8(name));
        return a && a->isVisible();
    };
    const QPoint group = centre(1);
    QTest::mousePress(window->tree1()->viewport(), Qt::RightButton, {}, group);
    QTest::mouseRelease(window->tree1()->viewport(), Qt::RightButton, {}, group);
    ASSERT_TRUE(m->isVisible());
    EXPECT_FALSE(visible("添加子级项目_通用组"));
    // For a group the 改性别 submenu is hidden along with the general-group item.
    EXPECT_FALSE(m->findChild<QMenu *>(QStringLiteral("改性别"))->menuAction()->isVisible());
    const int top = window->tree1()->mapToGlobal(QPoint(0, 0)).y();
    const int y = window->tree1()->viewport()->mapToGlobal(group).y();
    // The menu's y is snapped to a 30-pixel row band below the tree's top, plus 22. With the top
    // at 100 and a click at 175, (75 / 30) * 30 = 60 puts it at 182.
    EXPECT_EQ(m->pos().y(), top + (y - top) / 30 * 30 + 22);
    m->hide();
    const QPoint person = centre(0);
    QTest::mousePress(window->tree1()->viewport(), Qt::RightButton, {}, person);
    QTest::mouseRelease(window->tree1()->viewport(), Qt::RightButton, {}, person);
    EXPECT_TRUE(visible("添加子级项目_通用组"));
    EXPECT_TRUE(m->findChild<QMenu *>(QStringLiteral("改性别"))->menuAction()->isVisible());
    m->hide();

    // Tree view 2's menu on the export page: the selection items for a group only.
    window->tabs()->setTabVisible(kExportPage, true);
    window->tabs()->setCurrentIndex(kExportPage);
    PersonTreeWidget *t2 = window->tree2();
    ASSERT_TRUE(t2->isVisible());
    QTreeWidgetItem *groups = t2->item_at(1);
    // Only a press is sent here; tree view 2's menu is expected to be up already.
    QTest::mousePress(t2->viewport(), Qt::RightButton, {}, t2->visualItemRect(groups).center());
    QMenu *m3 = window->selection_tree()->menu();
    ASSERT_TRUE(m3->isVisible());
    QStringList shown;
    for (QAction *a : m3->actions())
        if (a->isVisible())
            shown << a->text();
    // Exactly these two items are visible for a group, and in this order.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("选择其子项人员"), QStringLiteral("选择其所有分枝人员")}));
    m3->hide();
}

// 我 with 亲人, 朋友 (张三 in it) and 同事.
const QList<Node> kExample = {
    {u"我", -1, 1, 0}, {u"亲人", 0, 2, 4}, {u"朋友", 0, 3, 4}, {u"张三", 2, 4, 0}, {u"同事", 0, 5, 4}};

TEST_F(LibraryTreeTest, CopyPastedTwiceGivesThreeRecordsOfOnePersonAndTheGenderReachesEveryCopy) {
    const QString file = build(kExample);
    start();
    open(file);
    // 朋友 is expanded so 张三 is item 3 and can be right-clicked.
    window->tree1()->item_at(2)->setExpanded(true);
    menu(3, QStringLiteral("复制此项及子项"));
    // The copy becomes a child of 亲人 at position 2 with parent 1 and keeps number 4, so two
    // records now stand for one person.
    menu(1, QStringLiteral("粘贴到子项"));
    EXPECT_EQ(records(), QStringLiteral("我/-1/1 亲人/0/2 张三/1/4 朋友/0/3 张三/3/4 同事/0/5"));
    EXPECT_TRUE(window->tree1()->selectedItems().isEmpty());
    EXPECT_TRUE(window->tree1()->item_at(1)->isExpanded());
    // Pasted after 同事 as a top-level sibling: a third record with number 4 at position 6.
    menu(5, QStringLiteral("粘贴到此项后"));
    EXPECT_EQ(records(), QStringLiteral("我/-1/1 亲人/0/2 张三/1/4 朋友/0/3 张三/3/4 同事/0/5 张三/0/4"));
    EXPECT_EQ(tree(), records());
    // A copy leaves the clipboard marked not cut, which is why it could be pasted a second time.
    EXPECT_FALSE(window->library_tree()->clipboard().cut);

    // 设为女性 on one copy: every copy, in the file and in the tree, and both gender boxes.
    menu(4, QStringLiteral("设为女性"));
    // Positions 2, 4 and 6 are the three records numbered 4; changing one updates all of them.
    for (int position : {2, 4, 6}) {
        EXPECT_EQ(at(position, field::kGender).toInt(), 2) << position;
        EXPECT_EQ(at(position, field::kImage).toInt(), 2) << position;
        // A female gets image 2 and selected image 3.
        EXPECT_EQ(at(position, field::kSelectedImage).toInt(), 3) << position;
        EXPECT_EQ(item_image(window->tree1()->item_at(position)), 2) << position;
    }
    EXPECT_EQ(control<QComboBox>(*window, u"性别组合框1"_s)->currentText(), QStringLiteral("女"));
    EXPECT_EQ(control<QComboBox>(*window, u"性别组合框2"_s)->currentText(), QStringLiteral("女"));
    // Renaming one copy renames all three.
    menu(6, QStringLiteral("重命名"));
    type_label(QStringLiteral("张珊"));
    for (int position : {2, 4, 6}) {
        EXPECT_EQ(at(position, field::kLabel).toString(), QStringLiteral("张珊"));
        EXPECT_EQ(window->tree1()->item_at(position)->text(0), QStringLiteral("张珊"));
    }
}

TEST_F(LibraryTreeTest, CutAndPasteMovesASubtreeOnce) {
    const QString file = build(kExample);
    start();
    open(file);
    const QString all = QStringLiteral("我/-1/1 亲人/0/2 朋友/0/3 张三/2/4 同事/0/5");
    // Cuts 朋友 at position 2 together with its child 张三.
    menu(2, QStringLiteral("剪切此项及子项"));
    // The cut subtree stays until the paste moves it, shown greyed.
    EXPECT_EQ(records(), all);
    EXPECT_EQ(tree(), records());
    // 亲人 serves as the normal brush. The cut 朋友 and 张三 must differ from it, while 同事 after them
    // must not.
    const QBrush normal = window->tree1()->item_at(1)->foreground(0);
    EXPECT_NE(window->tree1()->item_at(2)->foreground(0), normal);
    EXPECT_NE(window->tree1()->item_at(3)->foreground(0), normal);
    EXPECT_EQ(window->tree1()->item_at(4)->foreground(0), normal);
    EXPECT_TRUE(window->library_tree()->clipboard().cut);
    EXPECT_TRUE(window->tree1()->selectedItems().isEmpty());
    // Not into itself.
    menu(3, QStringLiteral("粘贴到子项"));
    EXPECT_EQ(messages.back().text, QStringLiteral("不能粘贴到被剪切的项目之中。"));
    EXPECT_EQ(records(), all);
    // Pasted before 我, 朋友 becomes a second top-level node at position 0. The parent indexes of 亲人
    // and 同事 move from 0 to 2.
    menu(0, QStringLiteral("粘贴到此项前"));
    EXPECT_EQ(records(), QStringLiteral("朋友/-1/3 张三/0/4 我/-1/1 亲人/2/2 同事/2/5"));
    EXPECT_EQ(tree(), records());
    EXPECT_EQ(window->tree1()->item_at(0)->foreground(0), normal);
    // The clipboard database is emptied by the paste, which is why the next paste adds nothing.
    EXPECT_EQ(db::engine().database(library::kTempAlias)->record_count(), 0);
    EXPECT_FALSE(window->library_tree()->clipboard().cut);
    // A further paste brings nothing.
    menu(4, QStringLiteral("粘贴到此项后"));
    EXPECT_EQ(records(), QStringLiteral("朋友/-1/3 张三/0/4 我/-1/1 亲人/2/2 同事/2/5"));
    // The root of a library with one top-level node cannot be cut.
    const QString single = build(kExample, QStringLiteral("single.edb"));
    open(single);
    menu(0, QStringLiteral("剪切此项及子项"));
    EXPECT_EQ(records(), all);
    EXPECT_FALSE(window->library_tree()->clipboard().cut);
}

TEST_F(LibraryTreeTest, ACutNeverPastedLosesNobodyAtExitOrLibrarySwitch) {
    const QString all = QStringLiteral("我/-1/1 亲人/0/2 朋友/0/3 张三/2/4 同事/0/5");
    const QString first = build(kExample, QStringLiteral("first.edb"));
    const QString second = build({{u"我", -1, 1, 0}}, QStringLiteral("second.edb"));
    start();
    open(first);
    menu(2, QStringLiteral("剪切此项及子项"));
    // The window is restarted before any paste; reopening shows all five records, so a cut alone
    // never removes anyone.
    restart();
    open(first);
    EXPECT_EQ(records(), all);

    // Another library opened between cut and paste: the clipboard pastes there as a copy.
    menu(2, QStringLiteral("剪切此项及子项"));
    // Opening another library turns the pending cut into a copy; the first library is still whole
    // when opened again.
    open(second);
    EXPECT_FALSE(window->library_tree()->clipboard().cut);
    menu(0, QStringLiteral("粘贴到子项"));
    // The pasted 朋友 and 张三 get the new numbers 5 and 6 in the second library.
    EXPECT_EQ(records(), QStringLiteral("我/-1/1 朋友/0/5 张三/1/6"));
    open(first);
    EXPECT_EQ(records(), all);
}

TEST_F(LibraryTreeTest, TheClipboardOfAnEncryptedLibraryHoldsNothingInClear) {
    const QString file = build({{u"我", -1, 1, 0}, {u"朋友", 0, 2, 4}, {u"欧阳独孤求败", 1, 3, 0}});
    {
        db::Engine engine;
        ASSERT_TRUE(engine.open(file) && engine.set_password(QStringLiteral("口令")));
    }
    start();
    ui::set_password_box_handler([] { return std::optional<QString>(QStringLiteral("口令")); });
    open(file);
    ASSERT_TRUE(app_state().library_open);
    const QString clipboard = path(QStringLiteral("临时库.edb"));
    // The clipboard file counts as readable if it holds the label's UTF-8 bytes or the plain
    // SQLite header. The long label makes a chance match unlikely.
    auto clipboard_in_clear = [&] {
        QFile f(clipboard);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        return bytes.contains(QStringLiteral("欧阳独孤求败").toUtf8()) || bytes.contains("SQLite format 3");
    };
    for (const char16_t *command : {u"复制此项及子项", u"剪切此项及子项"}) {
        SCOPED_TRACE(QString::fromUtf16(command).toStdString());
        menu(1, QString::fromUtf16(command));
        // Two records: 朋友 and its child.
        ASSERT_EQ(db::engine().database(library::kTempAlias)->record_count(), 2);
        EXPECT_FALSE(clipboard_in_clear());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(clipboard).constData(), &st), 0);
        // Permission bits 0600 allow only the owner to read and write the clipboard file.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

TEST_F(LibraryTreeTest, ANameBeingTypedIsKeptAtExitAndCutToTheLabelsBytes) {
    const QString file = build(kExample);
    start();
    open(file);
    menu(3, QStringLiteral("重命名"));
    QLineEdit *editor = label_editor();
    ASSERT_TRUE(editor);
    editor->selectAll();
    // 20 characters of two bytes each: the label takes 30 bytes, 15 of them.
    for (int i = 0; i < 20; ++i) { // typed one character at a time, as an input method hands them over
        // Key code 0 with text, as an input method hands over composed characters.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("张"));
        QApplication::sendEvent(editor, &key);
    }
    // The editor stops at 15 characters, the 30-byte limit at two bytes each; the last five are
    // dropped.
    EXPECT_EQ(editor->text(), QStringLiteral("张").repeated(15));
    // Closing while the edit is open must still write the typed label.
    window->close(); // while the editor is still open
    window.reset();
    // The file is checked by a separate engine after the window has been destroyed.
    db::Engine engine;
    ASSERT_TRUE(engine.open(file, library::kLibraryAlias));
    ASSERT_TRUE(people::go_to_position(engine, 3));
    EXPECT_EQ(engine.read(field::kLabel).toString(), QStringLiteral("张").repeated(15));
}

TEST_F(LibraryTreeTest, ALongLabelPastedOrCommittedAsAPhraseKeepsWhatFitsInWholeCharacters) {
    // The label holds 30 bytes: 14 two-byte characters and a four-byte one
    // that no longer fits, or 13 and the four-byte one exactly.
    const QString file = build(kExample);
    start();
    open(file);
    const QString zhang = QStringLiteral("张"), wide = QStringLiteral("𠀀");
    // Paste: 14 characters take 28 bytes, the four-byte one would make 32, so it is dropped along
    // with the rest. Phrase: 13 take 26 and the four-byte one brings exactly 30.
    const struct {
        Arrival how;
        QString arriving, kept;
    } cases[] = {
        {Arrival::Paste, zhang.repeated(14) + wide + QStringLiteral("尾"), zhang.repeated(14)},
        {Arrival::Phrase, zhang.repeated(13) + wide + QStringLiteral("尾"), zhang.repeated(13) + wide},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how == Arrival::Paste ? "paste" : "phrase");
        menu(3, QStringLiteral("重命名"));
        QLineEdit *editor = label_editor();
        ASSERT_TRUE(editor);
        editor->selectAll();
        // insert_at_once hands the whole string over in one event, as a paste or a committed
        // phrase does.
        insert_at_once(editor, c.how, c.arriving);
        EXPECT_EQ(editor->text(), c.kept);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor closes through a queued call
        EXPECT_EQ(window->tree1()->item_at(3)->text(0), c.kept);
        EXPECT_EQ(at(3, field::kLabel).toString(), c.kept);
    }
}

TEST_F(LibraryTreeTest, AFailedCommitLeavesEveryoneInTheLibraryAndTheTreeAsTheFile) {
    const QString all = QStringLiteral("我/-1/1 亲人/0/2 朋友/0/3 张三/2/4 同事/0/5");
    const QString file = build(kExample);
    start();
    open(file);
    const struct {
        const char16_t *failing; // the file whose next COMMIT fails
        const char16_t *first;   // cut or copy of 朋友
        const char16_t *message; // shown by the step that fails
    } cases[] = {
        {u"临时库", u"剪切此项及子项", u"剪切未能完成：无法写入剪贴库。"},
        {u"临时库", u"复制此项及子项", u"复制未能完成：无法写入剪贴库。"},
        {u"人际库", u"剪切此项及子项", nullptr}, // fails at the paste
        {u"人际库", u"复制此项及子项", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.failing).toStdString() + " " + QString::fromUtf16(c.first).toStdString());
        messages.clear();
        // The case decides where the failure is armed: on the clipboard file, so the cut or copy
        // fails, or on the library, so the later paste fails.
        const bool clipboard_fails = QString::fromUtf16(c.failing) == library::kTempAlias;
        if (clipboard_fails)
            db::engine().fail_next_commit(library::kTempAlias);
        menu(2, QString::fromUtf16(c.first));
        if (clipboard_fails) {
            ASSERT_FALSE(messages.empty());
            EXPECT_EQ(messages.back().text, QString::fromUtf16(c.message));
            EXPECT_FALSE(window->library_tree()->clipboard().cut);
        } else {
            // Armed only now, so the cut or copy itself has already gone through.
            db::engine().fail_next_commit(library::kLibraryAlias);
            menu(4, QStringLiteral("粘贴到子项"));
            ASSERT_FALSE(messages.empty());
            EXPECT_TRUE(messages.back().text.startsWith(QStringLiteral("修改未能保存：")))
                << messages.back().text.toStdString();
        }
        QCoreApplication::processEvents(); // the tree is rebuilt from the file
        EXPECT_EQ(records(), all);
        EXPECT_EQ(tree(), records());
    }
    // The same cut and paste go through once the file takes them.
    menu(2, QStringLiteral("剪切此项及子项"));
    menu(4, QStringLiteral("粘贴到子项"));
    EXPECT_EQ(records(), QStringLiteral("我/-1/1 亲人/0/2 同事/0/5 朋友/2/3 张三/3/4"));
}

TEST_F(LibraryTreeTest, DeleteRemovesAtOnceAndNeverTakesTheRoot) {
    const QString file = build(kExample);
    start();
    open(file);
    AppState &s = app_state();
    // 朋友 is opened so 张三 is item 3 for the click.
    window->tree1()->item_at(2)->setExpanded(true);
    click(3); // 张三 shown
    EXPECT_EQ(s.current_record_id, 4);

    // The shown person goes, without a question: no current person, the
    // parent group closed and shown.
    menu(3, QStringLiteral("删除此项及子项"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(records(), QStringLiteral("我/-1/1 亲人/0/2 朋友/0/3 同事/0/5"));
    EXPECT_EQ(tree(), records());
    EXPECT_EQ(s.current_record_id, 0);
    EXPECT_EQ(s.current_person_path, QStringLiteral("无"));
    // After deleting the shown 张三, its parent 朋友 is closed again, with image 4, and becomes the
    // selected item.
    EXPECT_EQ(at(2, field::kImage).toInt(), 4);
    EXPECT_FALSE(at(2, field::kExpanded).toBool());
    EXPECT_EQ(window->tree1()->selected_index(), 2);

    // A middle group: the next sibling takes its place and is selected.
    menu(1, QStringLiteral("删除此项及子项"));
    // 亲人 is gone, so 朋友 moves up to position 1 and is selected.
    EXPECT_EQ(records(), QStringLiteral("我/-1/1 朋友/0/3 同事/0/5"));
    EXPECT_EQ(window->tree1()->selected_index(), 1);

    // The root: refused with a message, nothing asked.
    messages.clear();
    // Deleting the root is refused with one information message and no question.
    menu(0, QStringLiteral("删除此项及子项"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(messages[0].title, QStringLiteral("提示"));
    EXPECT_EQ(records(), QStringLiteral("我/-1/1 朋友/0/3 同事/0/5"));
}

TEST_F(LibraryTreeTest, OnlyAMouseSelectionShowsARecord) {
    const QString file = build({{u"我", -1, 1, 0}, {u"张三", 0, 2, 0}, {u"李四", 0, 3, 2}});
    start();
    open(file);
    const AppState &s = app_state();
    EXPECT_EQ(s.current_record_id, 1);
    click(1);
    EXPECT_EQ(s.current_record_id, 2);
    EXPECT_EQ(window->status_part(0)->text(), QStringLiteral(" 当前资料人物路径：我\\张三"));
    // The keyboard moves the selection to 李四 but leaves the shown record and the status bar on 张三.
    QTest::keyClick(window->tree1(), Qt::Key_Down);
    EXPECT_EQ(window->tree1()->selected_index(), 2);
    EXPECT_EQ(s.current_record_id, 2);
    EXPECT_EQ(window->status_part(0)->text(), QStringLiteral(" 当前资料人物路径：我\\张三"));
    click(2);
    EXPECT_EQ(s.current_record_id, 3);
    EXPECT_EQ(window->status_part(0)->text(), QStringLiteral(" 当前资料人物路径：我\\李四"));
}

// Pressing on one person and letting go over another selects the second: the
// pages, the status bar and a following 开始修改 belong to that one too.
TEST_F(LibraryTreeTest, ADragShowsThePersonItEndsOn) {
    const QString file = build({{u"我", -1, 1, 0}, {u"张三", 0, 2, 0}, {u"李四", 0, 3, 2}});
    start();
    open(file);
    QWidget *viewport = window->tree1()->viewport();
    // Pressed on 张三 and released on 李四.
    QTest::mousePress(viewport, Qt::LeftButton, {}, centre(1));
    QTest::mouseMove(viewport, centre(2));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(2));
    EXPECT_EQ(window->tree1()->selected_index(), 2);
    EXPECT_EQ(app_state().current_record_id, 3);
    EXPECT_EQ(window->status_part(0)->text(), QStringLiteral(" 当前资料人物路径：我\\李四"));
}

TEST_F(LibraryTreeTest, ExpandedGroupsComeBackClosedAfterEveryExit) {
    // The four exit paths: closing the window, toolbar button 11, 菜单_退出 in the file menu, and the
    // tray menu's exit.
    const std::function<void(MainWindow &)> exits[] = {
        [](MainWindow &w) { w.close(); },
        [](MainWindow &w) { w.toolbar_action(11)->trigger(); },
        [](MainWindow &w) { w.file_menu()->findChild<QAction *>(QStringLiteral("菜单_退出"))->trigger(); },
        [](MainWindow &w) { w.on_tray_menu_exit(); },
    };
    const QString file = build(kExample);
    int i = 0;
    for (const auto &exit : exits) {
        SCOPED_TRACE(i++);
        start();
        open(file);
        window->tree1()->item_at(2)->setExpanded(true);
        // Expanding writes kExpanded and the open image 6 to the file at once, which is what the
        // exit has to undo.
        EXPECT_TRUE(at(2, field::kExpanded).toBool());
        EXPECT_EQ(at(2, field::kImage).toInt(), 6);
        EXPECT_EQ(item_image(window->tree1()->item_at(2)), 6);
        exit(*window);
        window.reset();
        EXPECT_FALSE(db::engine().is_open(library::kLibraryAlias));
        init_global_arrays();
        start();
        open(file);
        // After an exit the group is stored closed with image 4, while the root still opens
        // expanded.
        EXPECT_EQ(at(2, field::kImage).toInt(), 4);
        EXPECT_FALSE(at(2, field::kExpanded).toBool());
        EXPECT_FALSE(window->tree1()->item_at(2)->isExpanded());
        EXPECT_TRUE(window->tree1()->item_at(0)->isExpanded());
        // Collapsing the parent of the shown person shows the parent.
        window->tree1()->item_at(2)->setExpanded(true);
        click(3);
        // Collapsing 朋友 while its child 张三 is shown moves the selection to 朋友 and gives it the
        // closed image 4.
        window->tree1()->item_at(2)->setExpanded(false);
        EXPECT_EQ(window->tree1()->selected_index(), 2);
        EXPECT_EQ(item_image(window->tree1()->item_at(2)), 4);
        window.reset();
        // Everything is closed so the next exit path starts from a fresh window and engine.
        db::engine().close_all();
        init_global_arrays();
    }
}

TEST_F(LibraryTreeTest, ANewLibraryAfterAProtectedOneHasNoPassword) {
    start();
    const QString locked = path(QStringLiteral("locked.edb"));
    chosen = locked;
    when_password_window([](NewLibraryPasswordWindow *w) {
        // 单选框2 chooses to set a password, which both boxes then supply alike.
        control<QRadioButton>(*w, u"单选框2"_s)->click();
        control<QLineEdit>(*w, u"编辑框1"_s)->setText(QStringLiteral("pw"));
        control<QLineEdit>(*w, u"编辑框2"_s)->setText(QStringLiteral("pw"));
        control<QPushButton>(*w, u"按钮1"_s)->click();
    });
    window->toolbar_action(1)->trigger();
    ASSERT_EQ(app_state().library_password, QStringLiteral("pw"));
    // create() sets no password, so the password of locked.edb must not carry over to open.edb.
    create(QStringLiteral("open.edb"));
    EXPECT_TRUE(app_state().library_password.isEmpty());
    EXPECT_FALSE(db::Engine::is_encrypted(chosen));
    EXPECT_TRUE(db::Engine::is_encrypted(locked));
    // Restoring from hiding takes the empty entry.
    ui::set_password_box_handler([] { return std::optional<QString>(QString()); });
    // Button 3 sends the window to the tray, and the tray's show item must bring it back.
    window->on_toolbar_button(3);
    window->on_tray_menu_show();
    EXPECT_FALSE(window->hidden_to_tray());
}

TEST_F(LibraryTreeTest, RightReleaseOnTheEmptyTreeOffersTheStartChoice) {
    start();
    // Closing the start choice window leaves no library open and no such window.
    window->start_choice_window()->close();
    ASSERT_FALSE(window->start_choice_window());
    // A right release on the empty tree brings the start choice window back.
    QTest::mouseRelease(window->tree1()->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    ASSERT_TRUE(window->start_choice_window());
    EXPECT_TRUE(window->start_choice_window()->isVisible());
}

TEST_F(LibraryTreeTest, ASecondCopyInTheSameDirectoryRefusesToStart) {
    start();
    {
        // A second window on the same program directory refuses to start and shows one message.
        // Its scope ends before the first window closes.
        MainWindow second(program_dir);
        EXPECT_FALSE(second.on_main_window_created());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, QStringLiteral("提示"));
    }
    window->close();
    window.reset();
    // With the first window destroyed, a new one on the same directory starts normally.
    MainWindow third(program_dir);
    EXPECT_TRUE(third.on_main_window_created());
}

} // namespace
} // namespace nexalia::app::testing
