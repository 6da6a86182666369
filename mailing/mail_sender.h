// A sending run on a worker thread of its own. The run works on a copy of the
// job taken when it starts and never touches a widget: it reports its
// progress and its one end result by queued calls to the thread that owns the
// sender. One run at a time; destroying the sender stops a run and waits for
// its thread.
#pragma once

#include "mailing/mail_recipient.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace nexalia::mailing {

// Everything a run needs, copied from the form and the outbox settings.
struct MailSendJob {
    QString mail_subject, mail_body; // the body with the placeholder still in it
    QList<MailRecipient> mail_recipients;
    QStringList mail_attachments; // full paths
    QString sender_name, sender_address, sender_password, smtp_server;
    int smtp_port = 25;
    QString smtp_user;
    QString ca_file;
};

// The waits of a run; tests and the benchmark shorten them.
struct MailTiming {
    int pause_ms = 5000;           // before every tenth mail
    int all_failed_wait_ms = 1000; // before the box that every mail failed
    int connect_timeout_ms = 5000;
    int reply_timeout_s = 60;
};
MailTiming &mail_timing();

// Why a run ended before its last mail: the server could not be reached (or
// the run could not begin), its EHLO offered no login although a password is
// set, or it refused every login tried.
enum class ConnectFailure { None, Unreachable, NoLoginOffered, LoginRefused };

struct MailRunResult {
    QList<MailRecipient> failed; // in the order they failed
    int total = 0;
    ConnectFailure connect_failure = ConnectFailure::None;
};

enum class RunProgress { Pause, Sending, Done };

class MailSender : public QObject {
    Q_OBJECT

public:
    explicit MailSender(QObject *parent = nullptr);
    ~MailSender() override;

    bool running() const { return running_; }
    // Starts a run; false (nothing started) while one is running.
    bool start(const MailSendJob &job);
    // Asks a running run to end at once and waits for its thread.
    void stop_and_wait();

signals:
    void progress(nexalia::mailing::RunProgress kind, int j, int n);
    void finished(const nexalia::mailing::MailRunResult &result);

private:
    void run(MailSendJob job);
    void post_progress(RunProgress kind, int j, int n);
    bool wait(int ms); // false when stopped

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool running_ = false;
};

// The whole run without threads: sends job and returns the result; progress
// is called for each label text. stop ends it early (the result then counts nothing).
MailRunResult send_all(const MailSendJob &job, const std::atomic<bool> *stop,
                       const std::function<void(RunProgress, int, int)> &progress,
                       const std::function<bool(int ms)> &pause);

} // namespace nexalia::mailing
