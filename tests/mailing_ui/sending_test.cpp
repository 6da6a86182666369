// Sending runs through the panel's buttons to the SMTP server on loopback:
// what the server received, the progress texts, the closing boxes, the
// failed-mail window and its resend, TLS and login, and the program's exit
// during a run.
#include "mail_fixture.h"

#include "mailing/ui/failed_mail_window.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "smtp_server.h"

#include <QJsonArray>
#include <QMenu>

namespace nexalia::mailing::testing {
namespace {

class Sending : public MailFixture {
protected:
    // n typed recipients r1@t.cn ... rn@t.cn.
    void add_recipients(int n) {
        for (int i = 1; i <= n; ++i)
            type_recipient(QStringLiteral("r%1@t.cn").arg(i));
    }
    QStringList sent_to(const SmtpServer &server) {
        QStringList out;
        for (const QJsonObject &m : server.events(u"mail"_s))
            out << m[u"rcpt_tos"_s].toArray().first().toString();
        return out;
    }
    FailedMailWindow *failed_window() { return panel->failed_mail_window(); }
    QStringList failed_rows() { return failed_window() ? rows(failed_window()->list()) : QStringList(); }
    const QString all_sent = u"发送完毕/邮件已全部发送完毕"_s;
    const QString all_failed = u"发送失败/所有邮件均未发送成功，请通过其他方式联系收件人。"_s;
    const QString no_connection = u"连接失败/连接发信服务器失败，请检查网络及配置是否正确。"_s;
};

TEST_F(Sending, FormChecksInOrderTouchNothing) {
    show_panel();
    const std::pair<QString, QString> forms[] = {{{}, u"正文"_s}, {u"主题"_s, {}}, {{}, {}}, {u" "_s, u" "_s}};
    for (const auto &[subject, body] : forms) {
        compose(subject, body);
        send_button()->click();
    }
    EXPECT_EQ(message_texts(), QStringList({u"提示：/请填写邮件主题。"_s, u"提示：/请填写邮件内容。"_s,
                                            u"提示：/请填写邮件主题和内容。"_s, u"提示：/请添加收件人电子邮箱。"_s}));
    EXPECT_TRUE(panel->last_job().mail_subject.isEmpty());
    EXPECT_FALSE(panel->run_in_progress());
}

TEST_F(Sending, OneRecipientPersonalisedWithHeadersFromNameAndAddress) {
    SmtpServer server;
    show_panel();
    configure(server.port());
    type_recipient(u"Zhang San <ZhangSan@Example.COM>"_s);
    compose(u"问候 \"引号\" <自动替换为收件人>"_s, u"<自动替换为收件人>，您好！\n第二行<自动替换为收件人>"_s);
    send();
    EXPECT_EQ(progress, QStringList({u"正在发送邮件 1/1"_s, u"发送完毕 1/1"_s}));
    EXPECT_EQ(message_texts(), QStringList({all_sent}));
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Plain);
    EXPECT_TRUE(box<QLabel>(u"邮件发送过程标签"_s)->text().isEmpty());
    EXPECT_TRUE(send_button()->isEnabled());
    EXPECT_EQ(server.count(u"connect"_s), 1);
    const QList<QJsonObject> mails = server.events(u"mail"_s);
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject m = mails[0];
    EXPECT_EQ(m[u"mail_from"_s].toString(), u"me@example.com"_s);
    EXPECT_EQ(m[u"from"_s].toString(), u"发件人 <me@example.com>"_s);
    EXPECT_EQ(m[u"to"_s].toString(), u"zhangsan <zhangsan@example.com>"_s);
    EXPECT_EQ(m[u"subject"_s].toString(), u"问候 \"引号\" <自动替换为收件人>"_s);
    EXPECT_EQ(m[u"body"_s].toString().replace(u"\r\n"_s, u"\n"_s), u"zhangsan，您好！\n第二行zhangsan"_s);
    EXPECT_TRUE(m[u"raw_body_crlf"_s].toBool());
    EXPECT_FALSE(m[u"date"_s].toString().isEmpty());
    EXPECT_TRUE(m[u"message_id"_s].toString().startsWith(u"<"_s));
}

TEST_F(Sending, EveryMailCarriesEveryAttachmentEncodedOnce) {
    SmtpServer server;
    show_panel();
    configure(server.port());
    for (const QString &name : {u"一.txt"_s, u"b c.JPG"_s, u"noext"_s}) {
        chosen = add_file(name, 2000 + name.size());
        box<QPushButton>(u"附件增删按钮"_s)->click();
    }
    add_recipients(2);
    compose(u"s"_s, u"b"_s);
    send();
    const QList<QJsonObject> mails = server.events(u"mail"_s);
    ASSERT_EQ(mails.size(), 2);
    for (const QJsonObject &m : mails) {
        const QJsonArray a = m[u"attachments"_s].toArray();
        ASSERT_EQ(a.size(), 3);
        EXPECT_EQ(a[0].toObject()[u"name"_s].toString(), u"一.txt"_s);
        EXPECT_EQ(a[1].toObject()[u"name"_s].toString(), u"b c.JPG"_s);
        EXPECT_EQ(a[2].toObject()[u"size"_s].toInt(), 2005);
    }
    EXPECT_EQ(sent_to(server), QStringList({u"r1@t.cn"_s, u"r2@t.cn"_s}));
}

TEST_F(Sending, PausesAndReconnectsBeforeEveryTenthMail) {
    for (int n : {25, 10}) {
        SCOPED_TRACE(n);
        SmtpServer server;
        show_panel();
        configure(server.port());
        add_recipients(n);
        compose(u"s"_s, u"b"_s);
        send();
        EXPECT_EQ(server.count(u"mail"_s), n);
        EXPECT_EQ(server.count(u"connect"_s), n == 25 ? 3 : 2);
        const int pause = static_cast<int>(progress.indexOf(u"保护性暂停5秒…  "_s));
        ASSERT_EQ(pause, 9);
        EXPECT_EQ(progress[pause + 1], QStringLiteral("正在发送邮件 10/%1").arg(n));
        EXPECT_EQ(progress.last(), QStringLiteral("发送完毕 %1/%1").arg(n));
        EXPECT_EQ(progress.count(u"保护性暂停5秒…  "_s), n / 10);
        EXPECT_EQ(message_texts(), QStringList({all_sent}));
        window.reset();
        messages.clear();
        progress.clear();
        init_global_arrays();
    }
}

TEST_F(Sending, ConnectionLostAtThePauseListsTheRestThenResendOutcomes) {
    SmtpServer server({u"--stop-after"_s, u"9"_s});
    show_panel();
    configure(server.port());
    add_recipients(15);
    compose(u"s"_s, u"b"_s);
    send();
    EXPECT_EQ(server.count(u"mail"_s), 9);
    EXPECT_EQ(message_texts(), QStringList({no_connection}));
    ASSERT_TRUE(failed_window());
    EXPECT_TRUE(failed_window()->isVisible());
    EXPECT_EQ(failed_window()->windowTitle(), u"提示："_s);
    EXPECT_TRUE(control<QLabel>(*failed_window(), u"标签1"_s)->text().startsWith(u"   下列邮件未发送成功，"_s));
    EXPECT_EQ(failed_rows().size(), 6);
    EXPECT_EQ(failed_rows().first(), u"r10|r10@t.cn"_s);
    EXPECT_TRUE(failed_window()->resend_mode());
    // The server is gone: every resent mail fails, the window and rows stay.
    messages.clear();
    control<QPushButton>(*failed_window(), u"再次发送按钮"_s)->click();
    wait_for_run();
    EXPECT_EQ(message_texts(), QStringList({no_connection, all_failed}));
    ASSERT_TRUE(failed_window());
    EXPECT_EQ(failed_rows().size(), 6);
}

TEST_F(Sending, ResendSomeAndThenAllSucceed) {
    // r2 is refused twice, r3 once: the first resend leaves r2, the second sends it.
    SmtpServer server({u"--refuse-rcpt"_s, u"r2@t.cn:2,r3@t.cn:1"_s});
    show_panel();
    configure(server.port());
    add_recipients(4);
    compose(u"s"_s, u"b"_s);
    send();
    EXPECT_TRUE(message_texts().isEmpty());
    ASSERT_TRUE(failed_window());
    EXPECT_EQ(failed_rows(), QStringList({u"r2|r2@t.cn"_s, u"r3|r3@t.cn"_s}));
    EXPECT_EQ(failed_window()->list()->columnWidth(0), 30);

    // The form changed meanwhile: the resend keeps the last run's texts and settings.
    compose(u"changed"_s, u"changed"_s);
    configure(1);
    progress.clear();
    control<QPushButton>(*failed_window(), u"再次发送按钮"_s)->click();
    EXPECT_FALSE(control<QPushButton>(*failed_window(), u"再次发送按钮"_s)->isEnabled());
    wait_for_run();
    EXPECT_EQ(progress, QStringList({u"正在发送邮件 1/2"_s, u"正在发送邮件 2/2"_s, u"发送完毕 2/2"_s}));
    ASSERT_TRUE(failed_window());
    EXPECT_EQ(failed_rows(), QStringList({u"r2|r2@t.cn"_s}));
    EXPECT_TRUE(control<QPushButton>(*failed_window(), u"再次发送按钮"_s)->isEnabled());
    control<QPushButton>(*failed_window(), u"再次发送按钮"_s)->click();
    wait_for_run();
    EXPECT_EQ(message_texts(), QStringList({all_sent}));
    QTest::qWait(1);
    EXPECT_FALSE(failed_window());
    for (const QJsonObject &m : server.events(u"mail"_s))
        EXPECT_EQ(m[u"subject"_s].toString(), u"s"_s);
    EXPECT_EQ(sent_to(server), QStringList({u"r1@t.cn"_s, u"r4@t.cn"_s, u"r3@t.cn"_s, u"r2@t.cn"_s}));
}

// A resend reports into the failed-mail window, whose pause text has one trailing blank.
TEST_F(Sending, ResendProgressGoesToTheWindow) {
    QStringList refused;
    for (int i = 1; i <= 10; ++i)
        refused << QStringLiteral("r%1@t.cn:1").arg(i);
    SmtpServer server({u"--refuse-rcpt"_s, refused.join(u',')});
    show_panel();
    configure(server.port());
    add_recipients(11);
    compose(u"s"_s, u"b"_s);
    send();
    ASSERT_TRUE(failed_window());
    EXPECT_EQ(failed_rows().size(), 10);
    progress.clear();
    control<QPushButton>(*failed_window(), u"再次发送按钮"_s)->click();
    wait_for_run();
    EXPECT_EQ(progress.mid(8, 3), QStringList({u"正在发送邮件 9/10"_s, u"保护性暂停5秒… "_s, u"正在发送邮件 10/10"_s}));
    EXPECT_EQ(message_texts(), QStringList({all_sent}));
    EXPECT_TRUE(box<QLabel>(u"邮件发送过程标签"_s)->text().isEmpty());
}

TEST_F(Sending, FailedWindowDeletesMarkedRowsAndDrops) {
    SmtpServer server({u"--refuse-rcpt"_s, u"r1@t.cn,r2@t.cn"_s});
    show_panel();
    configure(server.port());
    add_recipients(3);
    compose(u"s"_s, u"b"_s);
    send();
    ASSERT_TRUE(failed_window());
    QTreeWidget *list = failed_window()->list();
    const QPoint p = list->visualItemRect(list->topLevelItem(0)).center();
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, p);
    failed_window()->menu()->hide();
    EXPECT_EQ(failed_rows().first(), u"√|r1|r1@t.cn"_s);
    failed_window()->menu()->actions()[0]->trigger();
    EXPECT_EQ(failed_rows(), QStringList({u"r2|r2@t.cn"_s}));
    EXPECT_EQ(panel->failed_recipients(), QList<MailRecipient>({{u"r2"_s, u"r2@t.cn"_s}}));
    // With no row left "再次发送" does nothing.
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    failed_window()->menu()->hide();
    failed_window()->menu()->actions()[0]->trigger();
    const int connects = server.count(u"connect"_s);
    control<QPushButton>(*failed_window(), u"再次发送按钮"_s)->click();
    EXPECT_FALSE(panel->run_in_progress());
    QTest::qWait(20);
    EXPECT_EQ(server.count(u"connect"_s), connects);
    control<QPushButton>(*failed_window(), u"不再发送按钮"_s)->click();
    ASSERT_TRUE(failed_window()); // deleted later
    EXPECT_FALSE(failed_window()->resend_mode());
    QTest::qWait(1);
    EXPECT_FALSE(failed_window());
}

