/*
 * Sends mails over one reusable libcurl easy handle and turns libcurl's results into the outcomes
 * the mailing code reports. The constructor builds the URL and sets the options once; send only
 * sets the recipient and the upload for each mail. Three callbacks share the connection's Watch:
 * server_reply tracks whether the current EHLO answer offered AUTH, connection_ready marks the
 * connection ready and aborts when a login was wanted but not offered, and progress_check aborts
 * when the stop flag is set. After each transfer, send reads the Watch to tell a connect failure
 * from a failure of the mail.
 */
#include "mailing/smtp_client.h"

#include <QList>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace nexalia::mailing {

namespace {

// The message being uploaded and how many of its bytes libcurl has taken so far; send keeps one on
// its stack for a single perform.
struct Upload {
    const QByteArray *data;
    qsizetype offset = 0;
};

// libcurl's read callback copies up to size*count bytes from the offset onward, and returning 0 at
// the end closes the upload. For example, a 100-byte message read into a 64-byte buffer gives 64,
// then 36, then 0.
size_t read_upload(char *buffer, size_t size, size_t count, void *user) {
    auto *u = static_cast<Upload *>(user);
    const size_t n = std::min<size_t>(size * count, static_cast<size_t>(u->data->size() - u->offset));
    std::memcpy(buffer, u->data->constData() + u->offset, n);
    u->offset += static_cast<qsizetype>(n);
    return n;
}

using Watch = SmtpConnection::Watch;

// The connection is ready for the mail. A login was wanted, but the server
// offered none and libcurl went on without: the mail is not sent.
int connection_ready(void *user, char *, char *, int, int) {
    // The same Watch as in server_reply; this call comes once the connection is set up and before
    // the mail is sent.
    auto *watch = static_cast<Watch *>(user);
    watch->ready = true;
    if (watch->use_login && !watch->auth_offered) {
        watch->no_login = true;
        return CURL_PREREQFUNC_ABORT;
    }
    return CURL_PREREQFUNC_OK;
}

// The server's reply lines: a greeting or STARTTLS's go-ahead (220) starts a
// new EHLO answer, whose "250-AUTH ..." or "250 AUTH ..." line offers a login.
int server_reply(CURL *, curl_infotype type, char *data, size_t size, void *user) {
    // Only data received from the server is looked at.
    if (type != CURLINFO_HEADER_IN)
        return 0;
    auto *watch = static_cast<Watch *>(user);
    for (const QByteArray &line : QByteArray(data, static_cast<qsizetype>(size)).split('\n')) {
        if (line.startsWith("220"))
            watch->auth_offered = false;
        // Bytes 4 to 8 follow the reply code and its separator, so "250-AUTH PLAIN" and "250
        // AUTH=LOGIN" both match once uppercased. A 220 line resets the flag, so an AUTH offered
        // before STARTTLS does not count for the EHLO that follows it.
        const QByteArray keyword = line.mid(4, 5).toUpper();
        if (line.startsWith("250") && (keyword == "AUTH " || keyword == "AUTH="))
            watch->auth_offered = true;
    }
    return 0;
}

// A nonzero return aborts the transfer; a null stop pointer never aborts.
int progress_check(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto *stop = static_cast<const std::atomic<bool> *>(user);
    return stop && stop->load() ? 1 : 0;
}

// Runs curl_global_init once per process before the first handle, even when connections are built
// on several threads.
void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

SmtpConnection::SmtpConnection(const SmtpAccount &account, const std::atomic<bool> *stop) : stop_(stop) {
    global_init();
    QString host = account.server;
    if (host.startsWith(QStringLiteral("smtps://"), Qt::CaseInsensitive)) {
        implicit_tls_ = true;
        host = host.mid(8);
    } else if (host.startsWith(QStringLiteral("smtp://"), Qt::CaseInsensitive)) {
        host = host.mid(7);
    }
    if (account.port == 465)
        implicit_tls_ = true;
    url_ = (implicit_tls_ ? "smtps://" : "smtp://") + host.toUtf8() + ":" + QByteArray::number(account.port);
    // A login happens only when a password is set; the login text itself may be empty.
    use_login_ = !account.password.isEmpty();
    watch_.use_login = use_login_;
    // Kept as members for the handle's lifetime, because the options below are given pointers into
    // them.
    login_ = account.login.toUtf8();
    password_ = account.password.toUtf8();
    from_ = "<" + account.sender_address.toUtf8() + ">";
    ca_file_ = account.ca_file.toLocal8Bit();
    // Without a handle connected_ stays false, so send returns NotConnected.
    if (account.port < 1 || account.port > 65535 || host.isEmpty())
        return; // no handle: every send is NotConnected
    CURL *c = curl_easy_init();
    curl_ = c;
    if (!c)
        return;
    curl_easy_setopt(c, CURLOPT_URL, url_.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(account.connect_timeout_ms));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(account.reply_timeout_s));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // With a login, TLS is required, and a server that refuses STARTTLS ends the transfer with
    // CURLE_USE_SSL_FAILED. Without a login, TLS is tried and plain text is accepted.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(use_login_ ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // A value of 2 requires the certificate's name to match the host.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca_file_.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca_file_.constData());
    if (use_login_) {
        curl_easy_setopt(c, CURLOPT_USERNAME, login_.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password_.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from_.constData());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, read_upload);
    curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, connection_ready);
    curl_easy_setopt(c, CURLOPT_PREREQDATA, &watch_);
    // Verbose output must be on for the debug callback to get the reply lines.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L); // the reply lines go to server_reply only
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, server_reply);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &watch_);
    // Progress calls are off by default; turning them on lets progress_check see the stop flag
    // during a transfer.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress_check);
    // libcurl takes a non-const pointer; progress_check only reads through it.
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool> *>(stop_));
}

