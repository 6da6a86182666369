/*
 * Pins down the text helpers with table-driven tests that loop over cases and stream the failing
 * input. They cover GB18030 byte counts, conversion both ways, and byte-limited cuts that never
 * split a character. They also cover full-width to half-width folding, blank removal, splitting
 * that keeps empty pieces, leading-number parsing, %.13g printing, half-away-from-zero rounding,
 * tolerant comparison and taking a file name from a path.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nexalia::text;

namespace {

// "𠀀" U+20000 (CJK Extension B) is a surrogate pair in UTF-16 and four bytes in GB18030.
const QString kExtB = QString::fromUtf8("𠀀");

// ASCII counts one byte, common CJK two and the Extension B character four, so "张" + 𠀀 + "1" is 2
// + 4 + 1 = 7.
TEST(Gb18030, LengthCountsBytesPerCharacter) {
    struct Case {
        QString text;
        int bytes;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {QString::fromUtf8("中文"), 4},
        {QString::fromUtf8("a中b"), 4},
        {kExtB, 4},
        {QString::fromUtf8("张") + kExtB + "1", 7},
        {QString::fromUtf8("■◎□⊙"), 8},
        {QString::fromUtf8("１２３"), 6}, // full-width digits are double-byte
    };
    for (const Case &c : cases)
        EXPECT_EQ(gb_length(c.text), c.bytes) << c.text.toStdString();
}

TEST(Gb18030, RoundTripsThroughBytes) {
    const QString s = QString::fromUtf8("Nexalia 人际库 ■◎ ") + kExtB;
    const QByteArray bytes = to_gb18030(s);
    EXPECT_EQ(bytes.left(8), QByteArray("Nexalia "));
    EXPECT_EQ(to_gb18030(QString::fromUtf8("■◎□⊙")), QByteArray("\xA1\xF6\xA1\xF2\xA1\xF5\xA1\xD1"));
    EXPECT_EQ(from_gb18030(bytes), s);
}

TEST(Gb18030, DecodingInvalidBytesDoesNotFail) {
    const QString s = from_gb18030(QByteArray("ab\x81\xFF\xFE", 5));
    EXPECT_TRUE(s.startsWith("ab"));
}

TEST(Gb18030, LeftNeverSplitsACharacter) {
    const QString s = QString::fromUtf8("a中") + kExtB + "b"; // bytes: 1, 2, 4, 1
    struct Case {
        int max;
        QString expected;
    };
    // A character is kept only if its whole byte count fits. With max 6, 𠀀 would bring the total
    // to 1 + 2 + 4 = 7, so only "a中" (3 bytes) is returned.
    const Case cases[] = {
        {-1, ""},
        {0, ""},
        {1, "a"},
        {2, "a"},
        {3, QString::fromUtf8("a中")},
        {4, QString::fromUtf8("a中")},
        {6, QString::fromUtf8("a中")},
        {7, QString::fromUtf8("a中") + kExtB},
        {8, s},
        {100, s},
    };
    for (const Case &c : cases) {
        const QString left = gb_left(s, c.max);
        EXPECT_EQ(left, c.expected) << "max " << c.max;
        // A negative budget is checked as zero, since the result is then empty.
        EXPECT_LE(gb_length(left), std::max(c.max, 0));
    }
}

// ｟ sits just past ～ in the full-width block, so it checks the upper edge of the converted range.
TEST(HalfWidth, ConvertsFullWidthFormsAndIdeographicSpace) {
    EXPECT_EQ(to_half_width(QString::fromUtf8("！０９ＡＺａｚ～")), QString("!09AZaz~"));
    EXPECT_EQ(to_half_width(QString::fromUtf8("１　２")), QString("1 2"));
    // Neighbours of the range and other CJK text stay as they are.
    EXPECT_EQ(to_half_width(QString::fromUtf8("｟中文。")), QString::fromUtf8("｟中文。"));
}

TEST(Blanks, RemoveAndTrimTrailing) {
    // Ordinary and ideographic spaces are removed, but a tab is not a blank here.
    EXPECT_EQ(remove_blanks(QString::fromUtf8(" 0 1　2\t")), QString("012\t"));
    EXPECT_EQ(remove_blanks(""), QString(""));
    EXPECT_EQ(trim_trailing_blanks(QString::fromUtf8(" 张 三 　 ")), QString::fromUtf8(" 张 三"));
    EXPECT_EQ(trim_trailing_blanks(QString::fromUtf8("　 ")), QString(""));
    EXPECT_EQ(trim_trailing_blanks("x\t"), QString("x\t"));
}

// An empty piece between or before separators is kept, but one trailing empty piece is dropped.
// For example, ",," gives "", "", and "" gives no pieces at all.
TEST(SplitKeepEmpty, Cases) {
    struct Case {
        QString text;
        QString sep;
        QStringList pieces;
    };
    const Case cases[] = {
        {"", ",", {}},
        {"a", ",", {"a"}},
        {"a,b", ",", {"a", "b"}},
        {"a,b,", ",", {"a", "b"}},
        {"a,,b", ",", {"a", "", "b"}},
        {",a", ",", {"", "a"}},
        {",", ",", {""}},
        {",,", ",", {"", ""}},
        {"a,,", ",", {"a", ""}},
        {QString::fromUtf8("甲◎乙◎◎丙◎"),
         QString::fromUtf8("◎"),
         {QString::fromUtf8("甲"), QString::fromUtf8("乙"), "", QString::fromUtf8("丙")}},
        {QString::fromUtf8("a::b"), "::", {"a", "b"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(split_keep_empty(c.text, c.sep), c.pieces) << c.text.toStdString();
}

TEST(SplitKeepEmpty, NeverMatchesInsideASurrogatePair) {
    // A separator made of the low half of a pair must not cut the pair.
    const QString pair = kExtB;
    // The low UTF-16 unit of 𠀀 on its own; a plain code-unit search would find it inside the pair.
    const QString low_half(pair.at(1));
    EXPECT_EQ(split_keep_empty(QString("a") + pair + "b", low_half), QStringList{QString("a") + pair + "b"});
}

// Leading ASCII or ideographic blanks are skipped, and full-width digits count. The sign, fraction
// and exponent are read only as far as they form a number: "3e+" stops before the e. Text that
// does not start as a decimal gives 0.
TEST(TextToNumber, LeadingDecimalNumber) {
    struct Case {
        QString text;
        double value;
    };
    const Case cases[] = {
        {QString::fromUtf8("１２３abc"), 123},
        {"abc", 0},
        {"", 0},
        {"-1.5e2x", -150},
        {"+7", 7},
        {"  42 ", 42},
        {QString::fromUtf8("　８.５元"), 8.5},
        {".5", 0.5},
        {"5.", 5},
        {"3e", 3},
        {"3e+", 3},
        {"2E-1", 0.2},
        {"-", 0},
        {"-.x", 0},
        {"1,5", 1},
        {"0x10", 0},
        {"inf", 0},
        {"12 34", 12},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(text_to_number(c.text), c.value) << c.text.toStdString();
    // Overflow yields infinity and underflow yields zero rather than an error.
    EXPECT_TRUE(std::isinf(text_to_number("1e999")));
    EXPECT_EQ(text_to_number("1e-999"), 0.0);
}

// With 13 significant digits, 1234567890123 prints whole but a 14-digit value switches to an
// exponent. Exponents below -4 also switch, as 0.00001 shows.
TEST(NumberText, PrintsLikePercentPoint13G) {
    struct Case {
        double value;
        const char *text;
    };
    const Case cases[] = {
        {0, "0"},
        {1, "1"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.3333333333333"},
        {1234567890123.0, "1234567890123"},
        {12345678901234.0, "1.234567890123e+13"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {100, "100"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(number_text(c.value), QString(c.text)) << c.text;
}

// 2.675 and 1.005 are stored just below their decimal text, yet they must round up. A negative
// decimals count rounds to tens: 125 becomes 130.
TEST(Rounding, HalvesAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    const Case cases[] = {
        {2.5, 0, 3},        {-2.5, 0, -3},    {3.5, 0, 4},        {2.4999, 0, 2},   {0.5, 0, 1},
        {-0.5, 0, -1},      {2.675, 2, 2.68}, {-2.675, 2, -2.68}, {1.005, 2, 1.01}, {0.285, 2, 0.29},
        {1.2345, 3, 1.235}, {8.325, 2, 8.33}, {1.23, 5, 1.23},    {125, -1, 130},   {1e20, 2, 1e20},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(round_half_away(c.value, c.decimals), c.expected) << c.value << " @" << c.decimals;
}

TEST(Rounding, MatchesDecimalRoundingOfTypedValues) {
    // Every value typed with three decimals rounds to two as on paper.
    for (int thousandths = -200000; thousandths <= 200000; ++thousandths) {
        // The expectation is built in integers, so it is exact. For example, 2675 thousandths
        // gives (2675 + 5) / 10 = 268, which is 2.68; negatives mirror that.
        const int magnitude = (std::abs(thousandths) + 5) / 10;
        const double expected = (thousandths < 0 ? -magnitude : magnitude) / 100.0;
        // ASSERT stops at the first mismatch instead of reporting thousands.
        ASSERT_EQ(round_half_away(thousandths / 1000.0, 2), expected) << thousandths;
    }
}

TEST(NearlyEqual, UsesTolerance) {
    EXPECT_TRUE(nearly_equal(0.1 + 0.2, 0.3));
    EXPECT_TRUE(nearly_equal(1.0, 1.0 + 5e-8));
    EXPECT_FALSE(nearly_equal(1.0, 1.0 + 2e-7));
}

// Both backslash and slash end a folder, and a trailing slash leaves an empty name.
TEST(FileNameOfPath, AfterLastSlash) {
    EXPECT_EQ(file_name_of_path(QString::fromUtf8("C:\\资料\\照片.jpg")), QString::fromUtf8("照片.jpg"));
    EXPECT_EQ(file_name_of_path("/home/u/a.txt"), QString("a.txt"));
    EXPECT_EQ(file_name_of_path("a.txt"), QString("a.txt"));
    EXPECT_EQ(file_name_of_path("dir/"), QString(""));
}

} // namespace