// Addresses that would smuggle in SMTP commands or headers are not sent; an
// unreadable attachment fails each mail; a bad sender address fails the run.
TEST_F(Sending, MendsAgainstInjectionAndMissingAttachments) {
    SmtpServer server;
    show_panel();
    configure(server.port());
    type_recipient(u"ok@t.cn"_s);
    panel->findChild<QTreeWidget *>(u"收件人超级列表框"_s)
        ->addTopLevelItem(
            new QTreeWidgetItem({QString(), u"x\r\nBcc: evil@t.cn"_s, u"a@t.cn>\r\nRCPT TO:<evil@t.cn"_s}));
    panel->findChild<QTreeWidget *>(u"收件人超级列表框"_s)
        ->addTopLevelItem(new QTreeWidgetItem({QString(), u"名\r\nBcc: evil@t.cn"_s, u"b@t.cn"_s}));
    compose(u"主题\r\nBcc: evil@t.cn"_s, u"b"_s);
    send();
    EXPECT_EQ(sent_to(server), QStringList({u"ok@t.cn"_s, u"b@t.cn"_s}));
    ASSERT_TRUE(failed_window());
    EXPECT_EQ(failed_rows().size(), 1);
    const QJsonObject second = server.events(u"mail"_s)[1];
    // The line breaks became blanks inside the one header (Python shows runs of blanks as one).
    EXPECT_EQ(second[u"to"_s].toString(), u"\"名 Bcc: evil@t.cn\" <b@t.cn>"_s);
    EXPECT_EQ(second[u"subject"_s].toString(), u"主题 Bcc: evil@t.cn"_s);
    EXPECT_TRUE(second[u"bcc"_s].isNull());
    failed_window()->close();

    // An attachment that cannot be read: no mail goes without it.
    chosen = add_file(u"gone.txt"_s, 10);
    box<QPushButton>(u"附件增删按钮"_s)->click();
    QFile::remove(chosen);
    messages.clear();
    send();
    EXPECT_EQ(server.count(u"mail"_s), 2);
    EXPECT_EQ(message_texts(), QStringList({all_failed}));

    // A sender address with a line break: the run fails as a connection failure.
    box<QPushButton>(u"群发邮件开关按钮"_s)->click();
    type_recipient(u"ok@t.cn"_s);
    compose(u"s"_s, u"b"_s);
    configure(server.port(), u"127.0.0.1"_s, QString(), u"me@t.cn\r\nRCPT TO:<evil@t.cn>"_s);
    messages.clear();
    send();
    EXPECT_EQ(message_texts(), QStringList({no_connection, all_failed}));
    EXPECT_EQ(server.count(u"mail"_s), 2);

    // A port outside 1..65535 fails to connect.
    configure(70000);
    messages.clear();
    send();
    EXPECT_EQ(message_texts(), QStringList({no_connection, all_failed}));
}