SmtpConnection::~SmtpConnection() {
    if (curl_)
        curl_easy_cleanup(static_cast<CURL *>(curl_));
}

SmtpConnection::Outcome SmtpConnection::send(const QString &recipient_address, const QByteArray &message) {
    if (!curl_)
        return connected_ ? Outcome::MailFailed : Outcome::NotConnected;
    CURL *c = static_cast<CURL *>(curl_);
    const QByteArray rcpt = "<" + recipient_address.toUtf8() + ">";
    curl_slist *recipients = curl_slist_append(nullptr, rcpt.constData());
    Upload upload{&message};
    // ready and no_login belong to one transfer. auth_offered is not reset here; only a new 220
    // line resets it.
    watch_.ready = watch_.no_login = false;
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
    const CURLcode rc = curl_easy_perform(c);
    // The list is taken off the handle before it is freed, so the handle never points at freed
    // memory.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, static_cast<curl_slist *>(nullptr));
    curl_slist_free_all(recipients);
    last_code_ = rc;
    if (rc == CURLE_OK) {
        // After the first success verbose output is turned off, because the reply lines are needed
        // only until the connection is ready.
        if (!connected_) // the replies matter only until the connection is ready
            curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);
        connected_ = true;
        return Outcome::Sent;
    }
    // A stop flag set during the transfer takes precedence over every other reading of the error.
    if (stop_ && stop_->load())
        return Outcome::Stopped;
    // A server that turns STARTTLS down is asked for no login either; without
    // AUTH in its EHLO answer it offers none.
    if (watch_.no_login || (rc == CURLE_USE_SSL_FAILED && use_login_ && !watch_.auth_offered))
        return Outcome::NoLoginOffered;
    // Once the pre-request call has come, the connection got through TLS and AUTH. This failure
    // and every later one are then failures of the mail, not of the connection.
    if (watch_.ready)
        connected_ = true;
    if (connected_)
        return Outcome::MailFailed;
    // Before the connection was ever ready, only a refused login is told apart; every other error
    // is NotConnected.
    return rc == CURLE_LOGIN_DENIED ? Outcome::LoginRefused : Outcome::NotConnected;
}

} // namespace nexalia::mailing
