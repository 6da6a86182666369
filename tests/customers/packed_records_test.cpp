/*
 * Checks the generic packer the customer lists are built on. parse_packed_records splits a text
 * into records at R, and each record into exactly n fields at F: short records are padded with
 * empty fields and fields past n are dropped. serialize_packed_records writes every record as n
 * fields, each followed by F, and then R. Well-formed texts must survive a parse followed by a
 * serialize unchanged. The separators are parameters, so the same code also serves the □ and ⊙
 * item lists.
 */
#include "customers/packed_records.h"

#include <gtest/gtest.h>

using namespace nexalia::customers;

namespace {

// The field separator; R below closes each record.
const QString F = QStringLiteral("■");
const QString R = QStringLiteral("◎");

QString u(const char *s) { return QString::fromUtf8(s); }

TEST(PackedRecords, ParseCases) {
    struct Case {
        const char *name;
        QString text;
        int n;
        QList<QStringList> records;
    };
    // A missing final separator still yields the last record. An empty piece between two R becomes
    // an all-empty record, and blanks inside fields are never trimmed.
    const Case cases[] = {
        {"empty text", "", 3, {}},
        {"one record", u("a■b■c■◎"), 3, {{"a", "b", "c"}}},
        {"two records", u("a■b■c■◎d■e■f■◎"), 3, {{"a", "b", "c"}, {"d", "e", "f"}}},
        {"all fields empty", u("■■■◎"), 3, {{"", "", ""}}},
        {"more fields than n keeps the first n", u("a■b■c■d■e■◎"), 3, {{"a", "b", "c"}}},
        {"text after the n-th field ignored", u("a■b■c■tail◎"), 3, {{"a", "b", "c"}}},
        {"missing final record separator", u("a■b■c■◎d■e■f■"), 3, {{"a", "b", "c"}, {"d", "e", "f"}}},
        {"missing final field separator", u("a■b■c"), 3, {{"a", "b", "c"}}},
        {"fewer fields padded", u("a■b■◎"), 3, {{"a", "b", ""}}},
        {"empty piece between separators padded", u("a■b■c■◎◎"), 3, {{"a", "b", "c"}, {"", "", ""}}},
        {"blanks kept", u(" a ■　■ ■◎"), 3, {{" a ", u("　"), " "}}},
        {"separators beside CJK text",
         u("张三■◎■■◎李四■◎"),
         3,
         {{u("张三"), "", ""}, {"", "", ""}, {u("李四"), "", ""}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parse_packed_records(c.text, c.n, F, R), c.records) << c.name;
}

TEST(PackedRecords, EveryRecordHasExactlyNFields) {
    // These texts are chosen to be short, empty, separator-only or long; every record must still
    // come out with exactly eight fields.
    for (const QString &text : {u("■◎"), u("a"), u("◎◎◎"), u("a■b■c■d■e■f■g■h■i■j■◎x")}) {
        for (const QStringList &record : parse_packed_records(text, 8, F, R))
            EXPECT_EQ(record.size(), 8) << text.toStdString();
    }
}

TEST(PackedRecords, SerializeCases) {
    EXPECT_EQ(serialize_packed_records({}, 8, F, R), QString(""));
    EXPECT_EQ(serialize_packed_records({QStringList(8, QString())}, 8, F, R), u("■■■■■■■■◎"));
    EXPECT_EQ(serialize_packed_records({{"a", "b"}, {"c", "d"}}, 2, F, R), u("a■b■◎c■d■◎"));
    // A short record is written as n fields, a long one as its first n.
    EXPECT_EQ(serialize_packed_records({{"a"}, {"b", "c", "d"}}, 2, F, R), u("a■■◎b■c■◎"));
}

TEST(PackedRecords, WellFormedTextsRoundTripExactly) {
    const QString texts[] = {
        u(""),
        u("■■■■■■■■◎"),
        u("001■毛巾■40×70■3.5■6■条■⊙/pics/毛巾.jpg■纯棉■◎002■香皂■■■■块■■■◎"),
        u("甲■乙■丙■丁■戊■己■庚■辛■◎ ■ ■ ■ ■ ■ ■ ■ ■◎"),
    };
    // Every field of these texts is followed by ■ and every record by ◎, so serialize rebuilds
    // them byte for byte.
    for (const QString &text : texts)
        EXPECT_EQ(serialize_packed_records(parse_packed_records(text, 8, F, R), 8, F, R), text) << text.toStdString();
}

TEST(PackedRecords, OtherSeparatorsAndFieldCounts) {
    const QString text = u("A1□毛巾□条□大□5□2□王五□⊙");
    // Seven fields with □ and ⊙, as the order items use.
    const QList<QStringList> records = parse_packed_records(text, 7, u("□"), u("⊙"));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0][6], u("王五"));
    EXPECT_EQ(serialize_packed_records(records, 7, u("□"), u("⊙")), text);
}

} // namespace