// A mail whose reply never comes fails after the reply time-out; the next
// mail goes over a fresh connection, not the one still waiting for that reply.
TEST_F(Sending, AfterATimeOutTheNextMailOpensAFreshConnection) {
    // A mail on a new connection takes five replies (EHLO, MAIL, RCPT, DATA,
    // the message), on the same connection four.
    const struct Case {
        const char *silent_after;
        QString failed;
        QStringList received;
    } cases[] = {
        {"4", u"r1|r1@t.cn"_s, {u"r1@t.cn"_s, u"r2@t.cn"_s, u"r3@t.cn"_s}}, // mail 1 accepted unanswered
        {"7", u"r2|r2@t.cn"_s, {u"r1@t.cn"_s, u"r3@t.cn"_s}},               // no "354" to mail 2's DATA
        {"8", u"r2|r2@t.cn"_s, {u"r1@t.cn"_s, u"r2@t.cn"_s, u"r3@t.cn"_s}}, // mail 2 accepted unanswered
    };
    mail_timing().reply_timeout_s = 1;
    show_panel();
    add_recipients(3);
    compose(u"s"_s, u"b"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.silent_after);
        SmtpServer server({u"--silent-after"_s, QString::fromLatin1(c.silent_after)});
        configure(server.port());
        progress.clear();
        send();
        EXPECT_EQ(server.count(u"silent"_s), 1);
        EXPECT_EQ(sent_to(server), c.received);
        EXPECT_EQ(server.count(u"connect"_s), 2);
        EXPECT_EQ(progress.last(), u"发送完毕 3/3"_s);
        EXPECT_TRUE(message_texts().isEmpty());
        EXPECT_EQ(failed_rows(), QStringList({c.failed}));
        if (failed_window())
            failed_window()->close();
    }
}

