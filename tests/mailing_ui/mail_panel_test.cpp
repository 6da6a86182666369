// The mailing panel filled through the tools page, tree view 2's menu 右键3,
// typed addresses, the attachment dialog and the letter templates, and the
// outbox settings window with its password store.
#include "mail_fixture.h"

#include "mailing/mail_texts.h"
#include "mailing/outbox.h"
#include "mailing/ui/outbox_settings_window.h"
#include "people/ui/person_tree_widget.h"
#include "platform/clock.h"
#include "platform/text.h"

#include <QFocusEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBrowser>

#include <sys/stat.h>

namespace nexalia::mailing::testing {
namespace {

const QList<Person> kLibrary = {
    {u"我", -1, 6, u"我"_s, u"me@x.cn"_s, {}},
    {u"朋友", 0, 6, {}, {}, {}},
    {u"张三", 1, 0, u"张三"_s, u"zs@a.cn"_s, u"zs2@a.cn"_s},
    {u"同学", 1, 6, {}, {}, {}},
    {u"李四", 3, 2, {}, u"lisi@b.cn"_s, u"ls2@b.cn"_s},
    {u"空组", 3, 4, {}, {}, {}},
    {u"王五", 1, 0, u"王五"_s, {}, u"ww@c.cn"_s},
    {u"同事", 0, 6, {}, {}, {}},
    {u"赵六", 7, 0, u"赵六"_s, u"zl@d.cn"_s, {}},
    {u"无邮箱组", 0, 6, {}, {}, {}},
    {u"小组", 9, 6, {}, {}, {}},
};

class MailPanel : public MailFixture {
protected:
    // A right click on item n of tree view 2 and the menu item chosen there;
    // the visible mail items are returned.
    QStringList menu(int n, const QString &item) {
        people::PersonTreeWidget *tree = window->tree2();
        QTreeWidgetItem *it = tree->item_at(n);
        tree->scrollToItem(it);
        const QPoint p = tree->visualItemRect(it).center();
        QTest::mousePress(tree->viewport(), Qt::RightButton, {}, p);
        QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, p);
        QMenu *popup = window->selection_tree()->menu();
        EXPECT_TRUE(popup->isVisible());
        popup->hide();
        QStringList visible;
        for (QAction *a : popup->actions())
            if (a->isVisible())
                visible << a->text();
        QAction *action = popup->findChild<QAction *>(item);
        EXPECT_NE(action, nullptr) << item.toStdString();
        if (action)
            action->trigger();
        return visible;
    }
    void click_row(QTreeWidget *list, int row, Qt::MouseButton button = Qt::LeftButton) {
        const QPoint p = row < 0 ? QPoint(5, list->viewport()->height() - 5)
                                 : list->visualItemRect(list->topLevelItem(row)).center();
        if (button == Qt::LeftButton)
            QTest::mouseClick(list->viewport(), button, {}, p);
        else
            QTest::mousePress(list->viewport(), button, {}, p);
    }
    QAction *delete_item(int i) { return panel->delete_menu()->actions()[i]; }
};

TEST_F(MailPanel, TreeTwoMenuAddsPersonsAndGroupsInTreeOrder) {
    show_panel(kLibrary);
    EXPECT_FALSE(window->tree1()->isVisible());
    ASSERT_TRUE(window->tree2()->isVisible());
    EXPECT_EQ(window->tree2()->topLevelItemCount(), 1);
    EXPECT_EQ(recipients()->headerItem()->text(1), u"收件人"_s);
    EXPECT_EQ(recipients()->columnWidth(0), 15);
    EXPECT_EQ(recipients()->columnWidth(1), 60);

    EXPECT_EQ(menu(1, u"添加分组人员个人主邮箱"_s),
              QStringList({u"添加分组人员个人主邮箱"_s, u"添加分组人员全部个人邮箱"_s}));
    EXPECT_EQ(rows(recipients()), QStringList({u"张三|zs@a.cn"_s, u"lisi|lisi@b.cn"_s}));
    recipients()->clear();
    menu(1, u"添加分组人员全部个人邮箱"_s);
    EXPECT_EQ(rows(recipients()), QStringList({u"张三|zs@a.cn"_s, u"张三|zs2@a.cn"_s, u"lisi|lisi@b.cn"_s,
                                               u"lisi|ls2@b.cn"_s, u"王五|ww@c.cn"_s}));
    recipients()->clear();
    EXPECT_EQ(menu(4, u"添加全部个人邮箱"_s), QStringList({u"添加个人主邮箱"_s, u"添加全部个人邮箱"_s}));
    menu(4, u"添加全部个人邮箱"_s); // the same person twice: two equal pairs of rows
    menu(6, u"添加个人主邮箱"_s);   // no 个人电邮1: nothing
    menu(6, u"添加全部个人邮箱"_s);
    menu(9, u"添加分组人员全部个人邮箱"_s); // only groups below: nothing
    menu(0, u"添加分组人员个人主邮箱"_s);   // the root group: everybody below it, not itself
    EXPECT_EQ(rows(recipients()),
              QStringList({u"lisi|lisi@b.cn"_s, u"lisi|ls2@b.cn"_s, u"lisi|lisi@b.cn"_s, u"lisi|ls2@b.cn"_s,
                           u"王五|ww@c.cn"_s, u"张三|zs@a.cn"_s, u"lisi|lisi@b.cn"_s, u"赵六|zl@d.cn"_s}));

    // A position no record holds adds nothing, never the current record's mail.
    recipients()->clear();
    panel->add_person_all_mails(99);
    panel->add_group_all_mails(99);
    EXPECT_EQ(recipients()->topLevelItemCount(), 0);

    // Another reference page hides the panel and brings tree view 1 back; the form stays.
    type_recipient(u"a@b.c"_s);
    control<QRadioButton>(*window, u"国际区号单选框"_s)->click();
    EXPECT_TRUE(window->tree1()->isVisible());
    EXPECT_FALSE(window->tree2()->isVisible());
    EXPECT_EQ(recipients()->topLevelItemCount(), 1);
}

// The panel lies over the tools page's browser: no pixel of the page behind
// shows through it, in its gaps or around its lists.
TEST_F(MailPanel, ThePageBehindDoesNotShowThrough) {
    show_panel();
    QTextBrowser *browser = control<QTextBrowser>(*window, u"工具超文本浏览框"_s);
    QPalette magenta = browser->palette();
    magenta.setColor(QPalette::Base, QColor(255, 0, 255));
    browser->setPalette(magenta);
    QFrame *frame = control<QFrame>(*window, u"邮件群发外形框"_s);
    ASSERT_TRUE(frame->isVisible());
    ASSERT_TRUE(frame->geometry().intersects(browser->geometry()));
    const QImage shot = window->tools_page()->grab(frame->geometry()).toImage();
    int shown = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            shown += shot.pixelColor(x, y) == QColor(255, 0, 255);
    EXPECT_EQ(shown, 0);
}

// The subject box is one line high: no scroll bar, empty or holding a subject
// longer than the box. The body box scrolls a long letter.
TEST_F(MailPanel, OnlyTheBodyBoxScrolls) {
    show_panel();
    QTextEdit *subject = box<QTextEdit>(u"邮件主题超级编辑框"_s);
    QTextEdit *body = box<QTextEdit>(u"邮件正文超级编辑框"_s);
    ASSERT_EQ(subject->height(), 30);
    for (const QString &text : {QString(), u"关于下周一全体会议的时间、地点和议程安排的通知"_s.repeated(4)}) {
        subject->setPlainText(text);
        QCoreApplication::processEvents();
        EXPECT_FALSE(subject->verticalScrollBar()->isVisible()) << text.size();
        EXPECT_FALSE(subject->horizontalScrollBar()->isVisible()) << text.size();
    }
    body->setPlainText(u"第一行\n"_s.repeated(100));
    QCoreApplication::processEvents();
    EXPECT_TRUE(body->verticalScrollBar()->isVisible());
}

TEST_F(MailPanel, TypedAddressesMarksAndTheDeleteMenu) {
    show_panel();
    QPushButton *button = box<QPushButton>(u"邮箱增删按钮"_s);
    type_recipient(u"Zhang San <ZhangSan@Example.COM> 你好"_s);
    type_recipient(u"li si@Example.com"_s);
    EXPECT_TRUE(box<QLineEdit>(u"指定邮箱编辑框"_s)->text().isEmpty());
    type_recipient(u"<a@b.c>"_s);
    EXPECT_EQ(message_texts(), QStringList({u"提示/电子邮箱书写格式有误。"_s}));
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(box<QLineEdit>(u"指定邮箱编辑框"_s)->text(), u"<a@b.c>"_s);
    box<QLineEdit>(u"指定邮箱编辑框"_s)->clear();
    button->click(); // empty box: nothing
    EXPECT_EQ(rows(recipients()), QStringList({u"zhangsan|zhangsan@example.com"_s, u"lisi|lisi@example.com"_s}));

    click_row(recipients(), 1);
    EXPECT_EQ(rows(recipients()), QStringList({u"zhangsan|zhangsan@example.com"_s, u"√|lisi|lisi@example.com"_s}));
    EXPECT_EQ(button->text(), u"删除邮箱"_s);
    click_row(recipients(), -1); // beside the rows: no row, no mark
    EXPECT_EQ(button->text(), u"添加邮箱"_s);
    EXPECT_EQ(rows(recipients())[1], u"lisi|lisi@example.com"_s);

    click_row(recipients(), 0);
    button->click(); // 删除邮箱 deletes the marked row
    EXPECT_EQ(rows(recipients()), QStringList({u"lisi|lisi@example.com"_s}));

    // The typed-address box taking the focus clears selection and marks.
    click_row(recipients(), 0);
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(box<QLineEdit>(u"指定邮箱编辑框"_s), &focus);
    EXPECT_EQ(button->text(), u"添加邮箱"_s);
    EXPECT_EQ(rows(recipients()), QStringList({u"lisi|lisi@example.com"_s}));

    // Right press beside the rows: no mark, "删除此项" hidden; on a row: marked, shown.
    click_row(recipients(), -1, Qt::RightButton);
    EXPECT_TRUE(panel->delete_menu()->isVisible());
    EXPECT_FALSE(delete_item(0)->isVisible());
    panel->delete_menu()->hide();
    type_recipient(u"w@c.d"_s);
    click_row(recipients(), 1, Qt::RightButton);
    panel->delete_menu()->hide();
    EXPECT_TRUE(delete_item(0)->isVisible());
    EXPECT_EQ(button->text(), u"删除邮箱"_s);
    delete_item(0)->trigger();
    EXPECT_EQ(rows(recipients()), QStringList({u"lisi|lisi@example.com"_s}));
    click_row(recipients(), 0, Qt::RightButton);
    panel->delete_menu()->hide();
    delete_item(1)->trigger();
    EXPECT_EQ(recipients()->topLevelItemCount(), 0);
}

TEST_F(MailPanel, AttachmentsWithSizesIconsAndDeletion) {
    show_panel();
    QPushButton *button = box<QPushButton>(u"附件增删按钮"_s);
    const QString small = add_file(u"a.txt"_s, 972);
    const QString kb = add_file(u"Photo.JPG"_s, 973);
    for (const QString &file : {small, kb, small}) {
        chosen = file;
        button->click();
    }
    chosen.clear();
    button->click(); // cancelled: nothing
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].title, u"添加附件"_s);
    EXPECT_TRUE(requests[0].filter.isEmpty());
    EXPECT_EQ(requests[0].directory, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    ASSERT_EQ(attachments()->topLevelItemCount(), 3);
    EXPECT_EQ(attachments()->topLevelItem(0)->text(0), u"a.txt  972字节"_s);
    EXPECT_EQ(attachments()->topLevelItem(1)->text(0), u"Photo.JPG  1KB"_s);
    EXPECT_EQ(attachments()->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 3);
    EXPECT_EQ(attachments()->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 11);
    EXPECT_EQ(panel->mail_attachments(), QStringList({small, kb, small}));

    click_row(attachments(), 2);
    EXPECT_EQ(button->text(), u"删除附件"_s);
    button->click();
    EXPECT_EQ(button->text(), u"添加附件"_s);
    EXPECT_EQ(panel->mail_attachments(), QStringList({small, kb}));

    // "删除全部" deletes from the list whose right click opened the menu only.
    type_recipient(u"a@b.c"_s);
    click_row(recipients(), 0, Qt::RightButton);
    panel->delete_menu()->hide();
    panel->delete_menu()->actions()[1]->trigger();
    EXPECT_EQ(recipients()->topLevelItemCount(), 0);
    EXPECT_EQ(attachments()->topLevelItemCount(), 2);
    click_row(attachments(), 1, Qt::RightButton);
    panel->delete_menu()->hide();
    EXPECT_EQ(button->text(), u"删除附件"_s);
    panel->delete_menu()->actions()[0]->trigger();
    EXPECT_EQ(panel->mail_attachments(), QStringList({small}));

    // ">" empties the form but not the progress label.
    type_recipient(u"a@b.c"_s);
    compose(u"主题"_s, u"正文"_s);
    box<QLineEdit>(u"指定邮箱编辑框"_s)->setText(u"typed"_s);
    box<QLabel>(u"邮件发送过程标签"_s)->setText(u"发送完毕 1/1"_s);
    box<QPushButton>(u"群发邮件开关按钮"_s)->click();
    EXPECT_EQ(recipients()->topLevelItemCount() + attachments()->topLevelItemCount(), 0);
    EXPECT_TRUE(panel->mail_attachments().isEmpty());
    EXPECT_TRUE(box<QTextEdit>(u"邮件主题超级编辑框"_s)->toPlainText().isEmpty());
    EXPECT_TRUE(box<QTextEdit>(u"邮件正文超级编辑框"_s)->toPlainText().isEmpty());
    EXPECT_TRUE(box<QLineEdit>(u"指定邮箱编辑框"_s)->text().isEmpty());
    EXPECT_EQ(box<QLabel>(u"邮件发送过程标签"_s)->text(), u"发送完毕 1/1"_s);
}

