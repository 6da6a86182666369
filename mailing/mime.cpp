/*
 * Builds the raw bytes of each mail. Header texts become folded UTF-8 encoded words, and the body
 * is turned to CR LF and base64 in 76-character lines. Attachment parts are made once per file and
 * are joined after the text part under a boundary, using the same unique value as the Message-ID.
 * A mail without attachments is a single text part whose headers follow the message headers
 * directly.
 */
#include "mailing/mime.h"

#include "mailing/mail_texts.h"
#include "platform/dates.h"
#include "platform/text.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTimeZone>

namespace nexalia::mailing {

namespace {

// base64 in lines of 76 characters, each ended by CR LF.
QByteArray base64_lines(const QByteArray &data) {
    const QByteArray b = data.toBase64();
    QByteArray out;
    // Room for two CR LF bytes per 76 characters, that is one extra byte per 38; empty data yields
    // no lines at all.
    out.reserve(b.size() + b.size() / 38 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76) {
        out += b.mid(i, 76);
        out += "\r\n";
    }
    return out;
}

QByteArray crlf_text(const QString &text) {
    QString s = text;
    // The order matters. Pairs become LF first, then lone CRs, then every LF becomes CR LF; so
    // "a\rb\r\nc" becomes "a\r\nb\r\nc" rather than gaining a doubled CR.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s.toUtf8();
}

QByteArray rfc5322_date(double now) {
    const QDateTime local = dates::to_qdatetime(now);
    const QDateTime zoned(local.date(), local.time(), QTimeZone::systemTimeZone());
    // The offset is that of the system zone at that local time, in minutes. 480 is written as
    // "+0800", and -330 as "-0530".
    const int offset = zoned.offsetFromUtc() / 60;
    // The C locale keeps day and month names in English whatever the user's locale.
    const QLocale c = QLocale::c();
    return (c.toString(local, QStringLiteral("ddd, d MMM yyyy HH:mm:ss "))
            + QString::asprintf("%c%02d%02d", offset < 0 ? '-' : '+', std::abs(offset) / 60, std::abs(offset) % 60))
        .toLatin1();
}

QByteArray percent_encoded(const QString &name) { return name.toUtf8().toPercentEncoding(); }

} // namespace

QByteArray encoded_words(const QString &text) {
    const QString s = single_line(text);
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < s.size();) {
        // A surrogate pair is taken as one character, so a chunk never splits a character's UTF-8
        // bytes.
        const qsizetype len = s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
        const QByteArray ch = s.mid(i, len).toUtf8();
        // At most 45 bytes per word keeps each base64 text at 60 characters. Twenty 3-byte
        // characters split into words of 15 and 5 characters.
        if (chunk.size() + ch.size() > 45) {
            words.append(chunk);
            chunk.clear();
        }
        chunk += ch;
        i += len;
    }
    // An empty text still yields one empty encoded word, so the header is never left without a
    // value.
    if (!chunk.isEmpty() || words.isEmpty())
        words.append(chunk);
    QByteArray out;
    for (const QByteArray &w : words) {
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + w.toBase64() + "?=";
    }
    return out;
}

QByteArray mailbox_header(const QString &name, const QString &address) {
    const QByteArray addr = "<" + address.toUtf8() + ">";
    return name.isEmpty() ? addr : encoded_words(name) + " " + addr;
}

std::optional<QByteArray> attachment_part(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = f.readAll();
    // readAll gives no failure of its own, so the device error is checked after it.
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    const QString name = text::file_name_of_path(path);
    // Only the file name, not the directory, goes into the part, percent-encoded after UTF-8''.
    return "Content-Type: application/octet-stream\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "Content-Disposition: attachment; filename*=UTF-8''"
           + percent_encoded(name) + "\r\n\r\n" + base64_lines(data);
}

QByteArray compose_mail(const MailContent &mail, const QList<QByteArray> &attachment_parts, double now) {
    QRandomGenerator *random = QRandomGenerator::global();
    // A random 64-bit number plus the millisecond clock, both in hex, serve as Message-ID and
    // boundary, so two mails in one run do not repeat.
    const QByteArray unique = QByteArray::number(random->generate64(), 16) + "."
                              + QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 16);
    const qsizetype at = mail.sender_address.indexOf(QLatin1Char('@'));
    // The Message-ID's domain comes from the sender address, or a fixed .invalid domain when it
    // has no "@".
    const QByteArray domain = at < 0 ? QByteArray("nexalia.invalid") : mail.sender_address.mid(at + 1).toUtf8();
    QByteArray m;
    m += "From: " + mailbox_header(mail.sender_name, mail.sender_address) + "\r\n";
    m += "To: " + mailbox_header(mail.recipient_name, mail.recipient_address) + "\r\n";
    m += "Subject: " + encoded_words(mail.subject) + "\r\n";
    m += "Date: " + rfc5322_date(now) + "\r\n";
    m += "Message-ID: <" + unique + "@" + domain + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    const QByteArray text_part = "Content-Type: text/plain; charset=UTF-8\r\n"
                                 "Content-Transfer-Encoding: base64\r\n\r\n"
                                 + base64_lines(crlf_text(mail.body));
    if (attachment_parts.isEmpty())
        return m + text_part;
    const QByteArray boundary = "=_nexalia_" + unique;
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    m += "--" + boundary + "\r\n" + text_part;
    for (const QByteArray &part : attachment_parts)
        m += "--" + boundary + "\r\n" + part;
    // The closing delimiter ends the multipart body after the last attachment.
    m += "--" + boundary + "--\r\n";
    return m;
}

} // namespace nexalia::mailing
