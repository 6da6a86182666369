// The printed sheets without widgets: where the data sheet puts each ticked
// item, the printed values, and the picture sheet's layouts.
#include "printing/person_print_sheet.h"

#include "platform/dates.h"

#include "tests/printing/person_fields.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nexalia;
using namespace nexalia::printing;
using namespace Qt::StringLiterals;
using namespace nexalia::printing::testing;

namespace {

// Sheets are built for the year 2012, from which ages are counted: born 1990 gives 22, born
// 2011-12-31 gives 1.
PersonPrintSheet sheet_of(const QStringList &labels, const Fields &fields = {}) {
    return build_data_sheet(person(fields), labels, 2012);
}

// The merge that starts at a cell, or a 1 × 1 rectangle there.
SheetRect block_at(const PersonPrintSheet &s, int row, int column) {
    const std::optional<SheetRect> m = s.merge_at(row, column);
    // A cell without a merge compares as its own 1 × 1 rectangle, so every expected position can
    // be written as a rectangle.
    return m ? *m : SheetRect{row, column, row, column};
}

// Row 0 and the photo are always present: 姓名 and its value in columns 0 and 1, the sex in column 3
// (2 prints 女), and the photo merged down column 4 over the six default rows.
TEST(DataSheet, NothingTickedKeepsTheFixedRowAndPhoto) {
    const PersonPrintSheet s = sheet_of({}, {{u"姓名"_s, u"张三"_s}, {u"性别"_s, 2}});
    EXPECT_EQ(s.title, u"Nexalia资料"_s);
    EXPECT_EQ(s.column_widths, (QList<int>{160, 600, 160, 400, 280}));
    // Six rows of 55 are the minimum even with nothing ticked, and the column widths sum to 1600.
    EXPECT_EQ(s.row_heights, QList<int>(6, 55));
    EXPECT_EQ(s.margin_left, 150);
    EXPECT_EQ(s.margin_right, 150);
    EXPECT_EQ(s.margin_top, 100);
    EXPECT_EQ(s.text(0, 0), u"姓名"_s);
    EXPECT_EQ(s.text(0, 1), u"张三"_s);
    EXPECT_EQ(s.text(0, 3), u"女"_s);
    EXPECT_EQ(block_at(s, 0, 4), (SheetRect{0, 4, 5, 4}));
    EXPECT_TRUE(s.picture_columns.contains(4));
    EXPECT_TRUE(s.format_at(0, 0).bold);
    EXPECT_EQ(s.format_at(0, 1).font_height, 30);
    EXPECT_EQ(s.format_at(1, 1).font_height, 0); // only the used rows are formatted
}

// Ticked items fill rows from row 1. A pair takes half a row, with its label in column 0 or 2 and
// its value beside it, and a long item takes a whole row with its value over columns 1 to 3. A
// memo starts a fresh row, and its value spans three rows. The photo stretches down to cover a
// block that starts by row 5; from row 6 on, values reach into column 4 instead.
TEST(DataSheet, PlacesItemsByKind) {
    struct Placed {
        int row, column;
        SheetRect value; // where the value goes
    };
    struct Case {
        const char *name;
        QStringList labels;
        QList<Placed> placed; // one per label, in order
        int rows;
        SheetRect photo;
    };
    const QStringList five_long = {u"居住地址"_s, u"工作地址"_s, u"通讯地址"_s, u"家庭住址"_s, u"地址"_s};
    const QStringList five_pairs = {u"英文名"_s, u"网名"_s, u"昵称"_s, u"QQ1"_s, u"QQ2"_s};
    const Case cases[] = {
        {"three pairs",
         {u"英文名"_s, u"网名"_s, u"昵称"_s},
         {{1, 0, {1, 1, 1, 1}}, {1, 2, {1, 3, 1, 3}}, {2, 0, {2, 1, 2, 1}}},
         6,
         {0, 4, 5, 4}},
        {"long then pair", {u"居住地址"_s, u"网名"_s}, {{1, 0, {1, 1, 1, 3}}, {2, 0, {2, 1, 2, 1}}}, 6, {0, 4, 5, 4}},
        {"地址 long, 邮编 pair", {u"地址"_s, u"邮编"_s}, {{1, 0, {1, 1, 1, 3}}, {2, 0, {2, 1, 2, 1}}}, 6, {0, 4, 5, 4}},
        {"memo after row 0", {u"常规备注"_s}, {{1, 0, {1, 1, 3, 3}}}, 6, {0, 4, 5, 4}},
        {"memo after row 3",
         five_pairs + QStringList{u"个人备注"_s},
         {{1, 0, {1, 1, 1, 1}},
          {1, 2, {1, 3, 1, 3}},
          {2, 0, {2, 1, 2, 1}},
          {2, 2, {2, 3, 2, 3}},
          {3, 0, {3, 1, 3, 1}},
          {4, 0, {4, 1, 6, 3}}},
         7,
         {0, 4, 6, 4}},
        {"memo after row 4",
         QStringList{u"居住地址"_s, u"工作地址"_s, u"通讯地址"_s, u"家庭住址"_s, u"职业备注"_s},
         {{1, 0, {1, 1, 1, 3}}, {2, 0, {2, 1, 2, 3}}, {3, 0, {3, 1, 3, 3}}, {4, 0, {4, 1, 4, 3}}, {5, 0, {5, 1, 7, 3}}},
         8,
         {0, 4, 7, 4}},
        {"memo after row 5",
         five_long + QStringList{u"常规备注"_s},
         {{1, 0, {1, 1, 1, 3}},
          {2, 0, {2, 1, 2, 3}},
          {3, 0, {3, 1, 3, 3}},
          {4, 0, {4, 1, 4, 3}},
          {5, 0, {5, 1, 5, 3}},
          {6, 0, {6, 1, 8, 4}}},
         9,
         {0, 4, 5, 4}},
        {"long on row 6",
         five_long + QStringList{u"工作内容"_s},
         {{1, 0, {1, 1, 1, 3}},
          {2, 0, {2, 1, 2, 3}},
          {3, 0, {3, 1, 3, 3}},
          {4, 0, {4, 1, 4, 3}},
          {5, 0, {5, 1, 5, 3}},
          {6, 0, {6, 1, 6, 4}}},
         7,
         {0, 4, 5, 4}},
        {"pairs on row 6",
         five_long + QStringList{u"网名"_s, u"昵称"_s},
         {{1, 0, {1, 1, 1, 3}},
          {2, 0, {2, 1, 2, 3}},
          {3, 0, {3, 1, 3, 3}},
          {4, 0, {4, 1, 4, 3}},
          {5, 0, {5, 1, 5, 3}},
          {6, 0, {6, 1, 6, 1}},
          {6, 2, {6, 3, 6, 4}}},
         7,
         {0, 4, 5, 4}},
    };
    for (const Case &c : cases) {
        Fields values;
        // 地址 and 邮编 read the 单位地址 and 单位邮编 fields, so their values are stored under those names;
        // each value is 值 followed by its label.
        for (const QString &l : c.labels)
            values.insert(l == u"地址" ? u"单位地址"_s : l == u"邮编" ? u"单位邮编"_s : l, u"值"_s + l);
        const PersonPrintSheet s = sheet_of(c.labels, values);
        ASSERT_EQ(c.placed.size(), c.labels.size()) << c.name;
        for (int i = 0; i < c.labels.size(); ++i) {
            const Placed &p = c.placed[i];
            EXPECT_EQ(s.text(p.row, p.column), c.labels[i]) << c.name << " " << i;
            EXPECT_EQ(s.text(p.value.row, p.value.column), u"值"_s + c.labels[i]) << c.name << " " << i;
            EXPECT_EQ(block_at(s, p.value.row, p.value.column), p.value) << c.name << " " << i;
        }
        EXPECT_EQ(s.rows(), c.rows) << c.name;
        EXPECT_EQ(block_at(s, 0, 4), c.photo) << c.name;
        // Wrap and font height reach the last used row and no further.
        const int last = c.placed.back().value.last_row;
        EXPECT_EQ(s.format_at(last, 3).font_height, 30) << c.name;
        EXPECT_TRUE(s.format_at(last, 0).bold) << c.name;
        // Checked only when a row exists below the last value; some cases end the sheet on that
        // row.
        if (last + 1 < s.rows()) {
            EXPECT_EQ(s.format_at(last + 1, 0).font_height, 0) << c.name;
        }
    }
}

// Codes print as words: 婚姻 3 prints nothing, and 职业类型 8 or 0 prints 未记录. A birthday shows its time
// only when it has one, and relabelled occupation labels read the field they stand in for, such as
// 届/系 reading 部门.
TEST(DataSheet, PrintableValues) {
    struct Case {
        const char16_t *label;
        Fields fields;
        const char16_t *printed;
    };
    const Fields born = {{u"出生日"_s, dates::from_ymd(1990, 2, 4)}};
    const Case cases[] = {
        {u"婚姻", {{u"婚姻"_s, 1}}, u"未婚"},
        {u"婚姻", {{u"婚姻"_s, 2}}, u"已婚"},
        {u"婚姻", {{u"婚姻"_s, 3}}, u""},
        {u"职业类型", {{u"职业类型"_s, 3}}, u"个体、自由职业"},
        {u"职业类型", {{u"职业类型"_s, 8}}, u"未记录"},
        {u"职业类型", {{u"职业类型"_s, 0}}, u"未记录"},
        {u"出生日", born, u"1990年2月4日"},
        {u"出生日", {{u"出生日"_s, dates::from_ymd_hms(1990, 2, 4, 8, 5, 0)}}, u"1990年2月4日8时5分0秒"},
        {u"年龄", born, u"22"},
        {u"年龄", {{u"出生日"_s, dates::from_ymd(2011, 12, 31)}}, u"1"},
        {u"生肖", born, u"蛇"},
        {u"星座", born, u"水瓶座"},
        {u"星级", {{u"星级"_s, 3}}, u"3"},
        {u"业务传真2", {{u"单位传真2"_s, u"f2"_s}}, u"f2"},
        {u"学校主页1", {{u"单位主页1"_s, u"h1"_s}}, u"h1"},
        {u"自定义", {{u"办公室"_s, u"o"_s}}, u"o"},
        {u"届/系", {{u"部门"_s, u"d"_s}}, u"d"},
        {u"专业简介", {{u"工作内容"_s, u"w"_s}}, u"w"},
        {u"地址", {{u"单位地址"_s, u"a"_s}}, u"a"},
        {u"邮编", {{u"单位邮编"_s, u"1"_s}}, u"1"},
        {u"职位", {{u"职位"_s, u"p"_s}}, u"p"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(printable_field_value(QString::fromUtf16(c.label), person(c.fields), 2012),
                  QString::fromUtf16(c.printed))
            << QString::fromUtf16(c.label).toStdString();
    // A value no date can hold is the empty date too.
    for (double empty : {dates::kEmptyDate, dates::no_date(), 1e20, -1e20, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN(), dates::from_ymd(10000, 1, 1)}) {
        // Each label derived from the birthday, not only 出生日, prints nothing for these values,
        // including infinity, NaN and the year 10000.
        for (const char16_t *l : {u"出生日", u"年龄", u"生肖", u"星座"})
            EXPECT_EQ(printable_field_value(QString::fromUtf16(l), person({{u"出生日"_s, empty}}), 2012), QString());
    }
    // Sex 0 leaves column 3 empty, while 1 prints 男.
    EXPECT_EQ(sheet_of({}, {{u"性别"_s, 0}}).text(0, 3), QString());
    EXPECT_EQ(sheet_of({}, {{u"性别"_s, 1}}).text(0, 3), u"男"_s);
}

TEST(DataSheet, SheetKinds) {
    // Only 1 and 2 select a sheet; 0 and 3 give none.
    EXPECT_EQ(print_sheet_kind(1), kDataSheet);
    EXPECT_EQ(print_sheet_kind(2), kPictureSheet);
    EXPECT_EQ(print_sheet_kind(0), kNoSheet);
    EXPECT_EQ(print_sheet_kind(3), kNoSheet);
}

// Up to three pictures stack in one column, and more use two; the row count is the picture count
// divided by the columns, rounded up. The height 1350 and width 950 are split evenly with integer
// division, so four rows are 337 high.
TEST(PictureSheet, LayoutsByCount) {
    struct Case {
        int rows, columns, height, width;
    };
    const Case cases[] = {{1, 1, 1350, 950}, {2, 1, 675, 950}, {3, 1, 450, 950}, {2, 2, 675, 475},
                          {3, 2, 450, 475},  {3, 2, 450, 475}, {4, 2, 337, 475}, {4, 2, 337, 475}};
    for (int n = 1; n <= 8; ++n) {
        const Case &c = cases[n - 1];
        QList<QByteArray> pictures;
        for (int k = 0; k < n; ++k)
            pictures << QByteArray::number(k);
        const std::optional<PersonPrintSheet> s = build_picture_sheet(pictures);
        ASSERT_TRUE(s) << n;
        EXPECT_EQ(s->row_heights, QList<int>(c.rows, c.height)) << n;
        EXPECT_EQ(s->column_widths, QList<int>(c.columns, c.width)) << n;
        EXPECT_TRUE(s->title.isEmpty());
        EXPECT_EQ(s->picture_columns.size(), c.columns) << n;
        // Row by row, left to right.
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(s->cells.value({k / c.columns, k % c.columns}).picture, QByteArray::number(k)) << n << " " << k;
        EXPECT_EQ(s->cells.size(), n) << n;
        // Only with five pictures does merge_at report a merge at row 2, column 1, the cell beside
        // the lone fifth picture.
        EXPECT_EQ(s->merge_at(2, 1).has_value(), n == 5) << n;
    }
    // A sheet holds one to eight pictures, so none and nine both give no sheet.
    EXPECT_FALSE(build_picture_sheet({}));
    EXPECT_FALSE(build_picture_sheet(QList<QByteArray>(9, "x")));
}

} // namespace