TEST_F(MailPanel, LetterTemplatesByDoubleClickAndRightPress) {
    show_panel();
    clock::set_fixed_now(dates::from_ymd_hms(2012, 1, 6, 9, 30, 0));
    settings::write(program_dir, settings::kMailSenderName, u"小王"_s);
    settings::write(program_dir, settings::kMailSenderAddress, u"xw@163.com"_s);
    QTextEdit *body = box<QTextEdit>(u"邮件正文超级编辑框"_s);
    EXPECT_EQ(body->font().family(), u"宋体"_s);
    EXPECT_EQ(body->font().pointSize(), 11);
    EXPECT_FALSE(body->acceptRichText());
    body->setPlainText(u"old"_s);
    QTest::mouseDClick(body->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    const QString expected = letter_template(kRecipientPlaceholder, u"小王"_s, u"xw@163.com"_s, clock::today());
    EXPECT_EQ(body->toPlainText(), QString(expected).replace(u"\r\n"_s, u"\n"_s));
    EXPECT_TRUE(body->toPlainText().endsWith(u"2012年1月6日"_s));
    QTest::mousePress(body->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(body->toPlainText().startsWith(u"      ，您好！\n"_s));
    clock::reset_clock();
}

class OutboxSettings_ : public MailFixture {};

TEST_F(OutboxSettings_, LongStoredValuesShowTheirStart) {
    const QString name = QString(30, u'王'), mail = QString(40, u'm') + u"@example.com"_s;
    settings::write(program_dir, settings::kMailSenderName, name);
    settings::write(program_dir, settings::kMailSenderAddress, mail);
    settings::write(program_dir, settings::kMailServer, u"smtps://"_s + QString(40, u's') + u".example.com"_s);
    OutboxSettingsWindow w(program_dir);
    w.show();
    const QStringList long_boxes = app::testing::expect_long_texts_from_start(w, "loaded");
    EXPECT_EQ(long_boxes.size(), 3) << long_boxes.join(u' ').toStdString(); // name, address and server
}

TEST_F(OutboxSettings_, LoadSuggestSaveAndCancel) {
    // Saved values come back unchanged, an empty port stays empty.
    settings::write(program_dir, settings::kMailSenderName, u"小王"_s);
    settings::write(program_dir, settings::kMailSenderAddress, u"xw@163.com"_s);
    OutboxSettingsWindow w(program_dir);
    EXPECT_EQ(w.windowTitle(), u"发件箱配置"_s);
    EXPECT_TRUE(w.isModal());
    EXPECT_EQ(control<QLineEdit>(w, u"称谓编辑框"_s)->text(), u"小王"_s);
    EXPECT_EQ(control<QLineEdit>(w, u"端口编辑框"_s)->text(), QString());
    EXPECT_EQ(control<QLineEdit>(w, u"邮密编辑框"_s)->echoMode(), QLineEdit::Password);
    for (const char *label : {"我的称谓：", "(让收信人看到的称呼)", "我的邮箱：", "登录密码：", "SMTP端口号：",
                              "默认：25", "发信服务器："}) {
        bool found = false;
        for (QLabel *l : w.findChildren<QLabel *>())
            found = found || l->text() == QString::fromUtf8(label);
        EXPECT_TRUE(found) << label;
    }

    // Every focus-in of the password box suggests the server of the domain as typed.
    QLineEdit *mail = control<QLineEdit>(w, u"邮箱编辑框"_s);
    QLineEdit *server = control<QLineEdit>(w, u"邮服编辑框"_s);
    auto focus_password = [&] {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(control<QLineEdit>(w, u"邮密编辑框"_s), &in);
    };
    server->setText(u"mine"_s);
    mail->setText(u"Me@QQ.com"_s);
    focus_password();
    EXPECT_EQ(server->text(), u"mine"_s);
    mail->setText(u"me@foxmail.com"_s);
    focus_password();
    EXPECT_EQ(server->text(), u"smtp.qq.com"_s);

    // 取消 writes nothing.
    control<QPushButton>(w, u"取消配置按钮"_s)->click();
    EXPECT_EQ(settings::read(program_dir, settings::kMailServer), QString());

    OutboxSettingsWindow w2(program_dir);
    control<QLineEdit>(w2, u"邮箱编辑框"_s)->setText(u" Me@ＥＸＡＭＰＬＥ.com"_s);
    control<QLineEdit>(w2, u"邮密编辑框"_s)->setText(u"Pa ss密码"_s);
    control<QLineEdit>(w2, u"端口编辑框"_s)->setText(u" "_s);
    control<QLineEdit>(w2, u"邮服编辑框"_s)->setText(u"smtp. example.com"_s);
    w2.show();
    control<QPushButton>(w2, u"确定配置按钮"_s)->click();
    EXPECT_FALSE(w2.isVisible());
    EXPECT_EQ(settings::read(program_dir, settings::kMailSenderAddress), u"me@example.com"_s);
    EXPECT_EQ(settings::read(program_dir, settings::kMailPort), u"25"_s);
    EXPECT_EQ(settings::read(program_dir, settings::kMailServer), u"smtp.example.com"_s);
    EXPECT_EQ(read_outbox_settings(program_dir).password, u"Pa ss密码"_s);
    QFile set_dll(settings::settings_file(program_dir));
    ASSERT_TRUE(set_dll.open(QIODevice::ReadOnly));
    const QByteArray ini = set_dll.readAll();
    EXPECT_FALSE(ini.contains("pssword"));
    EXPECT_FALSE(QString::fromUtf8(ini).contains(u"Pa ss"_s));
    EXPECT_FALSE(ini.contains(text::to_gb18030(u"Pa ss"_s)));
}

// Without the secret store the password goes into the file beside SET.DLL,
// readable by the user alone; where even that fails nothing is written and
// the dialog stays open.
TEST_F(OutboxSettings_, PasswordFileWhereTheStoreFails) {
    const StoreFailing failing;
    ASSERT_EQ(store_mail_password(program_dir, u"Pa ss密码"_s), PasswordKept::InFile);
    QFile f(mail_password_file(program_dir));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), u"Pa ss密码"_s.toUtf8());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(f.fileName()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(load_mail_password(program_dir), u"Pa ss密码"_s);

    const QString nowhere = program_dir + u"/missing/folder"_s;
    OutboxSettingsWindow w(nowhere);
    control<QLineEdit>(w, u"称谓编辑框"_s)->setText(u"x"_s);
    w.show();
    control<QPushButton>(w, u"确定配置按钮"_s)->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(message_texts(), QStringList({u"提示/发件箱配置保存失败，原配置仍然有效。"_s}));
    EXPECT_FALSE(QFile::exists(settings::settings_file(nowhere)));
}

// A save that fails leaves the old settings and the old password in force, as
// its message says: "SET.DLL" that cannot be written, or a password that
// neither the store nor its file takes ("SET.DLL" then gets its old values back).
TEST_F(OutboxSettings_, AFailedSaveKeepsTheOldSettingsAndPassword) {
    const StoreFailing failing;
    const OutboxSettings old{u"小王"_s, u"xw@163.com"_s, u"old"_s, u"25"_s, u"smtp.163.com"_s};
    const QString set_dll = settings::settings_file(program_dir);
    for (const bool settings_fail : {true, false}) {
        SCOPED_TRACE(settings_fail);
        ASSERT_TRUE(save_outbox_settings(program_dir, old));
        // A folder where a file must go: "SET.DLL" itself, or the password file's temporary file.
        const QString blocked = settings_fail ? set_dll : mail_password_file(program_dir) + u".tmp"_s;
        if (settings_fail) {
            ASSERT_TRUE(QFile::rename(set_dll, set_dll + u".keep"_s));
        }
        ASSERT_TRUE(QDir().mkpath(blocked + u"/x"_s));

        OutboxSettingsWindow w(program_dir);
        control<QLineEdit>(w, u"称谓编辑框"_s)->setText(u"新"_s);
        control<QLineEdit>(w, u"邮箱编辑框"_s)->setText(u"new@qq.com"_s);
        control<QLineEdit>(w, u"邮密编辑框"_s)->setText(u"new"_s);
        control<QLineEdit>(w, u"端口编辑框"_s)->setText(u"465"_s);
        control<QLineEdit>(w, u"邮服编辑框"_s)->setText(u"smtp.qq.com"_s);
        w.show();
        messages.clear();
        control<QPushButton>(w, u"确定配置按钮"_s)->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(message_texts(), QStringList({u"提示/发件箱配置保存失败，原配置仍然有效。"_s}));

        ASSERT_TRUE(QDir(blocked).removeRecursively());
        if (settings_fail) {
            ASSERT_TRUE(QFile::rename(set_dll + u".keep"_s, set_dll));
        }
        const OutboxSettings now = read_outbox_settings(program_dir);
        EXPECT_EQ(QStringList({now.name, now.mail, now.password, now.port, now.server}),
                  QStringList({old.name, old.mail, old.password, old.port, old.server}));
    }
}

// Run on a session bus of its own with an unlocked gnome-keyring
// (run_with_keyring.sh): the password goes into the keyring exactly as typed,
// and the file of an earlier save without the store is deleted.
TEST(SecretStore, PasswordGoesToTheKeyringAndTheFileGoes) {
    if (!qEnvironmentVariableIsSet("NEXALIA_KEYRING_SESSION"))
        GTEST_SKIP() << "runs under run_with_keyring.sh";
    QTemporaryDir dir;
    const QString run_directory = QDir::cleanPath(dir.path());
    QFile old(mail_password_file(run_directory));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_EQ(store_mail_password(run_directory, u"Pa ss密码"_s), PasswordKept::InStore);
    EXPECT_FALSE(QFile::exists(mail_password_file(run_directory)));
    EXPECT_EQ(load_mail_password(run_directory), u"Pa ss密码"_s);
    ASSERT_EQ(store_mail_password(run_directory, u"second"_s), PasswordKept::InStore);
    EXPECT_EQ(load_mail_password(run_directory), u"second"_s);
    EXPECT_EQ(QDir(run_directory).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Under the keyring, with the store made to fail and work by turn: the
// password saved last is the one the dialog shows and the run sends, wherever
// it was kept.
TEST(SecretStore, ThePasswordSavedLastWins) {
    if (!qEnvironmentVariableIsSet("NEXALIA_KEYRING_SESSION"))
        GTEST_SKIP() << "runs under run_with_keyring.sh";
    QTemporaryDir dir;
    const QString run_directory = QDir::cleanPath(dir.path());
    const auto shown = [&] {
        OutboxSettingsWindow w(run_directory);
        return w.findChild<QLineEdit *>(u"邮密编辑框"_s)->text();
    };
    ASSERT_EQ(store_mail_password(run_directory, u"A"_s), PasswordKept::InStore);
    {
        const StoreFailing failing;
        ASSERT_EQ(store_mail_password(run_directory, u"B"_s), PasswordKept::InFile);
        EXPECT_EQ(load_mail_password(run_directory), u"B"_s);
    }
    // The store works again and still holds A.
    EXPECT_EQ(load_mail_password(run_directory), u"B"_s);
    EXPECT_EQ(shown(), u"B"_s);
    EXPECT_EQ(sender_part_of_job(run_directory).sender_password, u"B"_s);
    ASSERT_EQ(store_mail_password(run_directory, u"C"_s), PasswordKept::InStore);
    EXPECT_FALSE(QFile::exists(mail_password_file(run_directory)));
    EXPECT_EQ(shown(), u"C"_s);
    EXPECT_EQ(sender_part_of_job(run_directory).sender_password, u"C"_s);
}

} // namespace
} // namespace nexalia::mailing::testing
