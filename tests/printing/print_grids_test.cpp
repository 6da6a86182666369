// The field and picture selection grids without widgets: the items listed
// for a person, their labels, the column widths and the ticks.
#include "printing/print_field_grid.h"
#include "printing/print_picture_grid.h"

#include "platform/dates.h"
#include "tests/support/library_builder.h"

#include <QTemporaryDir>

#include "tests/printing/person_fields.h"

#include <gtest/gtest.h>

using namespace nexalia;
using namespace nexalia::printing;
using namespace Qt::StringLiterals;
using namespace nexalia::printing::testing;

namespace {

// Item labels in grid order, so a whole listing or a slice of it can be compared with one
// expectation.
QStringList labels(const PrintFieldGrid &g) {
    QStringList out;
    for (const PrintFieldItem &i : g.items)
        out << i.label;
    return out;
}

// A label that is not listed yields "(missing)", which no expected text equals, so an absent item
// fails rather than passing as empty.
QString text_of(const PrintFieldGrid &g, const QString &label) {
    for (const PrintFieldItem &i : g.items) {
        if (i.label == label)
            return i.data_text;
    }
    return u"(missing)"_s;
}

TEST(PrintFieldGrid, EmptyPersonListsEveryItemWithoutData) {
    const PrintFieldGrid g = build_print_field_grid(record_reader(nullptr), FieldListing::All);
    // Items go two to a row, item i (from 0) on row i / 2 + 1 and on the right when i is odd: 61
    // items give 31 rows, and item 60 is row 31's left cell, whose right one is empty.
    ASSERT_EQ(g.items.size(), 61);
    EXPECT_EQ(g.rows(), 31);
    EXPECT_EQ(g.item_at(31, false)->label, u"职业备注"_s);
    EXPECT_EQ(g.item_at(31, true), nullptr);
    EXPECT_EQ(g.item_at(1, true)->label, u"性别"_s);
    EXPECT_EQ(g.item_at(2, false)->label, u"照片"_s);
    EXPECT_EQ(g.item_at(2, true)->label, u"星级"_s);
    // Even with no record, items 1 to 3 are the fixed defaults and items 4 and 5 count as having
    // data; all others read as without data.
    for (int i = 0; i < 61; ++i) {
        const PrintFieldItem &item = g.items[i];
        const QString expected = i < 3 ? u"默认项目"_s : i < 5 ? u"有数据"_s : u"没数据"_s;
        EXPECT_EQ(item.data_text, expected) << i + 1 << " " << item.label.toStdString();
    }
    // Items 43 to 60 are the occupation block in this order; 职业备注 is item 61.
    const QStringList occupation = labels(g).mid(42, 18);
    EXPECT_EQ(occupation,
              (QStringList{u"单位名称"_s, u"地址"_s, u"邮编"_s, u"职业"_s, u"职位"_s, u"部门"_s, u"办公室"_s, u"领导"_s,
                           u"同事"_s, u"工作内容"_s, u"单位电话1"_s, u"单位电话2"_s, u"单位传真1"_s, u"单位传真2"_s,
                           u"单位电邮1"_s, u"单位电邮2"_s, u"单位主页1"_s, u"单位主页2"_s}));
}

// Beyond the three fixed items, 星级 and 婚姻, WithData lists only fields with data, two per row: five
// items give 3 rows, and a birthday adds four, making 9 items in 5 rows. 单位地址 and 单位邮编 appear as
// 地址 and 邮编, after 个人备注.
TEST(PrintFieldGrid, ListingWithData) {
    struct Case {
        const char *name;
        Fields fields;
        QStringList expected; // labels from item 4 on
        int rows;
    };
    const QStringList birthday = {u"出生日"_s, u"年龄"_s, u"生肖"_s, u"星座"_s};
    const Case cases[] = {
        {"empty person", {}, {u"星级"_s, u"婚姻"_s}, 3},
        {"birthday follows 婚姻",
         {{u"出生日"_s, dates::from_ymd(1990, 2, 4)}},
         QStringList{u"星级"_s, u"婚姻"_s} + birthday,
         5},
        {"0100-01-01 is no birthday", {{u"出生日"_s, dates::no_date()}}, {u"星级"_s, u"婚姻"_s}, 3},
        {"before 0100 is no birthday", {{u"出生日"_s, dates::no_date() - 400}}, {u"星级"_s, u"婚姻"_s}, 3},
        {"blanks are data", {{u"昵称"_s, u"  "_s}}, {u"星级"_s, u"婚姻"_s, u"昵称"_s}, 3},
        {"occupation type 0 is no data, 8 is", {{u"职业类型"_s, 8}}, {u"星级"_s, u"婚姻"_s, u"职业类型"_s}, 3},
        {"work address and post code",
         {{u"单位地址"_s, u"x"_s}, {u"单位邮编"_s, u"1"_s}, {u"个人备注"_s, u"m"_s}},
         {u"星级"_s, u"婚姻"_s, u"个人备注"_s, u"地址"_s, u"邮编"_s},
         4},
    };
    for (const Case &c : cases) {
        const PrintFieldGrid g = build_print_field_grid(person(c.fields), FieldListing::WithData);
        // mid(3) skips the fixed items, and the loop checks that every item listed after them
        // reads as having data.
        EXPECT_EQ(labels(g).mid(3), c.expected) << c.name;
        EXPECT_EQ(g.rows(), c.rows) << c.name;
        for (int i = 3; i < g.items.size(); ++i)
            EXPECT_EQ(g.items[i].data_text, u"有数据"_s) << c.name;
    }
}

// Under All, only the empty date reads as without data; no_date() counts as data there, yet
// WithData does not list it, while dates from 100-01-02 on are listed.
TEST(PrintFieldGrid, BirthdayTestsOfTheTwoListings) {
    struct Case {
        dates::DateTime date;
        const char16_t *all;
        bool listed_with_data;
    };
    const Case cases[] = {
        {dates::kEmptyDate, u"没数据", false},          {dates::no_date(), u"有数据", false},
        {dates::from_ymd(100, 1, 2), u"有数据", true},  {dates::from_ymd(1899, 12, 30) + 0.5, u"有数据", true},
        {dates::from_ymd(2000, 5, 6), u"有数据", true},
    };
    for (const Case &c : cases) {
        const Fields f = {{u"出生日"_s, c.date}};
        const PrintFieldGrid all = build_print_field_grid(person(f), FieldListing::All);
        for (const QString &l : {u"出生日"_s, u"年龄"_s, u"生肖"_s, u"星座"_s})
            EXPECT_EQ(text_of(all, l), QString::fromUtf16(c.all)) << c.date;
        const PrintFieldGrid data = build_print_field_grid(person(f), FieldListing::WithData);
        EXPECT_EQ(labels(data).contains(u"星座"_s), c.listed_with_data) << c.date;
    }
}

// With every occupation field filled, types 4 and 7 relabel the rows and type 9 keeps the default
// labels. Both listings hold the expected labels, and in All, indices 42 and 55 carry the first
// and last of them.
TEST(PrintFieldGrid, OccupationLabelsFollowTheType) {
    struct Case {
        int type;
        QStringList rows; // 单位名称 职业 部门 办公室 领导 同事 工作内容, 单位传真2's label
    };
    const Case cases[] = {
        {4,
         {u"生产单位"_s, u"职业"_s, u"生产项目"_s, u"主要产品"_s, u"负责人"_s, u"主要人员"_s, u"工作内容"_s,
          u"业务传真2"_s}},
        {7,
         {u"学校名称"_s, u"专业"_s, u"届/系"_s, u"班级"_s, u"领导/老师"_s, u"同学"_s, u"专业简介"_s, u"学校传真2"_s}},
        {9, {u"单位名称"_s, u"职业"_s, u"部门"_s, u"办公室"_s, u"领导"_s, u"同事"_s, u"工作内容"_s, u"单位传真2"_s}},
    };
    for (const Case &c : cases) {
        Fields f = {{u"职业类型"_s, c.type}};
        for (const QString &field :
             {u"单位名称"_s, u"职业"_s, u"部门"_s, u"办公室"_s, u"领导"_s, u"同事"_s, u"工作内容"_s, u"单位传真2"_s})
            f.insert(field, u"v"_s);
        for (FieldListing listing : {FieldListing::All, FieldListing::WithData}) {
            const QStringList l = labels(build_print_field_grid(person(f), listing));
            for (const QString &expected : c.rows)
                EXPECT_TRUE(l.contains(expected)) << c.type << " " << expected.toStdString();
        }
        const QStringList all = labels(build_print_field_grid(person(f), FieldListing::All));
        EXPECT_EQ(all[42], c.rows[0]) << c.type;
        EXPECT_EQ(all[55], c.rows[7]) << c.type;
    }
}

// Columns keep the proportions 4:2:2:1:4:2:2, with a unit of 38 at width 666 and 2 at width 35;
// the sums, 646 and 34, stay below the given width.
TEST(PrintFieldGrid, ColumnWidths) {
    const std::array<int, 7> at666 = {152, 76, 76, 38, 152, 76, 76};
    EXPECT_EQ(print_field_column_widths(666), at666);
    const std::array<int, 7> at35 = {8, 4, 4, 2, 8, 4, 4};
    EXPECT_EQ(print_field_column_widths(35), at35);
}

// Ticks hold one entry per cell, two per row, left then right, so row r's left cell is entry 2(r −
// 1). Five items in 3 rows give 6 entries. Cells of the three fixed items are locked, and rows
// past the last are not editable.
TEST(PrintFieldGrid, TicksLocksAndSavedCopies) {
    const PrintFieldGrid empty = build_print_field_grid(record_reader(nullptr), FieldListing::WithData);
    ASSERT_EQ(empty.rows(), 3);
    // Fresh: the three fixed items ticked; their ticks locked, the empty right block of row 3 not.
    EXPECT_EQ(empty.initial_ticks(false, {}), (QList<bool>{true, true, true, false, false, false}));
    EXPECT_FALSE(empty.tick_editable(1, false));
    EXPECT_FALSE(empty.tick_editable(1, true));
    EXPECT_FALSE(empty.tick_editable(2, false));
    EXPECT_TRUE(empty.tick_editable(2, true));
    EXPECT_TRUE(empty.tick_editable(3, true));
    EXPECT_FALSE(empty.tick_editable(4, false));

    // 勾选全部 leaves the empty right block alone; 清空选择 keeps the fixed items.
    QList<bool> ticks = empty.initial_ticks(false, {});
    // check_all ticks each cell that holds an item, here entries 0 to 4, and leaves the empty
    // sixth cell as it was.
    empty.check_all(ticks);
    EXPECT_EQ(ticks, (QList<bool>{true, true, true, true, true, false}));
    ticks[5] = true;
    // clear_all returns to the fresh state, unticking even the empty cell ticked by hand.
    empty.clear_all(ticks);
    EXPECT_EQ(ticks, (QList<bool>{true, true, true, false, false, false}));

    // Saved ticks go back by position: the same grid after a resize, another
    // person's grid (entries past its rows are dropped), a larger one.
    const QList<bool> saved = {true, true, true, false, true, true};
    EXPECT_EQ(empty.initial_ticks(true, saved), (QList<bool>{true, true, true, false, true, true}));
    // The None listing's items fill two rows, so four tick entries, and saved entries past the
    // fourth are dropped.
    const PrintFieldGrid two_rows = [] {
        PrintFieldGrid g;
        g.items = build_print_field_grid(record_reader(nullptr), FieldListing::None).items;
        return g;
    }();
    EXPECT_EQ(two_rows.rows(), 2);
    EXPECT_EQ(two_rows.initial_ticks(true, saved), (QList<bool>{true, true, true, false}));
    // 61 items in 31 rows make 62 entries: the first six come from the saved list and the rest
    // start unticked.
    const PrintFieldGrid all = build_print_field_grid(record_reader(nullptr), FieldListing::All);
    const QList<bool> applied = all.initial_ticks(true, saved);
    EXPECT_EQ(applied.size(), 62);
    EXPECT_EQ(applied.mid(0, 7), (QList<bool>{true, true, true, false, true, true, false}));
}

// Of the three records, the condition for 5 finds 乙, whose 昵称 is written just below, so its
// WithData grid has six items with 昵称 at row 3's right; no record matches 4.
TEST(PrintFieldGrid, PersonConditionFindsTheNumberAndAMissingOneReadsEmpty) {
    QTemporaryDir dir;
    db::Engine engine;
    ASSERT_TRUE(nexalia::testing::make_library(engine, dir.path() + u"/l.edb"_s,
                                               {{u"我", 0, -1, 1}, {u"甲", 1, 0, 3}, {u"乙", 2, 0, 5}}));
    ASSERT_TRUE(engine.go_to(3));
    ASSERT_TRUE(engine.write(u"昵称"_s, u"小乙"_s));
    engine.go_first();
    ASSERT_TRUE(engine.find(print_grid_person_condition(5)));
    // find moves to the matching record without narrowing the table, so the count stays 3.
    EXPECT_EQ(engine.record_count(), 3);
    EXPECT_EQ(engine.read(u"项目名称"_s).toString(), u"乙"_s);
    const PrintFieldGrid found = build_print_field_grid(record_reader(engine.current()), FieldListing::WithData);
    ASSERT_EQ(found.rows(), 3);
    EXPECT_EQ(found.item_at(3, true)->label, u"昵称"_s);
    engine.go_first();
    EXPECT_FALSE(engine.find(print_grid_person_condition(4)));
    // Nobody found: the items of an empty record.
    EXPECT_EQ(build_print_field_grid(record_reader(nullptr), FieldListing::WithData).rows(), 3);
}

// One picture needs 140 (widths 100 and 40), and each further one adds a 25 gap plus 140: 305 fits
// two, and 700 fits four because five would need 800. Any width below 140 fits none.
TEST(PrintPictureGrid, PicturesPerRowAndColumns) {
    struct Case {
        int width, per_row;
    };
    for (const Case c :
         {Case{700, 4}, Case{140, 1}, Case{139, 0}, Case{130, 0}, Case{0, 0}, Case{-5, 0}, Case{304, 1}, Case{305, 2}})
        EXPECT_EQ(print_pictures_per_row(c.width), c.per_row) << c.width;
    // P pictures give 3P − 1 columns, since the last picture has no gap after it.
    EXPECT_EQ(print_picture_column_widths(4), (QList<int>{100, 40, 25, 100, 40, 25, 100, 40, 25, 100, 40}));
    EXPECT_EQ(print_picture_column_widths(1), (QList<int>{100, 40}));
    EXPECT_TRUE(print_picture_column_widths(0).isEmpty());
}

TEST(PrintPictureGrid, PlacesPicturesRowByRow) {
    // Rows are the picture count divided by P, rounded up; a zero for either count gives no rows.
    EXPECT_EQ(print_picture_rows(5, 4), 2);
    EXPECT_EQ(print_picture_rows(4, 4), 1);
    EXPECT_EQ(print_picture_rows(0, 4), 0);
    EXPECT_EQ(print_picture_rows(5, 0), 0);
    // Picture k (from 1) sits on row (k − 1) / P + 1 at column 3 × ((k − 1) mod P): at P = 4 the
    // fifth starts row 2 and the fourth is at column 9.
    const PictureCell fifth = print_picture_cell(5, 4);
    EXPECT_EQ(fifth.row, 2);
    EXPECT_EQ(fifth.column, 0);
    const PictureCell fourth = print_picture_cell(4, 4);
    EXPECT_EQ(fourth.row, 1);
    EXPECT_EQ(fourth.column, 9);
    // The last row's three cells past the fifth picture exist and start unticked.
    EXPECT_EQ(print_picture_ticks(5, 4, false, {}), QList<bool>(8, false));
}

// Saved entries are read in picture order rather than by cell, so they survive a change of P. With
// loading off, every entry starts unticked, and a saved list shorter than the pictures leaves the
// rest unticked.
TEST(PrintPictureGrid, SavedTicksFollowThePicturesAcrossWidths) {
    // Saved at P = 4 for five pictures: entries in picture order.
    const QList<bool> saved = {false, true, false, false, true, true, false, false};
    // At P = 2 the same pictures are ticked; entries past the pictures are not read.
    EXPECT_EQ(print_picture_ticks(5, 2, true, saved), (QList<bool>{false, true, false, false, true, false}));
    EXPECT_EQ(print_picture_ticks(3, 2, true, saved), (QList<bool>{false, true, false, false}));
    EXPECT_EQ(print_picture_ticks(5, 2, false, saved), QList<bool>(6, false));
    EXPECT_EQ(print_picture_ticks(2, 4, true, {true}), (QList<bool>{true, false, false, false}));
}

// Entries are separated by ◆, a leading ◎ is replaced by the given root and backslashes become
// slashes, while a ◎ elsewhere in a name is kept.
TEST(PrintPictureGrid, PathsOfTheStoredList) {
    struct Case {
        QString stored;
        QStringList paths;
    };
    const Case cases[] = {
        {u""_s, {}},
        {u"/a/b.jpg"_s, {u"/a/b.jpg"_s}},
        {u"◎\\pics\\a.jpg◆◎/b◎.png"_s, {u"/mnt/pics/a.jpg"_s, u"/mnt/b◎.png"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(print_picture_paths(c.stored, u"/mnt"_s), c.paths) << c.stored.toStdString();
}

} // namespace
