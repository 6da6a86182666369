/*
 * Runs one mass mailing: send_all walks the recipients in order, builds each message with the
 * shared attachment parts, and sends it over an SMTP connection that it opens lazily and drops at
 * each pause and after each failed mail. MailSender runs send_all on its own thread, passes it the
 * stop flag and a wait that the stop can cut short, and turns its progress calls and its result
 * into queued signals on the sender's thread. The logins that worked stay in the account for the
 * rest of the run, so later reconnects try only that one.
 */
#include "mailing/mail_sender.h"

#include "mailing/mail_texts.h"
#include "mailing/mime.h"
#include "mailing/smtp_client.h"
#include "platform/clock.h"

#include <memory>

namespace nexalia::mailing {

// A function-local static shared by every run in the process, so a change made by tests applies to
// all later runs.
MailTiming &mail_timing() {
    static MailTiming timing;
    return timing;
}

namespace {

// Opens a connection with the first mail after a connect point. The login is
// the mailbox name; when it is empty or refused, the whole address once on a
// new connection, kept for the rest of the run.
SmtpConnection::Outcome connect_with_mail(SmtpAccount &account, const QString &sender_user,
                                          std::unique_ptr<SmtpConnection> &connection, const std::atomic<bool> *stop,
                                          const QString &address, const QByteArray &message) {
    QStringList logins;
    if (account.password.isEmpty())
        logins << QString();
    else if (!account.login.isEmpty())
        logins << account.login;
    else
        logins << sender_user << account.sender_address;
    // Drops an empty mailbox name; when no password is set this empties the list, and the next
    // step puts back a single empty login, meaning one attempt without login.
    logins.removeAll(QString());
    if (logins.isEmpty())
        logins << QString();
    SmtpConnection::Outcome outcome = SmtpConnection::Outcome::NotConnected;
    for (const QString &login : logins) {
        // Written into the caller's account, so a later reconnect in the same run starts from this
        // login alone.
        account.login = login;
        connection = std::make_unique<SmtpConnection>(account, stop);
        outcome = connection->send(address, message);
        // Only a refused login moves on to the next candidate; any other outcome, success or not,
        // is final for this connect.
        if (outcome != SmtpConnection::Outcome::LoginRefused)
            break;
    }
    return outcome;
}

// Only the three outcomes that say the server cannot be used at all end the run; every other
// outcome maps to None and fails just the one mail.
ConnectFailure connect_failure_of(SmtpConnection::Outcome outcome) {
    switch (outcome) {
    case SmtpConnection::Outcome::NotConnected: return ConnectFailure::Unreachable;
    case SmtpConnection::Outcome::NoLoginOffered: return ConnectFailure::NoLoginOffered;
    case SmtpConnection::Outcome::LoginRefused: return ConnectFailure::LoginRefused;
    default: return ConnectFailure::None;
    }
}

} // namespace

MailRunResult send_all(const MailSendJob &job, const std::atomic<bool> *stop,
                       const std::function<void(RunProgress, int, int)> &progress,
                       const std::function<bool(int ms)> &pause) {
    MailRunResult result;
    const int n = static_cast<int>(job.mail_recipients.size());
    result.total = n;
    SmtpAccount account;
    account.server = job.smtp_server;
    account.port = job.smtp_port;
    account.password = job.sender_password;
    account.sender_address = job.sender_address;
    account.ca_file = job.ca_file;
    account.connect_timeout_ms = mail_timing().connect_timeout_ms;
    account.reply_timeout_s = mail_timing().reply_timeout_s;

    // Each attachment is read and encoded once here, not once per mail. One unreadable file fails
    // every recipient below, but the loop still runs so progress and pauses are reported as usual.
    QList<QByteArray> parts;
    bool attachments_ok = true;
    for (const QString &path : job.mail_attachments) {
        std::optional<QByteArray> part = attachment_part(path);
        if (!part)
            attachments_ok = false;
        else
            parts.append(*part);
    }
    // A sender address that cannot go into an SMTP command fails the whole run before any connect.
    // One Sending step is still reported so the label shows a start.
    if (!address_acceptable(job.sender_address)) {
        if (n > 0)
            progress(RunProgress::Sending, 1, n);
        result.failed = job.mail_recipients;
        result.connect_failure = ConnectFailure::Unreachable;
        return result;
    }

    // Made at each connect point: at the start, after each pause and after a
    // mail that failed, since a time-out or an error can leave the old one out
    // of step with the server.
    std::unique_ptr<SmtpConnection> connection;
    for (int j = 1; j <= n; ++j) {
        const MailRecipient &r = job.mail_recipients[j - 1];
        // Pauses before mails 10, 20, 30 and so on. With n = 25 there are two pauses, before mails
        // 10 and 20. The connection is dropped first, so the next mail reconnects. A stop during
        // the wait returns the empty result.
        if (j % 10 == 0) {
            progress(RunProgress::Pause, j, n);
            connection.reset();
            if (!pause(mail_timing().pause_ms))
                return {};
        }
        progress(RunProgress::Sending, j, n);
        if (!attachments_ok || !address_acceptable(r.address)) {
            result.failed.append(r);
            continue;
        }
        MailContent content{single_line(job.sender_name),  job.sender_address, single_line(r.name), r.address,
                            single_line(job.mail_subject), job.mail_body};
        // The body placeholder gets the name as stored; only the header copies were flattened to
        // one line.
        content.body.replace(kRecipientPlaceholder, r.name);
        const QByteArray message = compose_mail(content, parts, clock::now());
        // With no live connection the mail itself is sent by the connect step, so the first mail
        // after each connect point is not sent twice.
        const SmtpConnection::Outcome outcome =
            connection ? connection->send(r.address, message)
                       : connect_with_mail(account, job.smtp_user, connection, stop, r.address, message);
        if (outcome == SmtpConnection::Outcome::Stopped)
            return {};
        result.connect_failure = connect_failure_of(outcome);
        if (result.connect_failure != ConnectFailure::None) {
            // The current recipient and all later ones count as failed. Example: j = 4, n = 10
            // appends recipients 4 to 10.
            result.failed.append(job.mail_recipients.mid(j - 1));
            return result;
        }
        // Any other non-Sent outcome fails only this recipient. The connection is dropped because
        // it may be out of step with the server.
        if (outcome != SmtpConnection::Outcome::Sent) {
            result.failed.append(r);
            connection.reset();
        }
    }
    progress(RunProgress::Done, n, n);
    return result;
}

MailSender::MailSender(QObject *parent) : QObject(parent) {
    qRegisterMetaType<nexalia::mailing::MailRunResult>();
    qRegisterMetaType<nexalia::mailing::RunProgress>();
}

MailSender::~MailSender() { stop_and_wait(); }

bool MailSender::start(const MailSendJob &job) {
    // Joins a thread left over from a finished run; assigning to a std::thread that is still
    // joinable would end the program.
    if (running_)
        return false;
    if (thread_.joinable())
        thread_.join();
    stop_ = false;
    running_ = true;
    thread_ = std::thread([this, job] { run(job); });
    return true;
}

void MailSender::stop_and_wait() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that a wait between checking its predicate and blocking cannot
        // miss the notify below.
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
    running_ = false;
}

bool MailSender::wait(int ms) {
    std::unique_lock lock(mutex_);
    // wait_for returns the predicate's value. The result is true when the full time passed without
    // a stop, and false as soon as stop is set.
    return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_.load(); });
}

void MailSender::post_progress(RunProgress kind, int j, int n) {
    // Queued with this as context, so the signal is emitted on the thread that owns the sender,
    // never on the worker.
    QMetaObject::invokeMethod(
        this, [this, kind, j, n] { emit progress(kind, j, n); }, Qt::QueuedConnection);
}

void MailSender::run(MailSendJob job) {
    const MailRunResult result = send_all(
        job, &stop_, [this](RunProgress kind, int j, int n) { post_progress(kind, j, n); },
        [this](int ms) { return wait(ms); });
    // A stopped run emits no finished signal; stop_and_wait already joins the thread and clears
    // running_.
    if (stop_)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, result] {
            // Runs on the owner thread after the worker has posted this call, so the join only
            // waits for run to return.
            if (thread_.joinable())
                thread_.join();
            running_ = false;
            emit finished(result);
        },
        Qt::QueuedConnection);
}

} // namespace nexalia::mailing
