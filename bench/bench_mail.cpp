// Times mass mailing against the loopback SMTP server of the tests
// (tests/mailing_ui/smtp_fixture.py, run with /usr/bin/python3): 1,000
// personalised mails with a 1 KB body and a 20 KB attachment composed and
// sent by the sending run without pauses, beside a bare libcurl loop that
// sends 1,000 pre-built mails of the same size on one handle; the same
// without attachment; and the recipients of a 10,000-person group added to
// the panel. Goals: the run under 3 s, the group under 1 s.
//   bench_mail [work-folder]
#include "bench/sample_library.h"
#include "mailing/mail_sender.h"
#include "mailing/mime.h"
#include "mailing/ui/mass_mail_panel.h"
#include "people/ui/record_session.h"
#include "state/app_state.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>

#include <curl/curl.h>

#include <cstdio>
#include <cstring>

using namespace nexalia;
using namespace Qt::StringLiterals;
using bench::report;
using bench::seconds;

namespace {

// A read cursor over one pre-built mail. data only points into the caller's list, and offset
// counts the bytes already handed to libcurl.
struct Upload {
    const QByteArray *data;
    qsizetype offset = 0;
};

// libcurl read callback: it copies as much of the rest as fits in size*count bytes and advances
// offset, and it returns 0 once the mail is used up, which ends the upload. For example, a
// 21,000-byte mail read through a 16,384-byte buffer gives 16,384, then 4,616, then 0.
size_t read_upload(char *buffer, size_t size, size_t count, void *user) {
    auto *u = static_cast<Upload *>(user);
    const size_t n = std::min<size_t>(size * count, size_t(u->data->size() - u->offset));
    std::memcpy(buffer, u->data->constData() + u->offset, n);
    u->offset += qsizetype(n);
    return n;
}

// 1,000 pre-built mails through one easy handle; the number sent.
int bare_curl_loop(int port, const QList<QByteArray> &mails) {
    // One handle serves every mail, so libcurl can keep its connection to the server between
    // performs.
    CURL *c = curl_easy_init();
    const QByteArray url = "smtp://127.0.0.1:" + QByteArray::number(port);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, "<me@example.com>");
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, read_upload);
    int sent = 0;
    for (int i = 0; i < mails.size(); ++i) {
        const QByteArray rcpt = "<r" + QByteArray::number(i) + "@t.cn>";
        curl_slist *list = curl_slist_append(nullptr, rcpt.constData());
        // A fresh Upload per mail restarts the cursor at offset 0. It lives until
        // curl_easy_perform returns, which is the whole time libcurl reads from it.
        Upload upload{&mails[i]};
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, list);
        curl_easy_setopt(c, CURLOPT_READDATA, &upload);
        sent += curl_easy_perform(c) == CURLE_OK;
        // The recipient option is cleared before the list is freed, so the handle never holds a
        // pointer to freed memory.
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, static_cast<curl_slist *>(nullptr));
        curl_slist_free_all(list);
    }
    curl_easy_cleanup(c);
    return sent;
}

// Runs the Python SMTP fixture for the lifetime of the object. The port is read from a
// "<log>.port" file that the fixture writes.
class Server {
public:
    explicit Server(const QString &dir) {
        const QString log = dir + u"/smtp.jsonl"_s;
        process_.setProgram(u"/usr/bin/python3"_s);
        process_.setArguments({QStringLiteral(NEXALIA_SMTP_FIXTURE), log});
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start();
        QFile port_file(log + u".port"_s);
        // The loop polls up to 1,000 times with 10 ms sleeps, about 10 s. port_ stays 0 if the
        // file never opens or holds no number, and main treats 0 as a failed start.
        for (int i = 0; i < 1000 && port_ == 0; ++i) {
            if (port_file.open(QIODevice::ReadOnly))
                port_ = port_file.readAll().toInt();
            else
                QThread::msleep(10);
        }
    }
    // The process is killed and then waited for, so the fixture does not outlive the bench.
    ~Server() {
        process_.kill();
        process_.waitForFinished();
    }
    int port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

} // namespace