// "发送完毕 n/n" ends every run that reached its last mail, however that mail ended.
TEST_F(Sending, TheRunEndsWithItsCountWhateverTheLastMailDid) {
    SmtpServer server;
    show_panel();
    configure(server.port());
    // The last address fails the address check: the other mails go, the window lists it.
    add_recipients(2);
    recipients()->addTopLevelItem(new QTreeWidgetItem({QString(), u"bad"_s, u"bad>@t.cn"_s}));
    compose(u"s"_s, u"b"_s);
    send();
    EXPECT_EQ(progress.last(), u"发送完毕 3/3"_s);
    EXPECT_EQ(sent_to(server), QStringList({u"r1@t.cn"_s, u"r2@t.cn"_s}));
    EXPECT_EQ(failed_rows(), QStringList({u"bad|bad>@t.cn"_s}));
    failed_window()->close();

    // An attachment that cannot be read fails every mail, the last one included.
    chosen = add_file(u"gone.txt"_s, 10);
    box<QPushButton>(u"附件增删按钮"_s)->click();
    QFile::remove(chosen);
    recipients()->clear();
    add_recipients(2);
    progress.clear();
    send();
    EXPECT_EQ(progress, QStringList({u"正在发送邮件 1/2"_s, u"正在发送邮件 2/2"_s, u"发送完毕 2/2"_s, QString()}));
    EXPECT_EQ(message_texts(), QStringList({all_failed}));
    EXPECT_EQ(server.count(u"mail"_s), 2);
}

