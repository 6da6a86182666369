// A mail as the SMTP server receives it, in UTF-8: headers with RFC 2047
// encoded words, a base64 text body and base64 attachments in
// multipart/mixed with RFC 2231 file names.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace nexalia::mailing {

// A header value as encoded words of whole characters, folded between words.
QByteArray encoded_words(const QString &text);

// "encoded-name <address>", or "<address>" for an empty name. CR and LF in
// the name become blanks.
QByteArray mailbox_header(const QString &name, const QString &address);

// An attachment's MIME part, read and encoded once for a whole run; nothing
// when the file cannot be read.
std::optional<QByteArray> attachment_part(const QString &path);

struct MailContent {
    QString sender_name, sender_address, recipient_name, recipient_address, subject, body;
};

// The whole message with CR LF line ends; now is the local date-time value.
QByteArray compose_mail(const MailContent &mail, const QList<QByteArray> &attachment_parts, double now);

} // namespace nexalia::mailing
