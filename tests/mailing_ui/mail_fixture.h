// The main window with a library whose persons carry mail addresses, the
// mailing panel shown through the tools page, and helpers that fill the
// form, configure the outbox and send through the panel's own buttons.
#pragma once

#include "app/app_fixture.h"
#include "mailing/mail_sender.h"
#include "mailing/password_store.h"
#include "mailing/ui/mass_mail_panel.h"
#include "people/ui/main_page.h"
#include "people/ui/selection_tree.h"
#include "platform/ui/file_dialogs.h"
#include "state/settings.h"
#include "support/library_builder.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

// Declared at global scope next to QString, so googletest finds it by argument-dependent lookup
// and prints failed QString comparisons as quoted text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace nexalia::mailing::testing {

using namespace Qt::Literals::StringLiterals;
using app::testing::control;

// One node of the test library: its label, the index of its parent in the same list, its image
// code, and the name and two mail addresses written into its record.
struct Person {
    const char16_t *label;
    int parent;
    int image; // 0/2 person, 4/6 group
    QString name, mail1, mail2;
};

// The secret store fails while one of these lives, as on a desktop without one.
struct StoreFailing {
    // Switches the failure on for this object's lifetime only. Copying is deleted so that only one
    // destructor switches it off again.
    StoreFailing() { make_secret_store_fail(true); }
    ~StoreFailing() { make_secret_store_fail(false); }
    StoreFailing(const StoreFailing &) = delete;
    StoreFailing &operator=(const StoreFailing &) = delete;
};

class MailFixture : public app::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The timing is saved for TearDown to restore. The pauses are cut to a few milliseconds so
        // that sending runs finish fast.
        saved_timing = mail_timing();
        mail_timing().pause_ms = 30;
        mail_timing().all_failed_wait_ms = 20;
        // Every dialog request is recorded. The answer is chosen, or an empty list when chosen is
        // empty, which the code treats as a cancel.
        ui::set_file_dialog_handler([this](const ui::FileDialogRequest &r) {
            requests.push_back(r);
            return chosen.isEmpty() ? QStringList() : QStringList{chosen};
        });
    }
    void TearDown() override {
        // The window goes first, while the handler and timing it was built with still stand.
        window.reset();
        mail_timing() = saved_timing;
        ui::set_file_dialog_handler({});
        AppFixture::TearDown();
    }

    // The main window with the mailing panel shown (a library when persons are given).
    MassMailPanel &show_panel(const QList<Person> &persons = {}) {
        start();
        if (!persons.isEmpty())
            open_library(persons);
        // Toolbar button 8 and the mass-mail radio button bring up the panel; the panel pointer is
        // only valid after this.
        window->on_toolbar_button(8);
        control<QRadioButton>(*window, u"邮件群发单选框"_s)->click();
        panel = window->tools_page()->mail_panel();
        // Collects every progress text the panel writes, for tests to check.
        QObject::connect(panel, &MassMailPanel::progress_written, panel, [this](const QString &t) { progress << t; });
        return *panel;
    }
    void open_library(const QList<Person> &persons) {
        const QString file = path(u"mail.edb"_s);
        {
            db::Engine engine;
            QList<nexalia::testing::LibraryNode> nodes;
            for (int i = 0; i < persons.size(); ++i)
                nodes.append({persons[i].label, i, persons[i].parent, i + 1, persons[i].image, true});
            ASSERT_TRUE(nexalia::testing::make_library(engine, file, nodes, db::kShared));
            for (int i = 0; i < persons.size(); ++i) {
                ASSERT_TRUE(engine.go_to(i + 1));
                engine.write(u"姓名"_s, persons[i].name);
                engine.write(u"个人电邮1"_s, persons[i].mail1);
                engine.write(u"个人电邮2"_s, persons[i].mail2);
            }
            engine.close_all();
        }
        chosen = file;
        // Toolbar action 2 opens the file that chosen names. chosen and messages are cleared
        // afterwards, so each test starts with no answer pending and no messages.
        window->toolbar_action(2)->trigger();
        chosen.clear();
        messages.clear();
    }

    // Looks up a child control of the panel by its object name.
    template <class T> T *box(const QString &name) { return control<T>(*panel, name); }
    QTreeWidget *recipients() { return box<QTreeWidget>(u"收件人超级列表框"_s); }
    QTreeWidget *attachments() { return box<QTreeWidget>(u"附件超级列表框"_s); }
    QPushButton *send_button() { return box<QPushButton>(u"发送邮件按钮"_s); }

    // "name|address" of every recipient row, with "√|" in front of a marked one.
    QStringList rows(QTreeWidget *list) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *it = list->topLevelItem(i);
            // Column 0 holds the mark, and it adds nothing when empty; columns 1 and 2 hold the
            // name and the address.
            out << (it->text(0).isEmpty() ? QString() : it->text(0) + u"|"_s) + it->text(1) + u"|"_s + it->text(2);
        }
        return out;
    }

    void type_recipient(const QString &typed) {
        box<QLineEdit>(u"指定邮箱编辑框"_s)->setText(typed);
        // Clicking the add/remove button after setting the text is how a typed recipient is added.
        box<QPushButton>(u"邮箱增删按钮"_s)->click();
    }
    void compose(const QString &subject, const QString &body) {
        box<QTextEdit>(u"邮件主题超级编辑框"_s)->setPlainText(subject);
        box<QTextEdit>(u"邮件正文超级编辑框"_s)->setPlainText(body);
    }
    void configure(int port, const QString &server = u"127.0.0.1"_s, const QString &password = QString(),
                   const QString &mail = u"me@example.com"_s, const QString &ca_file = QString()) {
        settings::write(program_dir, settings::kMailSenderName, u"发件人"_s);
        settings::write(program_dir, settings::kMailSenderAddress, mail);
        settings::write(program_dir, settings::kMailPort, QString::number(port));
        settings::write(program_dir, settings::kMailServer, server);
        settings::write(program_dir, settings::kMailCaFile, ca_file);
        // Any outcome except Failed is accepted, so a password kept in another way still counts as
        // stored.
        EXPECT_NE(store_mail_password(program_dir, password), PasswordKept::Failed);
    }
    // Clicks 发送 and lets the run and its closing boxes happen.
    void send() {
        send_button()->click();
        wait_for_run();
    }
    void wait_for_run(int ms = 60000) {
        QElapsedTimer t;
        t.start();
        // Polls every 5 ms. qWait processes events, so timers and message boxes of the run go on.
        // After ms milliseconds it gives up and fails the check below.
        while (panel->run_in_progress() && t.elapsed() < ms)
            QTest::qWait(5);
        EXPECT_FALSE(panel->run_in_progress());
    }
    QStringList message_texts() const {
        QStringList out;
        // Each entry is "title/text", in the order the messages came.
        for (const auto &m : messages)
            out << m.title + u"/"_s + m.text;
        return out;
    }
    QString add_file(const QString &name, qint64 size) {
        const QString file = path(name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is filled with size bytes of 'a' and is closed when f goes out of scope at
        // return.
        f.write(QByteArray(size, 'a'));
        return file;
    }

    MassMailPanel *panel = nullptr;
    QString chosen;
    std::vector<ui::FileDialogRequest> requests;
    QStringList progress;
    MailTiming saved_timing;
};

} // namespace nexalia::mailing::testing
