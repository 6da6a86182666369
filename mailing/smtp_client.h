// One SMTP connection through libcurl: one easy handle, which keeps its
// connection from one mail to the next. The connect (TCP, greeting, EHLO,
// TLS, AUTH) happens with the first mail; whether it got that far is told by
// libcurl's pre-request call, which runs once the connection is ready.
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
    enum class Outcome { Sent, MailFailed, NotConnected, LoginRefused, Stopped };

    // stop (may be null) aborts a transfer within about a second once set.
    SmtpConnection(const SmtpAccount &account, const std::atomic<bool> *stop);
    ~SmtpConnection();
    SmtpConnection(const SmtpConnection &) = delete;
    SmtpConnection &operator=(const SmtpConnection &) = delete;

    // Sends one message to one address. Before the connection was ever ready
    // a failure is NotConnected (or LoginRefused); afterwards MailFailed.
    Outcome send(const QString &recipient_address, const QByteArray &message);
    bool ever_connected() const { return connected_; }
    int last_curl_code() const { return last_code_; }

private:
    void *curl_ = nullptr;
    const std::atomic<bool> *stop_;
    QByteArray url_, login_, password_, from_, ca_file_;
    bool use_login_ = false;
    bool implicit_tls_ = false;
    bool connected_ = false;
    int last_code_ = 0;
};

} // namespace nexalia::mailing
