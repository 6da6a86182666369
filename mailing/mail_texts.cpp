/*
 * Pure text rules for mailing, used by the form and by send_all. They parse typed addresses, name
 * recipients, pick attachment icons and size labels, build the letter template, normalise and
 * suggest outbox settings, and check an address or port before use. None of them touches a widget
 * or the network.
 */
#include "mailing/mail_texts.h"

#include "platform/dates.h"
#include "platform/text.h"

#include <QFileInfo>

#include <cmath>

namespace nexalia::mailing {

std::optional<MailRecipient> parse_typed_address(const QString &typed) {
    const QString s = text::to_half_width(text::remove_blanks(typed)).toLower();
    const qsizetype a = s.indexOf(QLatin1Char('<'));
    const qsizetype b = s.indexOf(QLatin1Char('@'));
    const qsizetype c = s.indexOf(QLatin1Char('>'));
    // Needs a non-empty name before "<", an "@" inside the brackets and a ">" after it; any text
    // after ">" is ignored.
    if (a > 0 && a < b && b < c)
        return MailRecipient{s.left(a), s.mid(a + 1, c - a - 1)};
    if (a < 0 && c < 0 && b > 0 && b < s.size() - 1)
        return MailRecipient{s.left(b), s};
    return std::nullopt;
}

QString recipient_row_name(const QString &name, const QString &address) {
    if (!name.isEmpty())
        return name;
    return smtp_user_of(address);
}

QString smtp_user_of(const QString &address) {
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    return at < 0 ? QString() : address.left(at);
}

QString attachment_extension(const QString &file_name) {
    const qsizetype dot = file_name.lastIndexOf(QLatin1Char('.'));
    // "a.tar.gz" gives "gz"; "README" gives "README" itself.
    return dot < 0 ? file_name : file_name.mid(dot + 1);
}

int attachment_icon_group(const QString &extension) {
    static const char *const kGroups[] = {"jpg jpeg bmp gif png psd ico",
                                          "avi mp3 rm rmvb mov 3gp flv wma wmv mp4 fla swf",
                                          "rar zip",
                                          "txt",
                                          "doc",
                                          "xls",
                                          "pdf ppt",
                                          "htm html",
                                          "chm",
                                          "reg key",
                                          "exe com bat"};
    // Extensions are matched exactly against each space-separated group, so "JPG" falls through to
    // 11, the icon for anything unknown.
    for (int g = 0; g < 11; ++g)
        if (QString::fromLatin1(kGroups[g]).split(QLatin1Char(' ')).contains(extension))
            return g;
    return 11;
}

QString file_size_text_of(qint64 bytes) {
    if (bytes <= 0)
        return QString();
    // Each step divides by 1024, rounds half away from zero at one decimal, then drops the
    // fraction. So a quotient such as 0.96 becomes 1.
    auto cut = [](double v) { return static_cast<qint64>(std::trunc(text::round_half_away(v, 1))); };
    const qint64 k = cut(bytes / 1024.0);
    if (k == 0)
        return QString::number(bytes) + QStringLiteral("字节");
    // Megabytes come from the already-cut kilobyte count. 1,572,864 bytes is 1536 KB, which gives
    // 1.5 and so "1MB".
    const qint64 m = cut(k / 1024.0);
    return m == 0 ? QString::number(k) + QStringLiteral("KB") : QString::number(m) + QStringLiteral("MB");
}

QString file_size_text(const QString &path) {
    const QFileInfo info(path);
    return info.isFile() ? file_size_text_of(info.size()) : QString();
}

QString letter_template(const QString &salutation, const QString &sender_name, const QString &sender_mail,
                        double today) {
    // QChar 0x3000 is the full-width ideographic space, so the indents line up with full-width
    // text; blank adds half-width spaces.
    auto wide = [](int n) { return QString(n, QChar(0x3000)); };
    auto blank = [](int n) { return QString(n, QLatin1Char(' ')); };
    const QStringList lines = {salutation + QStringLiteral("，您好！"),
                               QString(),
                               wide(4),
                               QString(),
                               QString(),
                               QString(),
                               QString(),
                               wide(8) + blank(1) + QStringLiteral("致"),
                               QString(),
                               QStringLiteral("礼！"),
                               QString(),
                               QString(),
                               wide(8) + blank(3) + sender_name,
                               wide(8) + blank(3) + sender_mail,
                               wide(9) + blank(2) + wide(1) + blank(2) + dates::date_text(std::floor(today))};
    return lines.join(QStringLiteral("\r\n"));
}

const QList<QPair<QString, QString>> &mail_domain_servers() {
    static const QList<QPair<QString, QString>> kServers = {
        {"163.com", "smtp.163.com"},
        {"126.com", "smtp.126.com"},
        {"yeah.net", "smtp.yeah.net"},
        {"qq.com", "smtp.qq.com"},
        {"foxmail.com", "smtp.qq.com"},
        {"vip.qq.com", "smtp.qq.com"},
        {"sina.com", "smtp.sina.com"},
        {"sina.cn", "smtp.sina.cn"},
        {"vip.sina.com", "smtp.vip.sina.com"},
        {"sohu.com", "smtp.sohu.com"},
        {"aliyun.com", "smtp.aliyun.com"},
        {"139.com", "smtp.139.com"},
        {"189.cn", "smtp.189.cn"},
        {"wo.cn", "smtp.wo.cn"},
        {"gmail.com", "smtp.gmail.com"},
        {"outlook.com", "smtp-mail.outlook.com"},
        {"hotmail.com", "smtp-mail.outlook.com"},
        {"yahoo.com", "smtp.mail.yahoo.com"},
        {"icloud.com", "smtp.mail.me.com"},
        {"yandex.com", "smtp.yandex.com"},
        {"gmx.com", "mail.gmx.com"},
    };
    return kServers;
}

QString suggested_smtp_server(const QString &typed_mailbox) {
    const QString m = text::to_half_width(text::remove_blanks(typed_mailbox));
    const qsizetype at = m.indexOf(QLatin1Char('@'));
    const QString domain = at < 0 ? m : m.mid(at + 1);
    for (const auto &[d, server] : mail_domain_servers())
        if (d == domain)
            return server;
    return QString();
}

OutboxSettings normalised_outbox_settings(const OutboxSettings &typed) {
    OutboxSettings s;
    const QString port = text::remove_blanks(typed.port);
    // A port of only blanks is saved as "25", the same default smtp_port_of applies to an empty
    // text.
    s.port = port.isEmpty() ? QStringLiteral("25") : text::to_half_width(port);
    s.name = text::remove_blanks(typed.name);
    // Only the address is lower-cased; name and server keep their case and just lose blanks.
    s.mail = text::to_half_width(text::remove_blanks(typed.mail).toLower());
    s.password = typed.password;
    s.server = text::remove_blanks(typed.server);
    return s;
}

int smtp_port_of(const QString &text) {
    if (text.isEmpty())
        return 25;
    const double v = text::text_to_number(text);
    // The negated range test also sends a NaN to 0, which then fails the connect like any other
    // bad port.
    if (!(v > -1e9 && v < 1e9))
        return 0;
    // A fractional port is cut toward zero, so "25.9" gives 25.
    return static_cast<int>(std::trunc(v));
}

bool address_acceptable(const QString &address) {
    if (address.isEmpty())
        return false;
    // Control characters and CR/LF could end an SMTP command early, and "<", ">" or "," would
    // break the bracketed address or the address list. So each of them rejects the address.
    for (QChar ch : address)
        if (ch.category() == QChar::Other_Control || ch.isSpace() || ch == QLatin1Char('<') || ch == QLatin1Char('>')
            || ch == QLatin1Char(','))
            return false;
    return true;
}

QString single_line(const QString &text) {
    QString s = text;
    // CR and LF are replaced one by one, so a CR LF pair becomes two blanks.
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

QString progress_text(Progress kind, int j, int n, bool failed_window) {
    switch (kind) {
    case Progress::Pause:
        return QStringLiteral("保护性暂停5秒…") + (failed_window ? QStringLiteral(" ") : QStringLiteral("  "));
    case Progress::Sending: return QStringLiteral("正在发送邮件 %1/%2").arg(j).arg(n);
    // Done shows n for both numbers, whatever j was passed.
    case Progress::Done: return QStringLiteral("发送完毕 %1/%2").arg(n).arg(n);
    }
    return QString();
}

} // namespace nexalia::mailing
