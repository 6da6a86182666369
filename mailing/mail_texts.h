// The rules of mass mailing that need no widgets and no network: typed
// addresses, recipient names, attachment icons and sizes, the letter
// template, the outbox settings' normalisations and server suggestions, and
// the checks an address and a port must pass before anything is sent.
#pragma once

#include "mailing/mail_recipient.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace nexalia::mailing {

// The salutation that every mail replaces by its recipient's display name.
inline const QString kRecipientPlaceholder = QStringLiteral("<自动替换为收件人>");

// A typed text as "name<address>" or a bare address: blanks removed,
// half-width, lower case. Nothing when it fits neither form.
std::optional<MailRecipient> parse_typed_address(const QString &typed);

// name when not empty, else the mailbox name of the address (the part before
// its first "@"; empty without one).
QString recipient_row_name(const QString &name, const QString &address);

// The text after the last "." of a file name, the whole name without one.
QString attachment_extension(const QString &file_name);
// The icon of an attachment by its extension (case-sensitive), 0 to 11.
int attachment_icon_group(const QString &extension);
// "972字节", "1KB", "1MB"; the empty text for 0 bytes or less.
QString file_size_text_of(qint64 bytes);
// The same for a file; an unreadable or empty file gives the empty text.
QString file_size_text(const QString &path);

// The 15-line letter, CR LF between lines; salutation is the placeholder or six blanks.
QString letter_template(const QString &salutation, const QString &sender_name, const QString &sender_mail,
                        double today);
inline const QString kBlankSalutation = QStringLiteral("      ");

// The public mail domains and their SMTP servers.
const QList<QPair<QString, QString>> &mail_domain_servers();
// The server for the domain of a typed mailbox (blanks removed, half-width,
// letter case kept; the whole text without "@"); empty when unknown.
QString suggested_smtp_server(const QString &typed_mailbox);

// The values the outbox dialog writes, normalised as saved. The password is
// kept exactly as typed.
struct OutboxSettings {
    QString name, mail, password, port, server;
};
OutboxSettings normalised_outbox_settings(const OutboxSettings &typed);

// The port of a stored "Port" text: 25 when empty, else its number cut to a
// whole number (which may lie outside 1..65535 and then fails the connect).
int smtp_port_of(const QString &text);
// The mailbox name of the sender's address: before the first "@"; empty without one.
QString smtp_user_of(const QString &address);

// An address that can go into an SMTP command: not empty, no control
// character, blank, "<", ">" or ",".
bool address_acceptable(const QString &address);

// CR and LF become a blank (names, subject, sender name).
QString single_line(const QString &text);

// The progress texts of a run; the failed-mail window's pause text has one
// trailing blank, the panel's two.
enum class Progress { Pause, Sending, Done };
QString progress_text(Progress kind, int j, int n, bool failed_window);

} // namespace nexalia::mailing
