// The loopback SMTP server of the mailing tests: smtp_fixture.py run with
// /usr/bin/python3 on a free port, stopped when the object goes. Its log is
// one JSON object per event ("connect", "auth", "refused", "mail").
#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace nexalia::mailing::testing {

class SmtpServer {
public:
    // Starts the fixture script with the log path and any extra options. It then polls for the
    // "<log>.port" file up to 1000 times, 10 ms apart (about 10 s). It stops early once a port is
    // read or the process has exited. A missing, empty or non-numeric file leaves port_ at 0
    // (toInt gives 0), which fails the EXPECT without aborting construction.
    explicit SmtpServer(const QStringList &options = {}) {
        log_ = dir_.filePath(QStringLiteral("log.jsonl"));
        process_.setProgram(QStringLiteral("/usr/bin/python3"));
        process_.setArguments(QStringList{QStringLiteral(NEXALIA_SMTP_FIXTURE), log_} + options);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(dir_.filePath(QStringLiteral("stderr.txt"))); // expected TLS refusals
        process_.start();
        QFile port_file(log_ + QStringLiteral(".port"));
        for (int i = 0; i < 1000 && port_ == 0 && process_.state() != QProcess::NotRunning; ++i) {
            if (port_file.open(QIODevice::ReadOnly))
                port_ = port_file.readAll().toInt();
            else
                QThread::msleep(10);
        }
        EXPECT_GT(port_, 0) << "the SMTP fixture did not start";
    }
    // Kills the script and waits up to 5 s, so it has stopped before dir_, the last member
    // destroyed, removes the log directory.
    ~SmtpServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    int port() const { return port_; }

    // Re-reads the whole log on each call, one JSON object per line. A line that does not parse to
    // a non-empty object is skipped, such as the empty text after the final newline or a line
    // still being written. An empty kind returns every event, and an unreadable log returns an
    // empty list.
    QList<QJsonObject> events(const QString &kind = QString()) const {
        QList<QJsonObject> out;
        QFile f(log_);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (!o.isEmpty() && (kind.isEmpty() || o.value(QStringLiteral("event")).toString() == kind))
                out.append(o);
        }
        return out;
    }
    int count(const QString &kind) const { return static_cast<int>(events(kind).size()); }

private:
    // Declared first so that it is built before log_ and the process take paths inside it, and
    // destroyed after them.
    QTemporaryDir dir_;
    QString log_;
    QProcess process_;
    // Stays 0 until the port file yields a number.
    int port_ = 0;
};

// A self-signed certificate for 127.0.0.1 made with openssl.
struct Certificate {
    QTemporaryDir dir;
    // cert and key are initialised from dir, so dir must stay declared before them.
    QString cert = dir.filePath(QStringLiteral("cert.pem"));
    QString key = dir.filePath(QStringLiteral("key.pem"));
    // Runs openssl req to make an unencrypted RSA key (-nodes) and a two-day self-signed
    // certificate, with both the CN and the IP subjectAltName set to 127.0.0.1. A timeout or a
    // non-zero exit only fails an EXPECT.
    Certificate() {
        QProcess openssl;
        openssl.setStandardOutputFile(QProcess::nullDevice());
        openssl.setStandardErrorFile(QProcess::nullDevice());
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert});
        EXPECT_TRUE(openssl.waitForFinished(60000));
        EXPECT_EQ(openssl.exitCode(), 0);
    }
};

} // namespace nexalia::mailing::testing