int main(int argc, char **argv) {
    // The offscreen platform is set only when the caller chose none, so the panel's widgets need
    // no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString dir = bench::work_folder(argc, argv, tmp);
    // The SMTP log and the attachment are written into dir, so it is created before either.
    QDir().mkpath(dir);
    Server server(dir);
    if (server.port() == 0) {
        std::fprintf(stderr, "the SMTP server did not start\n");
        return 1;
    }
    const QString attachment = dir + u"/attachment.bin"_s;
    {
        QFile f(attachment);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(QByteArray(20 * 1024, 'x'));
    }
    // With no pause between mails, the run's time is only the composing and sending.
    mailing::mail_timing().pause_ms = 0;

    mailing::MailSendJob job;
    job.mail_subject = u"月度通讯"_s;
    job.mail_body = u"<自动替换为收件人>，您好！\n"_s + QString(500, QChar(u'文')) + u"\n"_s; // about 1.5 KB in UTF-8
    job.sender_name = u"发件人"_s;
    job.sender_address = u"me@example.com"_s;
    job.smtp_server = u"127.0.0.1"_s;
    job.smtp_port = server.port();
    for (int i = 0; i < 1000; ++i)
        job.mail_recipients.append({u"收件人%1"_s.arg(i), u"r%1@t.cn"_s.arg(i)});

    // The same job runs twice, and only its attachment list changes between the rounds.
    for (const bool with_attachment : {true, false}) {
        job.mail_attachments = with_attachment ? QStringList{attachment} : QStringList{};
        QElapsedTimer t;
        t.start();
        const mailing::MailRunResult r = mailing::send_all(
            job, nullptr, [](mailing::RunProgress, int, int) {}, [](int) { return true; });
        const double run = seconds(t);
        // The pre-built mails are composed after the run's timer is read and before the loop's
        // timer starts, so neither figure includes them. One attachment part is shared by all
        // 1,000 mails.
        QList<QByteArray> parts;
        if (with_attachment)
            parts.append(*mailing::attachment_part(attachment));
        QList<QByteArray> mails;
        for (const mailing::MailRecipient &rcpt : job.mail_recipients) {
            mailing::MailContent content{job.sender_name, job.sender_address, rcpt.name,
                                         rcpt.address,    job.mail_subject,   job.mail_body};
            mails.append(mailing::compose_mail(content, parts, 0));
        }
        t.restart();
        const int bare = bare_curl_loop(server.port(), mails);
        const double loop = seconds(t);
        // The run's count is 1,000 less the entries in r.failed. The byte size shown is that of
        // the first pre-built mail.
        std::printf("%s: %d of 1000 sent by the run, %d by the bare loop (mail of %lld bytes)\n",
                    with_attachment ? "with a 20 KB attachment" : "without attachment", 1000 - int(r.failed.size()),
                    bare, static_cast<long long>(mails.first().size()));
        report(with_attachment ? "1,000 mails composed and sent (20 KB attachment)" : "1,000 mails without attachment",
               run, with_attachment ? 3.0 : 0);
        report("  bare libcurl loop of the pre-built mails", loop, 0);
    }

    // The recipients of a group of 10,000 persons through the panel's menu handler.
    db::Engine engine;
    if (!bench::build_sample_library(engine, dir + u"/mail.edb"_s, 10000, 10000)) {
        std::fprintf(stderr, "could not build the library\n");
        return 1;
    }
    // The global arrays are set up before app_state and the panel use them, and they are freed by
    // free_globals_at_exit at the end.
    init_global_arrays();
    people::RecordSession session(engine);
    QLineEdit sink;
    QLabel hint;
    // sink and hint are declared before the panel, so they outlive it.
    mailing::MassMailPanel panel({engine, app_state(), session, &sink, &hint});
    QElapsedTimer t;
    t.start();
    panel.add_group_all_mails(1);
    report("add the mails of a 10,000-person group", seconds(t), 1.0);
    // The recipient rows are counted from the panel's tree, found by its object name.
    std::printf("%d recipient rows\n", panel.findChild<QTreeWidget *>(u"收件人超级列表框"_s)->topLevelItemCount());
    engine.close_all();
    free_globals_at_exit();
    return 0;
}