// With a password set, a server that offers no login, or refuses every login
// tried, is reported as such; no mail goes out without the login.
TEST_F(Sending, AServerWithoutLoginOrRefusingItIsReportedAsSuch) {
    const QString no_login = u"登录失败/发信服务器不提供登录验证，请检查发信服务器及端口是否正确。"_s;
    const QString refused = u"登录失败/发信服务器拒绝登录，请检查邮箱及登录密码是否正确。"_s;
    Certificate cert;
    const QStringList tls = {u"--tls"_s, u"starttls"_s, u"--cert"_s, cert.cert, u"--key"_s, cert.key};
    const struct Case {
        const char *what;
        QStringList options;
        QString message;
    } cases[] = {
        {"plain, no AUTH, no STARTTLS", {u"--no-auth"_s}, no_login},
        {"STARTTLS, no AUTH after it", tls + QStringList{u"--no-auth"_s}, no_login},
        {"STARTTLS, wrong password", tls + QStringList{u"--user"_s, u"me"_s, u"--password"_s, u"other"_s}, refused},
    };
    show_panel();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SmtpServer server(c.options);
        configure(server.port(), u"127.0.0.1"_s, u"pw"_s, u"me@example.com"_s, cert.cert);
        recipients()->clear();
        add_recipients(2);
        compose(u"s"_s, u"b"_s);
        messages.clear();
        send();
        EXPECT_EQ(message_texts(), QStringList({c.message, all_failed}));
        EXPECT_EQ(server.count(u"mail"_s), 0);
    }
}

TEST_F(Sending, OneRunAtATimeOnASnapshotOfTheForm) {
    SmtpServer server({u"--delay-ms"_s, u"150"_s});
    show_panel();
    configure(server.port());
    add_recipients(3);
    compose(u"主题"_s, u"正文"_s);
    send_button()->click();
    EXPECT_FALSE(send_button()->isEnabled());
    EXPECT_TRUE(panel->run_in_progress());
    box<QPushButton>(u"群发邮件开关按钮"_s)->click(); // clearing the form changes nothing sent
    type_recipient(u"late@t.cn"_s);
    compose(u"x"_s, u"y"_s);
    panel->send_mass_mail(); // refused while the run goes on
    wait_for_run();
    EXPECT_TRUE(send_button()->isEnabled());
    EXPECT_EQ(sent_to(server), QStringList({u"r1@t.cn"_s, u"r2@t.cn"_s, u"r3@t.cn"_s}));
    for (const QJsonObject &m : server.events(u"mail"_s))
        EXPECT_EQ(m[u"body"_s].toString(), u"正文"_s);
}

