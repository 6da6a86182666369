// One SMTP connection through libcurl: one easy handle, which keeps its
// connection from one mail to the next. The connect (TCP, greeting, EHLO,
// TLS, AUTH) happens with the first mail; whether it got that far is told by
// libcurl's pre-request call, which runs once the connection is ready. The
// server's replies are watched for the AUTH line of its EHLO answer, since
// libcurl goes on without a login when the server offers none.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>

namespace nexalia::mailing {

struct SmtpAccount {
    QString server; // host name, or "smtps://host" for TLS from the start
    int port = 25;  // 465: TLS from the start; else STARTTLS
    QString login;  // AUTH only when password is not empty
    QString password;
    QString sender_address;
    QString ca_file; // PEM of trusted certificates; empty: the system's
    int connect_timeout_ms = 5000;
    int reply_timeout_s = 60;
};

class SmtpConnection {
public:
    enum class Outcome { Sent, MailFailed, NotConnected, NoLoginOffered, LoginRefused, Stopped };

    // stop (may be null) aborts a transfer within about a second once set.
    SmtpConnection(const SmtpAccount &account, const std::atomic<bool> *stop);
    ~SmtpConnection();
    SmtpConnection(const SmtpConnection &) = delete;
    SmtpConnection &operator=(const SmtpConnection &) = delete;

    // Sends one message to one address. Before the connection was ever ready
    // a failure is NotConnected, NoLoginOffered (a password is set and the
    // server's EHLO holds no AUTH) or LoginRefused; afterwards MailFailed.
    Outcome send(const QString &recipient_address, const QByteArray &message);
    bool ever_connected() const { return connected_; }
    int last_curl_code() const { return last_code_; }

    // What libcurl's callbacks learn during one transfer.
    struct Watch {
        bool use_login = false;
        bool auth_offered = false; // by the EHLO answer since the last greeting or STARTTLS
        bool ready = false;        // the pre-request call came
        bool no_login = false;     // the request was turned back for want of AUTH
    };

private:
    void *curl_ = nullptr;
    const std::atomic<bool> *stop_;
    QByteArray url_, login_, password_, from_, ca_file_;
    bool use_login_ = false;
    bool implicit_tls_ = false;
    bool connected_ = false;
    int last_code_ = 0;
    Watch watch_;
};

} // namespace nexalia::mailing
