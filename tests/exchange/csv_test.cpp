// The CSV bytes the export writes and the lines and cells the import reads.
#include "exchange/csv.h"
#include "platform/text.h"

#include <gtest/gtest.h>

// GoogleTest prints a failed comparison's values through a PrintTo overload for their type;
// without this one, QString values would show as raw object bytes instead of quoted text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
// Cells are joined with '|' so their boundaries stay visible in a failure message: {"a", "b"}
// prints as [a|b] and {"a|b"} as [a|b] only if the test data itself holds a bar.
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(u'|').toStdString() << ']'; }

namespace nexalia::exchange {
namespace {

// Builds GB18030 bytes from a readable UTF-16 literal, so expected output and import input need
// not be written as escaped byte strings.
QByteArray gb(const char16_t *s) { return text::to_gb18030(QString::fromUtf16(s)); }

// Checks person_list_csv byte for byte against the encoded text each table should produce.
TEST(CsvExport, BytesForByte) {
    const QStringList titles = {QStringLiteral("姓名"), QStringLiteral("移动电话1")};
    const QList<QStringList> two = {{QStringLiteral("张三"), QStringLiteral("13800138000")},
                                    {QStringLiteral("李四"), QString()}};
    struct Case {
        ExportTable table;
        QByteArray expected;
        const char *what;
    };
    // The cases fix the writer's rules. Lines are joined by CR LF with none after the last line. A
    // table without titles gives 0 bytes even when it has rows, and one without rows gives the
    // title line alone. A cell holding a comma, a quote or CR LF is wrapped in quotes with inner
    // quotes doubled: 他说"好" becomes "他说""好""". Blanks and leading zeros are written as they are.
    // An empty cell leaves nothing after its comma.
    const Case cases[] = {
        {{titles, two}, gb(u"姓名,移动电话1\r\n张三,13800138000\r\n李四,"), "two persons, no line end at the end"},
        {{{}, two}, QByteArray(), "no field: 0 bytes"},
        {{titles, {}}, gb(u"姓名,移动电话1"), "empty selection: the title line"},
        {{{QStringLiteral("姓名")}, {{QStringLiteral("王")}}}, gb(u"姓名\r\n王"), "one person, one field"},
        {{{QStringLiteral("地址")}, {{QStringLiteral("海淀区,中关村")}}}, gb(u"地址\r\n\"海淀区,中关村\""), "a comma"},
        {{{QStringLiteral("备注")}, {{QStringLiteral("他说\"好\"")}}}, gb(u"备注\r\n\"他说\"\"好\"\"\""), "quotes"},
        {{{QStringLiteral("备注")}, {{QStringLiteral("一\r\n二")}}}, gb(u"备注\r\n\"一\r\n二\""), "CR LF"},
        {{{QStringLiteral("备注")}, {{QStringLiteral(" 0138 ")}}}, gb(u"备注\r\n 0138 "), "blanks and zeros kept"},
    };
    // The what text is streamed into each failure so the failing case can be told apart inside the
    // loop.
    for (const Case &c : cases)
        EXPECT_EQ(person_list_csv(c.table), c.expected) << c.what;
    // GB18030 without a byte-order mark.
    EXPECT_EQ(person_list_csv({{QStringLiteral("姓名")}, {}}), QByteArray("\xD0\xD5\xC3\xFB"));
}

// Checks how read_address_book splits bytes into lines and cells and which encodings it reads.
TEST(CsvImport, LinesAndCells) {
    using L = QList<QStringList>;
    const QString a = QStringLiteral("姓名"), b = QStringLiteral("手机");
    struct Case {
        QByteArray bytes;
        L expected;
        const char *what;
    };
    // A final CR LF ends the last line without adding one, but a second one adds an empty line. A
    // comma at the end adds no cell, while an empty cell between commas stays. LF alone ends a
    // line and a lone CR stays in the cell. A quote opens quoting only at a cell's start and only
    // if it is closed, and text after the closing quote is appended to the cell. The "cut" cases
    // show input ending at a NUL or a 1A byte.
    const Case cases[] = {
        {gb(u"姓名,手机\r\n张三,138"), L{{a, b}, {QStringLiteral("张三"), QStringLiteral("138")}}, "plain"},
        {gb(u"姓名,手机\r\n张三,138\r\n"), L{{a, b}, {QStringLiteral("张三"), QStringLiteral("138")}},
         "a final CR LF adds no line"},
        {gb(u"姓名\r\n张三\r\n\r\n"), L{{a}, {QStringLiteral("张三")}, {}}, "two final CR LF: one empty line"},
        {gb(u"姓名\r\n张三\r\n\r\n李四"), L{{a}, {QStringLiteral("张三")}, {}, {QStringLiteral("李四")}},
         "an empty line between entries"},
        {gb(u"姓名,手机,\r\n王,"), L{{a, b}, {QStringLiteral("王")}}, "no cell after a final comma"},
        {gb(u"姓名,,手机"), L{{a, QString(), b}}, "an empty cell inside"},
        {gb(u"姓名\n张三\n"), L{{a}, {QStringLiteral("张三")}}, "LF alone ends a line"},
        {gb(u"姓名\r张三"), L{{QStringLiteral("姓名\r张三")}}, "a lone CR is ordinary"},
        {gb(u"\"姓名\",\"手机\""), L{{a, b}}, "quoted header cells"},
        {gb(u"地址\r\n\"海淀区,中关村\",x"),
         L{{QStringLiteral("地址")}, {QStringLiteral("海淀区,中关村"), QStringLiteral("x")}},
         "a quoted comma stays in its cell"},
        {gb(u"备注\r\n\"一\r\n二\""), L{{QStringLiteral("备注")}, {QStringLiteral("一\r\n二")}}, "a quoted CR LF"},
        {gb(u"\"他说\"\"好\"\"\""), L{{QStringLiteral("他说\"好\"")}}, "doubled quotes"},
        {gb(u"\"ab\"cd,e"), L{{QStringLiteral("abcd"), QStringLiteral("e")}}, "text after the closing quote"},
        {gb(u"\"ab,cd"), L{{QStringLiteral("\"ab"), QStringLiteral("cd")}}, "a quote never closed is ordinary"},
        {gb(u"a\"b\",c"), L{{QStringLiteral("a\"b\""), QStringLiteral("c")}}, "a quote inside a cell is literal"},
        {gb(u"姓名 "), L{{QStringLiteral("姓名 ")}}, "blanks are kept"},
        {QByteArray(), L{}, "an empty file"},
        {QByteArray("\xD0\xD5\xC3\xFB\r\n\xD5\xC5\0\xC8\xFD", 10), L{{a}, {QStringLiteral("张")}}, "cut at NUL"},
        {QByteArray("\xD0\xD5\xC3\xFB\x1A\r\nx"), L{{a}}, "cut at 1A"},
        {QByteArray("\xEF\xBB\xBF") + QStringLiteral("姓名\n王").toUtf8(), L{{a}, {QStringLiteral("王")}},
         "UTF-8 with BOM"},
        {QStringLiteral("姓名,手机\n张三,138\n").toUtf8(), L{{a, b}, {QStringLiteral("张三"), QStringLiteral("138")}},
         "UTF-8 with LF"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(read_address_book(c.bytes), c.expected) << c.what;
    // UTF-16 ends at its first NUL: no 姓名 header is left.
    QByteArray utf16("\xFF\xFE", 2);
    // Writes the text as UTF-16LE by hand after its mark, low byte first. The high byte of CR is
    // zero, so the reader's text ends right after the two name characters, and these are not
    // decoded as 姓名.
    for (QChar ch : QStringLiteral("姓名\r\n王"))
        utf16 += char(ch.unicode() & 0xFF), utf16 += char(ch.unicode() >> 8);
    const QList<QStringList> lines = read_address_book(utf16);
    // ASSERT stops the test before lines[0] would be read from an empty list.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_FALSE(lines[0].contains(QStringLiteral("姓名")));
}

// Checks address_book_encoding_readable, which reports whether the bytes can be read as an address
// book.
TEST(CsvImport, Utf16IsToldApartFromTextsThatEndAtANul) {
    // Writes each UTF-16 code unit in the chosen byte order, with no mark.
    const auto utf16 = [](const QString &text, bool little_endian) {
        QByteArray out;
        for (QChar ch : text) {
            const char low = char(ch.unicode() & 0xFF), high = char(ch.unicode() >> 8);
            out += little_endian ? low : high;
            out += little_endian ? high : low;
        }
        return out;
    };
    // Every UTF-16 or UTF-32 input, with or without a mark, is unreadable. Empty input, GB18030
    // and UTF-8 with or without a mark are readable. The last case shows that a NUL byte alone
    // does not make a text unreadable: a GB18030 text with a NUL after its first line is still
    // accepted.
    const struct {
        QByteArray bytes;
        bool readable;
        const char *what;
    } cases[] = {
        {QByteArray("\xFF\xFE") + utf16(QStringLiteral("姓名,手机\r\n王,1"), true), false, "UTF-16LE with its mark"},
        {QByteArray("\xFE\xFF") + utf16(QStringLiteral("姓名"), false), false, "UTF-16BE with its mark, one line"},
        {QByteArray("\xFF\xFE\0\0", 4) + QByteArray("\xD3\x59\0\0", 4), false, "UTF-32LE"},
        {utf16(QStringLiteral("姓名\n王"), true), false, "UTF-16LE without a mark: the NUL after the line feed"},
        {utf16(QStringLiteral("姓名\r\n王"), false), false, "UTF-16BE without a mark"},
        {utf16(QStringLiteral("姓名,手机"), true), false, "UTF-16 of one line"},
        {QByteArray(), true, "an empty file"},
        {gb(u"姓名,手机\r\n王,1"), true, "GB18030"},
        {QStringLiteral("姓名,手机\n王,1").toUtf8(), true, "UTF-8"},
        {QByteArray("\xEF\xBB\xBF") + QStringLiteral("姓名").toUtf8(), true, "UTF-8 with its mark"},
        {QByteArray("\xD0\xD5\xC3\xFB\r\n\xD5\xC5\0\xC8\xFD", 10), true, "a NUL after the first line ends the text"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(address_book_encoding_readable(c.bytes), c.readable) << c.what;
}

// Round trip: values that need quoting, blanks or nothing at all must come back unchanged after
// export and import.
TEST(CsvImport, ExportedValuesComeBack) {
    // Each value tests one writer rule: a comma, doubled quotes, CR LF, a quote at the start,
    // leading and trailing blanks with a zero, and an empty cell.
    const QStringList values = {QStringLiteral("海淀区,中关村"), QStringLiteral("他说\"好\""),
                                QStringLiteral("一\r\n二"),      QStringLiteral("\"开头"),
                                QStringLiteral(" 0138 "),        QString()};
    // The six values are exported as three rows of two cells under a two-title header.
    const QList<QStringList> lines =
        read_address_book(person_list_csv({{QStringLiteral("备注"), QStringLiteral("尾")},
                                           {{values[0], values[1]}, {values[2], values[3]}, {values[4], values[5]}}}));
    // The title line plus the three rows: the CR LF inside a quoted value must not split a row.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], QStringList({values[0], values[1]}));
    EXPECT_EQ(lines[2], QStringList({values[2], values[3]}));
    EXPECT_EQ(lines[3], QStringList({values[4]})); // the empty last cell is the empty piece after a final comma
}

} // namespace
} // namespace nexalia::exchange
