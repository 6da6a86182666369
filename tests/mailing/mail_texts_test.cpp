/*
 * Covers the text helpers of the mailing module, from parsing what a user types as a recipient to
 * the strings shown in labels, the letter template and the outbox settings. Most tests are tables
 * of inputs with expected outputs, and each failing case prints its input so the broken row can be
 * found. None of these tests opens a window or a connection; they only call the helpers and
 * compare strings and numbers.
 */
#include "mailing/mail_texts.h"
#include "platform/dates.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nexalia::mailing {
namespace {

using namespace Qt::Literals::StringLiterals;

// Accepted names lose their blanks and are lowercased ("Zhang San" becomes zhangsan), while 王五 is
// kept as typed. Full-width letters are folded to ASCII, and text after the closing bracket is
// dropped. Refusals cover text after the address inside brackets, an empty local part or domain,
// an empty name before "<", unbalanced brackets and a missing "@".
TEST(TypedAddress, NameAndAddressFormsAndRefusals) {
    struct Case {
        QString typed;
        bool accepted;
        QString name, address;
    } cases[] = {
        {u"Zhang San <ZhangSan@Example.COM> 你好"_s, true, u"zhangsan"_s, u"zhangsan@example.com"_s},
        {u"Li Si@Example.com"_s, true, u"lisi"_s, u"lisi@example.com"_s},
        {u"ｗａｎｇ＠ｅｘａｍｐｌｅ．ｃｏｍ"_s, true, u"wang"_s, u"wang@example.com"_s},
        {u"王五<wangwu@163.com>"_s, true, u"王五"_s, u"wangwu@163.com"_s},
        {u"a@b.c<x>"_s, false, {}, {}},
        {u"lisi@"_s, false, {}, {}},
        {u"@lisi"_s, false, {}, {}},
        {u"<a@b.c>"_s, false, {}, {}},
        {u"name<a@b.c"_s, false, {}, {}},
        {u"name a@b.c>"_s, false, {}, {}},
        {u"nobody"_s, false, {}, {}},
    };
    for (const Case &c : cases) {
        const std::optional<MailRecipient> r = parse_typed_address(c.typed);
        // ASSERT stops at the first case whose acceptance is wrong, so the name and address checks
        // only run where a value exists.
        ASSERT_EQ(r.has_value(), c.accepted) << c.typed.toStdString();
        if (r) {
            EXPECT_EQ(r->name, c.name) << c.typed.toStdString();
            EXPECT_EQ(r->address, c.address) << c.typed.toStdString();
        }
    }
}

// The given name wins; without one, the mailbox part before "@" is used, and no "@" or an empty
// part before it gives an empty name.
TEST(RecipientRowName, NameOrMailboxName) {
    EXPECT_EQ(recipient_row_name(u"张三"_s, u"zs@a.cn"_s), u"张三"_s);
    EXPECT_EQ(recipient_row_name({}, u"zs@a.cn"_s), u"zs"_s);
    EXPECT_EQ(recipient_row_name({}, u"no-at-sign"_s), QString());
    EXPECT_EQ(recipient_row_name({}, u"@a.cn"_s), QString());
}

// Matching is case-sensitive: photo.JPG falls into group 11, like readme and a.docx, while
// photo.jpg gets 0. A name without a dot, such as "txt", is taken whole as its extension, and
// a.b.rmvb uses the part after the last dot.
TEST(Attachments, ExtensionsAndIconGroups) {
    struct Case {
        QString name;
        int group;
    } cases[] = {{u"photo.jpg"_s, 0}, {u"photo.JPG"_s, 11}, {u"a.b.rmvb"_s, 1}, {u"x.zip"_s, 2},  {u"txt"_s, 3},
                 {u"readme"_s, 11},   {u"r.doc"_s, 4},      {u"t.xls"_s, 5},    {u"s.ppt"_s, 6},  {u"i.html"_s, 7},
                 {u"h.chm"_s, 8},     {u"k.key"_s, 9},      {u"run.bat"_s, 10}, {u"a.docx"_s, 11}};
    for (const Case &c : cases)
        EXPECT_EQ(attachment_icon_group(attachment_extension(c.name)), c.group) << c.name.toStdString();
}

// Zero and negative sizes give an empty text. Bytes are shown up to 972, and 973 already reads
// 1KB. Between 996300 and 996301 bytes the text jumps from 972KB to 1MB, and 1024 * 1024 - 1 bytes
// also reads 1MB.
TEST(Attachments, SizeTexts) {
    const std::pair<qint64, const char *> cases[] = {{0, ""},
                                                     {-1, ""},
                                                     {1, "1字节"},
                                                     {972, "972字节"},
                                                     {973, "1KB"},
                                                     {1024 * 1024 - 1, "1MB"},
                                                     {996147, "972KB"},
                                                     {996300, "972KB"},
                                                     {996301, "1MB"},
                                                     {1048000, "1MB"},
                                                     {5 * 1048576 + 3, "5MB"}};
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(file_size_text_of(bytes), QString::fromUtf8(text)) << bytes;
    QTemporaryDir dir;
    QFile f(dir.filePath(u"a.txt"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(973, 'x'));
    f.close();
    // The file-based form reads the size from disk: 973 bytes give the same 1KB as the number
    // alone, and a missing file gives an empty text.
    EXPECT_EQ(file_size_text(f.fileName()), u"1KB"_s);
    EXPECT_EQ(file_size_text(dir.filePath(u"missing"_s)), QString());
}

// The letter is split on CR LF into exactly 15 lines with no trailing line break. Indents use
// U+3000 ideographic blanks, and ASCII spaces sit between them and the name, mail and date.
TEST(LetterTemplate, FifteenLinesWithIdeographicAndAsciiBlanks) {
    const QString w = QString(QChar(0x3000));
    const QString letter =
        letter_template(kRecipientPlaceholder, u"小王"_s, u"xw@163.com"_s, dates::from_ymd_hms(2012, 1, 6, 15, 30, 0));
    const QStringList lines = letter.split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 15);
    EXPECT_FALSE(letter.endsWith(u"\r\n"_s));
    EXPECT_EQ(lines[0], u"<自动替换为收件人>，您好！"_s);
    EXPECT_EQ(lines[2], w.repeated(4));
    EXPECT_EQ(lines[7], w.repeated(8) + u" 致"_s);
    EXPECT_EQ(lines[9], u"礼！"_s);
    EXPECT_EQ(lines[12], w.repeated(8) + u"   小王"_s);
    EXPECT_EQ(lines[13], w.repeated(8) + u"   xw@163.com"_s);
    EXPECT_EQ(lines[14], w.repeated(9) + u"  "_s + w + u"  2012年1月6日"_s);
    for (int i : {1, 3, 4, 5, 6, 8, 10, 11})
        EXPECT_TRUE(lines[i].isEmpty()) << i;
    const QStringList plain = letter_template(kBlankSalutation, {}, {}, dates::from_ymd(2012, 1, 6)).split(u"\r\n"_s);
    EXPECT_EQ(plain[0], u"      ，您好！"_s);
    EXPECT_EQ(plain[12], w.repeated(8) + u"   "_s);
}

// The table holds 21 domains. Blanks around "@" are ignored and foxmail.com is sent to the qq
// server, but the domain match is case-sensitive. The normalised settings lose blanks in the name
// and server, fold full-width characters and lowercase the mail; only the password is left
// untouched, and a blank port becomes 25.
TEST(OutboxSettings, ServerSuggestionsAndNormalisation) {
    EXPECT_EQ(mail_domain_servers().size(), 21);
    EXPECT_EQ(suggested_smtp_server(u"me@163.com"_s), u"smtp.163.com"_s);
    EXPECT_EQ(suggested_smtp_server(u"me @ qq.com"_s), u"smtp.qq.com"_s);
    EXPECT_EQ(suggested_smtp_server(u"me@foxmail.com"_s), u"smtp.qq.com"_s);
    EXPECT_EQ(suggested_smtp_server(u"me@QQ.com"_s), QString());         // case-sensitive
    EXPECT_EQ(suggested_smtp_server(u"sina.com"_s), u"smtp.sina.com"_s); // no "@": the whole text
    EXPECT_EQ(suggested_smtp_server(u"me@unknown.org"_s), QString());

    const OutboxSettings s = normalised_outbox_settings(
        {u"小 王"_s, u" Me@ＥＸＡＭＰＬＥ.com"_s, u"Pa ss密码"_s, u"４６５"_s, u"smtp. example.com"_s});
    EXPECT_EQ(s.name, u"小王"_s);
    EXPECT_EQ(s.mail, u"me@example.com"_s);
    EXPECT_EQ(s.password, u"Pa ss密码"_s); // kept exactly as typed
    EXPECT_EQ(s.port, u"465"_s);
    EXPECT_EQ(s.server, u"smtp.example.com"_s);
    EXPECT_EQ(normalised_outbox_settings({{}, {}, {}, u" "_s, {}}).port, u"25"_s);
}

// An empty port means 25 and a fraction is cut to its whole part. A non-number gives 0, and 70000
// is returned unchanged rather than clamped. The login is the part before "@", and it is empty
// without one.
TEST(OutboxSettings, PortAndLogin) {
    EXPECT_EQ(smtp_port_of({}), 25);
    EXPECT_EQ(smtp_port_of(u"465"_s), 465);
    EXPECT_EQ(smtp_port_of(u"587.9"_s), 587);
    EXPECT_EQ(smtp_port_of(u"abc"_s), 0);
    EXPECT_EQ(smtp_port_of(u"70000"_s), 70000); // refused when connecting
    EXPECT_EQ(smtp_user_of(u"me@163.com"_s), u"me"_s);
    EXPECT_EQ(smtp_user_of(u"me"_s), QString());
}

// An address passes only if it can be placed in one SMTP command line. Empty text, CR LF, blanks
// (ASCII, tab or U+3000), angle brackets and commas are refused, while "x" with no "@" passes.
TEST(Addresses, OnlyThoseThatFitOneSmtpCommand) {
    for (const QString &ok : {u"a@b.c"_s, u"张三@例子.cn"_s, u"x"_s})
        EXPECT_TRUE(address_acceptable(ok)) << ok.toStdString();
    for (const QString &bad : {QString(), u"a@b.c\r\nRCPT TO:<x@y>"_s, u"a b@c"_s, u"a<b@c"_s, u"a>b@c"_s, u"a@b,c@d"_s,
                               u"a@b\tc"_s, u"a\u3000b@c"_s})
        EXPECT_FALSE(address_acceptable(bad)) << bad.toStdString();
    // CR LF becomes two spaces and a lone LF one space, so the text length stays the same.
    EXPECT_EQ(single_line(u"a\r\nb\nc"_s), u"a  b c"_s);
}

TEST(Progress, TextsOfTheTwoLabels) {
    // The pause text shows 5秒 whatever the counts are, and the last flag only changes the trailing
    // blanks from two to one.
    EXPECT_EQ(progress_text(Progress::Pause, 10, 25, false), u"保护性暂停5秒…  "_s);
    EXPECT_EQ(progress_text(Progress::Pause, 10, 25, true), u"保护性暂停5秒… "_s);
    EXPECT_EQ(progress_text(Progress::Sending, 3, 25, false), u"正在发送邮件 3/25"_s);
    EXPECT_EQ(progress_text(Progress::Done, 25, 25, true), u"发送完毕 25/25"_s);
}

} // namespace
} // namespace nexalia::mailing
