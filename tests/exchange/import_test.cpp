// The import rules: header aliases of both variants, the cell rules, the row
// completion, the name-list header and last row, and the new group written
// in one transaction.
#include "exchange/import_rules.h"
#include "exchange/workbook.h"
#include "platform/clock.h"
#include "tests/support/library_builder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// Lets GoogleTest print QString values as quoted text in failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace nexalia::exchange {
namespace {

using V = ImportVariant;

// The record one row writes: header texts and cells, completed.
ImportRecord row_record(const QStringList &headers, const QStringList &cells, V variant) {
    // Does for one row what an import does: the header is built once, each cell is applied in
    // column order while both lists have entries, and extra or missing cells are ignored.
    // Completion runs after the last cell, so values drawn from several columns (full name,
    // birthday from age, addresses from their parts) can see all of them.
    const ImportHeader header = make_import_header(headers);
    ImportRowValues values;
    ImportRecord record;
    for (int j = 0; j < headers.size() && j < cells.size(); ++j)
        apply_import_cell(headers[j], cells[j], variant, header, values, record);
    complete_import_row(values, record);
    return record;
}

// Fixes today at 2012-01-26 15:00 so birthdays derived from an age are predictable.
class ImportRulesTest : public ::testing::Test {
protected:
    void SetUp() override { clock::set_fixed_now(dates::from_ymd_hms(2012, 1, 26, 15, 0, 0)); }
    void TearDown() override { clock::reset_clock(); }
};

// Header texts must match exactly: 名 alone marks a name header, while 姓 alone, 姓名 with a trailing
// blank and a quoted 姓名 do not. Any of three birthday titles, including the export's 公历生日, sets
// the birthday flag, but 年龄 does not.
TEST_F(ImportRulesTest, HeaderFlags) {
    EXPECT_TRUE(make_import_header({QStringLiteral("手机"), QStringLiteral("名")}).has_name_header);
    EXPECT_TRUE(make_import_header({QStringLiteral("姓名")}).has_name_header);
    EXPECT_FALSE(make_import_header({QStringLiteral("姓"), QStringLiteral("姓名 "), QStringLiteral("\"姓名\"")})
                     .has_name_header);
    EXPECT_TRUE(make_import_header({QStringLiteral("出生日")}).has_birthday_header);
    EXPECT_TRUE(make_import_header({QStringLiteral("生日")}).has_birthday_header);
    EXPECT_TRUE(make_import_header({QStringLiteral("公历生日")}).has_birthday_header); // the export's title
    EXPECT_FALSE(make_import_header({QStringLiteral("年龄"), QString()}).has_birthday_header);
}

// Each case says whether the header maps to the field in the Excel variant and in the CSV variant;
// a header with no alias in a variant writes nothing. The last two cases show matching is exact in
// case and blanks: Email maps, but email and "Email " do not.
TEST_F(ImportRulesTest, AliasesOfBothVariants) {
    struct Case {
        const char16_t *header;
        const char16_t *field;
        bool excel, csv;
    };
    const Case cases[] = {
        {u"昵称", u"昵称", true, true},
        {u"电子邮件地址", u"个人电邮1", true, true},
        {u"e_mail", u"个人电邮1", true, true},
        {u"电子信箱", u"个人电邮1", true, false},
        {u"e-mail", u"个人电邮1", true, false},
        {u"个人电邮", u"个人电邮1", true, false},
        {u"个人电邮1", u"个人电邮1", true, true}, // the export's titles: in both variants
        {u"电子邮箱", u"个人电邮1", false, true},
        {u"电子邮件2", u"个人电邮2", true, false},
        {u"个人电邮2", u"个人电邮2", true, true},
        {u"电子邮件地址2", u"个人电邮2", true, false},
        {u"手机1", u"移动电话1", true, true},
        {u"QQ", u"QQ1", true, true},
        {u"MSN", u"MSN", true, true},
        {u"个人主页", u"个人主页1", true, true},
        {u"个人主页1", u"个人主页1", true, true},
        {u"个人主页2", u"个人主页2", true, true},
        {u"移动电话2", u"移动电话2", true, true},
        {u"UC", u"UC", true, true},
        {u"称呼称谓", u"称呼称谓", true, true},
        {u"爱好", u"爱好", true, true},
        {u"住宅所在国家/地区", u"国家地区", true, true},
        {u"家庭邮编", u"家址邮编", true, true},
        {u"住址邮编", u"家址邮编", true, false},
        {u"住宅所在地的邮政编码", u"家址邮编", true, true},
        {u"住宅电话1", u"家庭电话", true, true},
        {u"家庭传真", u"家庭传真", true, true},
        {u"公司名称", u"单位名称", true, true},
        {u"职务", u"职位", true, true},
        {u"部门", u"部门", true, true},
        {u"公司邮编", u"单位邮编", true, false},
        {u"单位邮编", u"单位邮编", true, true},
        {u"单位主页2", u"单位主页2", true, true},
        {u"单位所在地的邮政编码", u"单位邮编", true, false},
        {u"公司所在地的邮政编码", u"单位邮编", false, true},
        {u"公司所在地邮政编码", u"单位邮编", true, true},
        {u"业务电话1", u"单位电话1", true, true},
        {u"办公电话2", u"单位电话2", true, true},
        {u"业务传真", u"单位传真1", true, true},
        {u"业务网页", u"单位主页1", true, true},
        {u"业务电邮", u"单位电邮1", true, true},
        {u"附注", u"常规备注", true, true},
        {u"Email ", u"个人电邮1", false, false},
        {u"email", u"个人电邮1", false, false},
    };
    for (const Case &c : cases)
        for (V v : {V::Excel, V::Csv}) {
            const ImportRecord r = row_record({QStringLiteral("姓名"), QString::fromUtf16(c.header)},
                                              {QStringLiteral("王"), QStringLiteral("值")}, v);
            const bool expected = v == V::Excel ? c.excel : c.csv;
            // A field absent from the record gives an invalid QVariant, whose toString() is empty,
            // so "not written" and "written empty" compare alike here.
            EXPECT_EQ(r.value(QString::fromUtf16(c.field)).toString(), expected ? QStringLiteral("值") : QString())
                << QString::fromUtf16(c.header).toStdString() << (v == V::Excel ? " Excel" : " CSV");
        }
}

// Every case is run in both variants and must give the same value in each.
TEST_F(ImportRulesTest, CellRulesAndCompletion) {
    struct Case {
        QStringList headers, cells;
        const char16_t *field;
        QVariant expected;
        const char *what;
    };
    const auto s = [](const char16_t *t) { return QString::fromUtf16(t); };
    const auto date = [](int y, int m, int d) { return QVariant(dates::from_ymd(y, m, d)); };
    const auto at = [](int y, int mo, int d, int h, int mi, int sec) {
        return QVariant(dates::from_ymd_hms(y, mo, d, h, mi, sec));
    };
    // 姓 and 名 join surname first, whatever their column order, and a later empty 姓 does not
    // overwrite an earlier one. A full-name cell wins, with ASCII and full-width blanks removed.
    // Gender cells must match exactly: 男 sets 性别 1 and image 0, 女性 sets 2 and selected image 3,
    // and "男 " with a blank matches nothing. An age counts back from today: 30 gives 1982-01-26
    // and 2000 stops at year 100. A birthday column, even an empty one, stops the age from being
    // used. Marriage and occupation accept only texts the export writes.
    const Case cases[] = {
        {{s(u"名"), s(u"姓")}, {s(u"小明"), s(u"王")}, u"姓名", s(u"王小明"), "名 left of 姓"},
        {{s(u"姓"), s(u"名")}, {s(u"王"), s(u"小明")}, u"姓名", s(u"王小明"), "姓 left of 名 keeps the surname"},
        {{s(u"姓"), s(u"名"), s(u"姓")},
         {s(u"王"), s(u"小明"), s(u"")},
         u"项目名称",
         s(u"王小明"),
         "right-most non-empty 姓"},
        {{s(u"姓名"), s(u"名")}, {s(u" 王　小 明 "), s(u"小明")}, u"姓名", s(u"王小明"), "full name wins, blanks out"},
        {{s(u"姓名"), s(u"手机")}, {s(u""), s(u"1")}, u"姓名", s(u""), "empty name"},
        {{s(u"姓名"), s(u"手机")}, {s(u""), s(u"1")}, u"项目名称", s(u""), "empty label"},
        {{s(u"性别")}, {s(u"男")}, u"性别", 1, "男"},
        {{s(u"性别")}, {s(u"男")}, u"图片索引", 0, "男 image"},
        {{s(u"性别")}, {s(u"女性")}, u"性别", 2, "女性"},
        {{s(u"性别")}, {s(u"女性")}, u"选中图片索引", 3, "女性 selected image"},
        {{s(u"性别")}, {s(u"男 ")}, u"性别", 0, "男 and a blank"},
        {{s(u"性别")}, {s(u"M")}, u"选中图片索引", 1, "M"},
        {{s(u"性别")}, {s(u"")}, u"性别", 0, "empty gender cell"},
        {{s(u"姓名")}, {s(u"王")}, u"图片索引", 0, "no gender column"},
        {{s(u"年龄")}, {s(u"30")}, u"出生日", date(1982, 1, 26), "age 30 in 2012-01-26"},
        {{s(u"年龄")}, {s(u"３０岁")}, u"出生日", date(1982, 1, 26), "full-width age with 岁"},
        {{s(u"年龄")}, {s(u"0")}, u"出生日", date(2012, 1, 26), "age 0: today"},
        {{s(u"年龄")}, {s(u"2000")}, u"出生日", date(100, 1, 26), "the year-100 floor"},
        {{s(u"年龄")}, {s(u"不详")}, u"出生日", QVariant(), "no leading number: no birthday"},
        {{s(u"年龄")}, {s(u"  ")}, u"出生日", QVariant(), "blanks: no birthday"},
        {{s(u"年龄"), s(u"出生日")}, {s(u"30"), s(u"")}, u"出生日", QVariant(), "a birthday column stops the age"},
        {{s(u"生日")}, {s(u"1980-5-6")}, u"出生日", date(1980, 5, 6), "birthday"},
        {{s(u"生日")}, {s(u"1980年5月6日")}, u"出生日", date(1980, 5, 6), "the date text read back"},
        {{s(u"生日")}, {s(u"不详")}, u"出生日", QVariant(), "no date"},
        {{s(u"生日")}, {s(u"1980-2-30")}, u"出生日", QVariant(), "30 February"},
        {{s(u"生日")}, {s(u"1899-12-30")}, u"出生日", QVariant(), "the empty date"},
        // The export's own texts read back as the values it wrote them from.
        {{s(u"公历生日")}, {s(u"1985年3月7日10时30分")}, u"出生日", at(1985, 3, 7, 10, 30, 0), "date and time"},
        {{s(u"公历生日")}, {s(u"1990年1月2日8时0分15秒")}, u"出生日", at(1990, 1, 2, 8, 0, 15), "seconds"},
        {{s(u"公历生日")}, {s(u"2000年2月29日14时")}, u"出生日", at(2000, 2, 29, 14, 0, 0), "hours"},
        {{s(u"公历生日")}, {s(u"未知")}, u"出生日", QVariant(), "未知: the empty date stays"},
        {{s(u"年龄"), s(u"公历生日")},
         {s(u"27"), s(u"未知")},
         u"出生日",
         QVariant(),
         "the export's birthday stops the age"},
        {{s(u"性别")}, {s(u"未知")}, u"性别", 0, "gender 未知"},
        {{s(u"婚姻")}, {s(u"未婚")}, u"婚姻", 1, "未婚"},
        {{s(u"婚姻")}, {s(u"已婚")}, u"婚姻", 2, "已婚"},
        {{s(u"婚姻")}, {s(u"离异")}, u"婚姻", QVariant(), "a marriage the export never writes"},
        {{s(u"职业类型")}, {s(u"未知")}, u"职业类型", 0, "occupation 未知"},
        {{s(u"职业类型")}, {s(u"企业事业单位人员")}, u"职业类型", 2, "an occupation type"},
        {{s(u"职业类型")}, {s(u"学生")}, u"职业类型", 7, "the last occupation type"},
        {{s(u"职业类型")}, {s(u"教师")}, u"职业类型", QVariant(), "an occupation the export never writes"},
        {{s(u"家庭邮编")}, {s(u"100080")}, u"家址邮编", s(u"100080"), "the export's title of 家址邮编"},
        {{s(u"电子邮件"), s(u"Email")}, {s(u"a@x"), s(u"b@x")}, u"个人电邮1", s(u"b@x"), "right-most wins"},
        {{s(u"电子邮件"), s(u"Email")}, {s(u"a@x"), s(u"")}, u"个人电邮1", s(u"a@x"), "an empty cell writes nothing"},
        {{s(u"手机")}, {s(u" ")}, u"移动电话1", s(u" "), "blanks count as a value"},
        {{s(u"住宅所在街道"), s(u"住宅所在城市"), s(u"住宅所在省/自治区")},
         {s(u"中山路1号"), s(u"广州"), s(u"广东")},
         u"家庭住址",
         s(u"广东广州中山路1号"),
         "home address from its parts"},
        {{s(u"住宅所在街道"), s(u"家庭住址")},
         {s(u"中山路1号"), s(u"某地")},
         u"家庭住址",
         s(u"某地"),
         "home address given"},
        {{s(u"公司所在城市"), s(u"公司所在国家/地区")},
         {s(u"北京"), s(u"中国")},
         u"单位地址",
         s(u"中国北京"),
         "work address"},
        {{s(u"公司地址"), s(u"公司所在城市")}, {s(u"某处"), s(u"北京")}, u"单位地址", s(u"某处"), "work address given"},
        {{s(u"姓名")}, {s(u"王")}, u"家庭住址", s(u""), "addresses written empty"},
    };
    for (const Case &c : cases)
        for (V v : {V::Excel, V::Csv}) {
            const ImportRecord r = row_record(c.headers, c.cells, v);
            const QVariant got = r.value(QString::fromUtf16(c.field));
            // Expected values of type double are compared within floating-point tolerance rather
            // than exactly.
            if (c.expected.typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(got.toDouble(), c.expected.toDouble()) << c.what;
            else
                EXPECT_EQ(got, c.expected) << c.what;
        }
    // 29 February of a leap year, an age that lands in a common year.
    clock::set_fixed_now(dates::from_ymd(2012, 2, 29));
    // Age 1 on 2012-02-29 lands in 2011, which has no 29 February, so the birthday becomes 28
    // February.
    EXPECT_DOUBLE_EQ(
        row_record({QStringLiteral("年龄")}, {QStringLiteral("1")}, V::Csv).value(QStringLiteral("出生日")).toDouble(),
        dates::from_ymd(2011, 2, 28));
}

// Builds sheet cells from (row, column, text) triples. Rows and columns count from 1, with row 1
// as the header.
SheetCells sheet(const QList<std::tuple<int, int, const char16_t *>> &cells) {
    SheetCells s;
    for (const auto &[r, c, t] : cells)
        s.set(r, c, QString::fromUtf16(t));
    return s;
}

// Header texts lose ASCII and full-width blanks. An empty cell inside the header stays as an empty
// entry. A run of five empty cells ends the header: column 3 after one gap belongs to it, column 7
// after five gaps does not.
TEST_F(ImportRulesTest, NameListHeaderAndLastRow) {
    EXPECT_EQ(name_list_header(sheet({{1, 1, u"姓 名"}, {1, 3, u"手　机"}})),
              QStringList({QStringLiteral("姓名"), QString(), QStringLiteral("手机")}));
    EXPECT_EQ(name_list_header(sheet({{1, 1, u"姓名"}, {1, 7, u"手机"}})), QStringList({QStringLiteral("姓名")}));
    QList<std::tuple<int, int, const char16_t *>> wide;
    for (int c = 1; c <= 30; ++c)
        wide.append({1, c, u"列"});
    EXPECT_EQ(name_list_header(sheet(wide)).size(), 30);
    // Past Z the same rule: AB after an empty AA belongs to the header, AH after five empty cells does not.
    QList<std::tuple<int, int, const char16_t *>> past_z = wide.mid(0, 26);
    // Columns 27 and 29 to 33 are empty. AB at column 28 follows a single gap, so it is kept. AH
    // at column 34 follows five gaps, so it is left out.
    past_z << std::tuple{1, 28, u"AB"} << std::tuple{1, 34, u"AH"} << std::tuple{3, 28, u"右"};
    const QStringList header = name_list_header(sheet(past_z));
    ASSERT_EQ(header.size(), 28);
    EXPECT_EQ(header[26], QString());
    EXPECT_EQ(header[27], QStringLiteral("AB"));
    // Rows are read only within the header's 28 columns; the cell in column 28 makes row 3 the
    // last row.
    EXPECT_EQ(name_list_last_row(sheet(past_z), 28), 3);
    // name_list_rows starts at row 2, so index 1 is row 3 and index 27 is column 28.
    EXPECT_EQ(name_list_rows(sheet(past_z), 28, 3)[1][27], QStringLiteral("右"));
    EXPECT_TRUE(name_list_header(SheetCells()).isEmpty());

    struct Case {
        SheetCells cells;
        int n, last;
        const char *what;
    };
    // The last row is found by scanning down from row 2. A run of five empty rows ends the list:
    // row 7 after the four empty rows 3 to 6 counts, but row 8 after five empty rows does not.
    // Rows 2 to 6 being empty leaves the header as the last row. Cells right of the header's n
    // columns and cells of blanks only count as empty.
    const Case cases[] = {
        {sheet({{1, 1, u"姓名"}, {2, 1, u"甲"}, {7, 1, u"乙"}}), 1, 7, "rows 3 to 6 empty"},
        {sheet({{1, 1, u"姓名"}, {2, 1, u"甲"}, {8, 1, u"乙"}}), 1, 2, "five empty rows end the list"},
        {sheet({{1, 1, u"姓名"}, {7, 1, u"乙"}}), 1, 1, "data in row 7 only"},
        {sheet({{1, 1, u"姓名"}, {2, 2, u"右"}}), 1, 1, "content right of the header"},
        {sheet({{1, 1, u"姓名"}, {2, 1, u"  "}}), 1, 1, "blanks only"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(name_list_last_row(c.cells, c.n), c.last) << c.what;
    // Rows 2 to 4 come back, each padded to two cells. Row 3 is kept although it is empty, and
    // cell text is not trimmed.
    const QList<QStringList> rows = name_list_rows(sheet({{1, 1, u"姓名"}, {2, 1, u" 甲 "}, {4, 2, u"x"}}), 2, 4);
    EXPECT_EQ(rows,
              QList<QStringList>(
                  {{QStringLiteral(" 甲 "), QString()}, {QString(), QString()}, {QString(), QStringLiteral("x")}}));
}

// The library holds the root 我 at position 0 and 40 persons at positions 1 to 40. Their numbers
// are 3 to 120 in steps of three, so new numbers start after the largest, at 121.
class ImportRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QList<nexalia::testing::OrderedNode> nodes = {{u"我", -1, 1}};
        for (int i = 1; i <= 40; ++i)
            nodes.append({u"某人", 0, i * 3}); // numbers up to 120
        ASSERT_TRUE(nexalia::testing::make_library(engine, dir.filePath(QStringLiteral("t.edb")),
                                                   nexalia::testing::in_file_order(nodes)));
    }
    void TearDown() override {
        // Clears the row hook so a failing hook cannot reach later tests.
        set_import_row_hook({});
        engine.close_all();
    }
    // Lists every record in record order as name/index/parent/number/image/expanded,
    // space-separated, so a whole library can be compared before and after an import.
    QString records() {
        QStringList out;
        db::Database *db = engine.database(QStringLiteral("人际库"));
        for (int i = 1; i <= db->record_count(); ++i) {
            db->go_to(i);
            out << QStringLiteral("%1/%2/%3/%4/%5/%6")
                       .arg(db->read_text(QStringLiteral("项目名称")))
                       .arg(db->read_int(QStringLiteral("项目索引")))
                       .arg(db->read_int(QStringLiteral("父项索引")))
                       .arg(db->read_int(QStringLiteral("项目编号")))
                       .arg(db->read_int(QStringLiteral("图片索引")))
                       .arg(db->read_bool(QStringLiteral("展开项目")));
        }
        return out.join(u' ');
    }
    QTemporaryDir dir;
    db::Engine engine;
};

// The group goes at position 41 with parent -1, number 121 and image 4, and it is expanded. The
// rows become 42 to 44 under it, numbered 122 to 124. The empty middle row still becomes an item,
// with an empty name and image 0. 甲 (女) gets image 2 and 丙 (男) image 0. 丙's fourth cell has no
// header and is dropped.
TEST_F(ImportRowsTest, ThreeRowsBecomeAGroupAfterEveryNodeWithConsecutiveNumbers) {
    const QString before = records();
    const ImportHeader header =
        make_import_header({QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("手机")});
    const QList<QStringList> rows = {
        {QStringLiteral("甲"), QStringLiteral("女")},
        {},
        {QStringLiteral("丙"), QStringLiteral("男"), QStringLiteral("139"), QStringLiteral("多余")}};
    // The return value is the new group's position.
    EXPECT_EQ(import_person_rows(engine, QStringLiteral("新导入通讯簿"), header, rows, V::Csv), 41);
    EXPECT_EQ(records(),
              before + QStringLiteral(" 新导入通讯簿/41/-1/121/4/1 甲/42/41/122/2/0 /43/41/123/0/0 丙/44/41/124/0/0"));
    ASSERT_TRUE(people::go_to_position(engine, 44));
    EXPECT_EQ(engine.read(QStringLiteral("移动电话1")).toString(), QStringLiteral("139"));
    EXPECT_EQ(engine.read(QStringLiteral("性别")).toInt(), 1);
}

// Twenty 名 characters make 40 GB18030 bytes. Both fields hold 30 bytes, so 15 whole characters are
// stored.
TEST_F(ImportRowsTest, AValueLongerThanItsFieldIsStoredUpToTheFieldsLength) {
    const QString forty = QString(20, QChar(u'名')); // 40 GB18030 bytes; 姓名 and 项目名称 hold 30
    EXPECT_EQ(import_person_rows(engine, QStringLiteral("新导入通讯簿"), make_import_header({QStringLiteral("姓名")}),
                                 {{forty}}, V::Csv),
              41);
    ASSERT_TRUE(people::go_to_position(engine, 42));
    EXPECT_EQ(engine.read(QStringLiteral("姓名")).toString(), QString(15, QChar(u'名')));
    EXPECT_EQ(engine.read(QStringLiteral("项目名称")).toString(), QString(15, QChar(u'名')));
}

// The hook makes the write of row k fail. For k from 1 to 3, including after two rows were
// written, the import returns -1 and the library is unchanged. A failed commit leaves it unchanged
// too. The last import then succeeds at position 41, so the failed attempts left nothing behind
// that would move the new group.
TEST_F(ImportRowsTest, AFailedWriteLeavesTheLibraryAsItWas) {
    const QString before = records();
    const ImportHeader header = make_import_header({QStringLiteral("姓名")});
    const QList<QStringList> rows = {{QStringLiteral("甲")}, {QStringLiteral("乙")}, {QStringLiteral("丙")}};
    for (int k = 1; k <= 3; ++k) {
        set_import_row_hook([k](int row) { return row != k; });
        EXPECT_EQ(import_person_rows(engine, QStringLiteral("新导入Excel名单"), header, rows, V::Excel), -1) << k;
        EXPECT_EQ(records(), before) << k;
    }
    set_import_row_hook({});
    engine.fail_next_commit(QStringLiteral("人际库"));
    EXPECT_EQ(import_person_rows(engine, QStringLiteral("新导入Excel名单"), header, rows, V::Excel), -1);
    EXPECT_EQ(records(), before);
    EXPECT_EQ(import_person_rows(engine, QStringLiteral("新导入Excel名单"), header, rows, V::Excel), 41);
}

} // namespace
} // namespace nexalia::exchange