TEST_F(Sending, StartTlsLoginWithThePasswordAsTypedAndTheAddressFallback) {
    Certificate cert;
    SmtpServer server({u"--tls"_s, u"starttls"_s, u"--cert"_s, cert.cert, u"--key"_s, cert.key, u"--user"_s,
                       u"me@example.com"_s, u"--password"_s, u"Pa ss密码"_s});
    show_panel();
    // Without the certificate trusted the connection fails.
    configure(server.port(), u"127.0.0.1"_s, u"Pa ss密码"_s);
    add_recipients(11);
    compose(u"s"_s, u"b"_s);
    send();
    EXPECT_EQ(message_texts(), QStringList({no_connection, all_failed}));
    EXPECT_EQ(server.count(u"auth"_s), 0);

    configure(server.port(), u"127.0.0.1"_s, u"Pa ss密码"_s, u"me@example.com"_s, cert.cert);
    messages.clear();
    send();
    EXPECT_EQ(message_texts(), QStringList({all_sent}));
    EXPECT_EQ(server.count(u"mail"_s), 11);
    // The mailbox name is refused once; the whole address is kept for the reconnect.
    QStringList logins;
    for (const QJsonObject &a : server.events(u"auth"_s)) {
        logins << a[u"login"_s].toString();
        EXPECT_EQ(a[u"password"_s].toString(), u"Pa ss密码"_s);
    }
    EXPECT_EQ(logins, QStringList({u"me"_s, u"me@example.com"_s, u"me@example.com"_s}));
    // No AUTH without a password (TLS is still taken when offered).
    configure(server.port(), u"127.0.0.1"_s, QString(), u"me@example.com"_s, cert.cert);
    messages.clear();
    box<QPushButton>(u"群发邮件开关按钮"_s)->click();
    add_recipients(1);
    compose(u"s"_s, u"b"_s);
    send();
    EXPECT_EQ(message_texts(), QStringList({all_sent}));
    EXPECT_EQ(server.count(u"auth"_s), 3);
    EXPECT_EQ(server.count(u"mail"_s), 12);
    configure(server.port(), u"127.0.0.1"_s, u"Pa ss密码"_s, u"me@example.com"_s, cert.cert);
    // The password is in no file of the program but the 0600 one.
    for (const QString &name : QDir(program_dir).entryList(QDir::Files)) {
        QFile f(program_dir + u"/"_s + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        const bool holds = data.contains(u"Pa ss密码"_s.toUtf8()) || data.contains(text::to_gb18030(u"Pa ss密码"_s));
        EXPECT_EQ(holds, f.fileName() == mail_password_file(program_dir)) << name.toStdString();
    }
}

TEST_F(Sending, ImplicitTlsThroughSmtpsServer) {
    Certificate cert;
    SmtpServer server({u"--tls"_s, u"implicit"_s, u"--cert"_s, cert.cert, u"--key"_s, cert.key, u"--user"_s, u"me"_s,
                       u"--password"_s, u"pw"_s});
    show_panel();
    configure(server.port(), u"smtps://127.0.0.1"_s, u"pw"_s, u"me@example.com"_s, cert.cert);
    add_recipients(1);
    compose(u"s"_s, u"b"_s);
    send();
    EXPECT_EQ(message_texts(), QStringList({all_sent}));
    EXPECT_EQ(server.count(u"auth"_s), 1);
    // Plain SMTP to the TLS port does not get through (the greeting never comes).
    mail_timing().connect_timeout_ms = 500;
    configure(server.port(), u"127.0.0.1"_s, u"pw"_s, u"me@example.com"_s, cert.cert);
    messages.clear();
    send();
    EXPECT_EQ(message_texts(), QStringList({no_connection, all_failed}));
}

// Closing the program during a run against a server that never greets, and
// during the pause, ends it at once rather than after the reply time-out.
TEST_F(Sending, ClosingDuringARunStopsTheWorker) {
    for (const bool stalled : {true, false}) {
        SCOPED_TRACE(stalled);
        SmtpServer server(stalled ? QStringList{u"--stall"_s} : QStringList{});
        mail_timing().pause_ms = 60000;
        show_panel();
        configure(server.port());
        add_recipients(stalled ? 1 : 10);
        compose(u"s"_s, u"b"_s);
        send_button()->click();
        QElapsedTimer t;
        t.start();
        while (progress.size() < (stalled ? 1 : 10) && t.elapsed() < 20000)
            QTest::qWait(5);
        QTest::qWait(50);
        ASSERT_TRUE(panel->run_in_progress());
        t.restart();
        window->close();
        window.reset();
        const qint64 ms = t.elapsed();
        std::printf("closing during a %s took %lld ms\n", stalled ? "stalled greeting" : "pause",
                    static_cast<long long>(ms));
        EXPECT_LT(server.count(u"mail"_s), 10);
        init_global_arrays();
        progress.clear();
    }
}

} // namespace
} // namespace nexalia::mailing::testing
