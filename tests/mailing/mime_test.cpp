/*
 * Checks the MIME pieces of an outgoing mail: UTF-8 base64 encoded words for headers, mailbox
 * headers built from a name and an address, attachment parts, and a whole multipart message.
 * decode_words reverses the encoded words so that the tests can compare decoded text rather than
 * exact bytes. The composed message is checked for its key headers, its base64 body and CR LF at
 * every line end.
 */
#include "mailing/mime.h"
#include "platform/dates.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nexalia::mailing {
namespace {

using namespace Qt::Literals::StringLiterals;

// Joins the bytes of every =?UTF-8?B?...?= word before decoding them as UTF-8. Across a whole
// header, a character split between two words would therefore still decode; the per-line check in
// the first test catches such a cut.
QString decode_words(const QByteArray &header) {
    QString out;
    static const QRegularExpression word(uR"(=\?UTF-8\?B\?([A-Za-z0-9+/=]*)\?=)"_s);
    QByteArray bytes;
    for (const auto &m : word.globalMatch(QString::fromLatin1(header)))
        bytes += QByteArray::fromBase64(m.captured(1).toLatin1());
    return QString::fromUtf8(bytes);
}

TEST(Mime, EncodedWordsSplitAtWholeCharactersAndStayShort) {
    const QString text = u"测试😀"_s.repeated(12) + u" \"quoted\" 名字"_s;
    const QByteArray header = encoded_words(text);
    EXPECT_EQ(decode_words(header), text);
    for (const QByteArray &line : header.split('\n')) {
        // Each folded header line, without its leading blank, stays within the 75-character limit
        // for an encoded word.
        EXPECT_LE(line.trimmed().size(), 75);
        // every word decodes on its own: no character is cut
        EXPECT_FALSE(decode_words(line).contains(QChar(QChar::ReplacementCharacter)));
    }
    // Line breaks in the text come back as two spaces, so a header never gains an extra line.
    EXPECT_EQ(decode_words(encoded_words(u"line\r\nbreak"_s)), u"line  break"_s);
}

TEST(Mime, MailboxHeadersFromNameAndAddress) {
    EXPECT_EQ(mailbox_header({}, u"a@b.c"_s), "<a@b.c>");
    // Quotes and angle brackets in the name are carried inside the encoded words, and only the
    // real address follows in brackets.
    const QByteArray h = mailbox_header(u"张 \"三\" <x@y>"_s, u"a@b.c"_s);
    EXPECT_TRUE(h.endsWith(" <a@b.c>"));
    EXPECT_EQ(decode_words(h), u"张 \"三\" <x@y>"_s);
}

TEST(Mime, MessageWithBodyAndAttachments) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"报告 1.txt"_s);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc");
    f.close();
    const std::optional<QByteArray> part = attachment_part(path);
    ASSERT_TRUE(part);
    // The file name is sent in the extended form, percent-encoded UTF-8, with the space as %20. A
    // missing file gives no part at all.
    EXPECT_TRUE(part->contains("filename*=UTF-8''%E6%8A%A5%E5%91%8A%201.txt"));
    EXPECT_FALSE(attachment_part(dir.filePath(u"missing"_s)));

    const MailContent mail{u"发件人"_s, u"me@a.cn"_s, QString(), u"you@b.cn"_s, u"主题\n二"_s, u"一\n二\r\n三"_s};
    const QByteArray m = compose_mail(mail, {*part}, dates::from_ymd_hms(2012, 1, 6, 8, 5, 9));
    EXPECT_TRUE(m.contains("\r\nTo: <you@b.cn>\r\n"));
    EXPECT_TRUE(m.contains("Date: Fri, 6 Jan 2012 08:05:09 "));
    EXPECT_TRUE(m.contains("Message-ID: <"));
    EXPECT_TRUE(m.contains("multipart/mixed"));
    // 10 is the length of "base64\r\n\r\n". The body runs from there to the next "--" of the
    // boundary, and its LF and CR LF line ends both come back as CR LF.
    const qsizetype start = m.indexOf("base64\r\n\r\n") + 10;
    const QByteArray body = QByteArray::fromBase64(m.mid(start, m.indexOf("--", start) - start));
    EXPECT_EQ(body, "一\r\n二\r\n三");
    // Equal counts mean that no LF anywhere in the message stands without a CR before it.
    EXPECT_EQ(m.count('\n'), m.count("\r\n")) << "every line ends with CR LF";
}

} // namespace
} // namespace nexalia::mailing
