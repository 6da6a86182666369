// The export page through the main window: the menu command, the field list,
// the five selection commands of tree view 2 and the two exports.
#include "exchange_fixture.h"

#include "exchange/csv.h"
#include "exchange/ui/export_page.h"
#include "exchange/workbook.h"
#include "platform/text.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>

namespace nexalia::app::testing {
namespace {

// 我(1) ┬ 张三(2) ┬ 张小(3)
//       │         └ 组A ─ 李四(5)
//       ├ 朋友 ┬ 王五(7)
//       │      ├ 同学 ┬ 赵六(9)
//       │      │      └ 张三(2)
//       │      └ 孙七(10)
//       └ 空组
// 新导入通讯簿 ─ 周八(13)
const QList<Node> kTree = {
    {u"我", -1, 1},
    {u"张三", 0, 2},
    {u"张小", 1, 3},
    {u"组A", 1, 4, 4},
    {u"李四", 3, 5},
    {u"朋友", 0, 6, 4},
    {u"王五", 5, 7},
    {u"同学", 5, 8, 4},
    {u"赵六", 7, 9, 2},
    {u"张三", 7, 2},
    {u"孙七", 5, 10},
    {u"空组", 0, 11, 4},
    {u"新导入通讯簿", -1, 12, 4},
    {u"周八", 12, 13},
};

// open_tree starts the app, opens a library built from kTree, writes each node's label as its 姓名,
// sets four fields of position 1 (张三), and only then opens the export page through the menu.
class ExportPageTest : public ExchangeFixture {
protected:
    void open_tree() {
        start();
        open(build(kTree));
        // The persons' names and a few fields, written as the record pages would.
        for (int n = 0; n < kTree.size(); ++n) {
            // Positions follow kTree's order from 0, so node n's label goes to the record at
            // position n.
            ASSERT_TRUE(people::go_to_position(db::engine(), n));
            db::engine().write(QStringLiteral("姓名"), QString::fromUtf16(kTree[n].label));
        }
        set(1, QStringLiteral("移动电话1"), QStringLiteral("0138"));
        set(1, QStringLiteral("性别"), 1);
        set(1, QStringLiteral("出生日"), dates::from_ymd(1985, 3, 7));
        set(1, QStringLiteral("家庭住址"), QStringLiteral("海淀区,中关村 \"北\"\r\n二号"));
        menu_item(QStringLiteral("导出EXCEL 、CSV文件"));
    }
    // Goes to position n and writes one field, failing the test if either step fails.
    void set(int n, const QString &field, const QVariant &value) {
        ASSERT_TRUE(people::go_to_position(db::engine(), n));
        ASSERT_TRUE(db::engine().write(field, value));
    }
    QPushButton *button(const QString &name) { return control<QPushButton>(*window, name); }
};

// Opening the page shows tree view 2 alone, the unticked field list, the prompt label, and the two
// buttons with CSV to the left of EXCEL.
TEST_F(ExportPageTest, TheMenuShowsThePageWithTreeTwoAndTheFieldsUnticked) {
    open_tree();
    EXPECT_EQ(window->tabs()->currentIndex(), int(kExportPage));
    EXPECT_TRUE(window->tabs()->isTabVisible(kExportPage));
    EXPECT_TRUE(window->tree2()->isVisible());
    EXPECT_FALSE(window->tree1()->isVisible());
    // The two top-level items are 我 and 新导入通讯簿.
    EXPECT_EQ(window->tree2()->topLevelItemCount(), 2);
    QListWidget *list = field_list();
    // The list holds the 54 export fields in their order, each unticked and carrying its number
    // under Qt::UserRole.
    ASSERT_EQ(list->count(), 54);
    for (int i = 0; i < 54; ++i) {
        EXPECT_EQ(list->item(i)->text(), QString::fromUtf16(exchange::export_fields()[i].title));
        EXPECT_EQ(list->item(i)->data(Qt::UserRole).toInt(), exchange::export_fields()[i].number);
        EXPECT_EQ(list->item(i)->checkState(), Qt::Unchecked);
    }
    EXPECT_EQ(control<QLabel>(*window, u"透明标签14"_s)->text(),
              u"请先右击树形框某项，选定导出人员范围，再勾选您要导出的项目："_s);
    EXPECT_EQ(button(u"导出CSV按钮"_s)->text(), u"导出CSV文件"_s);
    EXPECT_EQ(button(u"导出EXCEL按钮"_s)->text(), u"导出EXCEL"_s);
    EXPECT_LT(button(u"导出CSV按钮"_s)->x(), button(u"导出EXCEL按钮"_s)->x());
    // One background per page, named apart.
    EXPECT_EQ(window->findChildren<QLabel *>(u"底色标签6"_s).size(), 1);
    EXPECT_EQ(window->findChildren<QLabel *>(u"底色标签7"_s).size(), 1);
}

TEST_F(ExportPageTest, EachCommandBuildsItsListAndAnotherLibraryEmptiesIt) {
    open_tree();
    struct Case {
        int n;
        const char16_t *caption;
        QList<int> expected;
    };
    // The expected lists hold record numbers, not positions, in tree order; for example, position
    // 5 with all branches gives 王五 7, 赵六 9, 张三 2 and 孙七 10. 组A, 朋友, 同学 and 空组 never appear, and
    // from position 0, 张三 (number 2) is listed once although it sits at positions 1 and 9.
    const Case cases[] = {
        {1, u"仅选择此人", {2}},
        {1, u"选择此人及子项人员", {2, 3}},
        {1, u"选择此人及所有分枝人员", {2, 3, 5}},
        {2, u"选择此人及子项人员", {3}},
        {2, u"选择此人及所有分枝人员", {3}},
        {5, u"选择其子项人员", {7, 10}},
        {5, u"选择其所有分枝人员", {7, 9, 2, 10}},
        {11, u"选择其子项人员", {}},
        {11, u"选择其所有分枝人员", {}},
        {0, u"选择此人及所有分枝人员", {1, 2, 3, 5, 7, 9, 10}},
        {0, u"选择此人及所有分枝人员", {1, 2, 3, 5, 7, 9, 10}}, // twice: the same list
        {12, u"选择其所有分枝人员", {13}},
    };
    for (const Case &c : cases) {
        command(c.n, QString::fromUtf16(c.caption));
        EXPECT_EQ(window->export_page()->export_selection(), c.expected)
            << c.n << " " << QString::fromUtf16(c.caption).toStdString();
    }
    // Leaving the page keeps the list; opening a library, even the same one, empties it.
    window->tabs()->setCurrentIndex(kGeneralPage);
    // The list built by the last command, from position 12, is still there.
    EXPECT_EQ(window->export_page()->export_selection(), QList<int>({13}));
    open(build(kTree, QStringLiteral("other.edb")));
    EXPECT_TRUE(window->export_page()->export_selection().isEmpty());
}

// Exports positions 1 and 2 with six ticked fields to a name without an extension; the CSV gets
// .CSV appended and the workbook gets .xlsx.
TEST_F(ExportPageTest, CsvAndExcelExportsWriteTheSameTexts) {
    open_tree();
    tick({QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("年龄"), QStringLiteral("公历生日"),
          QStringLiteral("家庭住址"), QStringLiteral("移动电话1")});
    command(1, QStringLiteral("选择此人及子项人员"));
    chosen = path(QStringLiteral("名单"));
    button(u"导出CSV按钮"_s)->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, ui::FileDialogKind::Save);
    EXPECT_EQ(requests[0].title, u"导出CSV通讯薄"_s);
    EXPECT_EQ(requests[0].filter, u"通讯薄(*.csv)|*.csv"_s);
    EXPECT_EQ(requests[0].directory, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QByteArray csv = bytes_of(path(QStringLiteral("名单.CSV")));
    // The text is GB18030 with the columns in list order. 性别 1 shows as 男, and 年龄 27 follows from
    // the fixture's fixed clock and the birth date. The unset values of 张小 read 未知 or stay empty,
    // and the address is quoted with its quotes doubled and its CR LF kept.
    EXPECT_EQ(csv, text::to_gb18030(u"姓名,性别,年龄,公历生日,家庭住址,移动电话1\r\n"
                                    u"张三,男,27,1985年3月7日,\"海淀区,中关村 \"\"北\"\"\r\n二号\",0138\r\n"
                                    u"张小,未知,未知,未知,,"_s));

    chosen = path(QStringLiteral("名单"));
    button(u"导出EXCEL按钮"_s)->click();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].title, u"导出EXCEL"_s);
    EXPECT_EQ(requests[1].filter, u"EXCEL(*.xlsx)|*.xlsx"_s);
    // The workbook must hold the same texts as the CSV once it is parsed back; a line shorter than
    // six fields is compared as empty cells.
    const exchange::SheetCells cells = exchange::read_name_list_workbook(path(QStringLiteral("名单.xlsx")));
    const QList<QStringList> lines = exchange::read_address_book(csv);
    ASSERT_EQ(lines.size(), 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(cells.cell(r + 1, c + 1), c < lines[r].size() ? lines[r][c] : QString()) << r << "," << c;
    EXPECT_TRUE(messages.empty());

    // A name with the extension is taken as it is; a cancelled dialog writes nothing.
    chosen = path(QStringLiteral("b.csv"));
    button(u"导出CSV按钮"_s)->click();
    EXPECT_EQ(bytes_of(path(QStringLiteral("b.csv"))), csv);
    chosen.clear();
    button(u"导出CSV按钮"_s)->click();
    // Only 名单.CSV and b.csv are counted; the cancelled dialog added no file.
    EXPECT_EQ(QDir(program_dir).entryList({QStringLiteral("*.csv"), QStringLiteral("*.CSV")}, QDir::Files).size(), 2);
}

// With renames refused, both exports fail and the earlier files keep their bytes; a missing
// directory fails as well, and each of the three failures shows one 提示 information message.
TEST_F(ExportPageTest, AFailingExportKeepsTheEarlierFileAndSaysSo) {
    open_tree();
    tick({QStringLiteral("姓名")});
    command(0, QStringLiteral("仅选择此人"));
    const QString earlier = path(QStringLiteral("名单.CSV"));
    write_file(earlier, "earlier");
    exchange::set_rename_hook([](const QString &, const QString &) { return false; });
    chosen = earlier;
    button(u"导出CSV按钮"_s)->click();
    chosen = path(QStringLiteral("名单.xlsx"));
    write_file(chosen, "earlier");
    button(u"导出EXCEL按钮"_s)->click();
    // The refusing hook is cleared before the third export, so that export fails on the missing
    // directory alone.
    exchange::set_rename_hook({});
    EXPECT_EQ(bytes_of(earlier), QByteArray("earlier"));
    EXPECT_EQ(bytes_of(chosen), QByteArray("earlier"));
    chosen = path(QStringLiteral("无此目录/名单.xlsx"));
    button(u"导出EXCEL按钮"_s)->click();
    ASSERT_EQ(messages.size(), 3u);
    for (const Message &m : messages) {
        EXPECT_EQ(m.kind, ui::MessageKind::Information);
        EXPECT_EQ(m.title, u"提示"_s);
    }
    EXPECT_EQ(messages[0].text, u"无法写入文件“%1”，导出失败。"_s.arg(earlier));
    EXPECT_EQ(messages[2].text, u"无法写入文件“%1”，导出失败。"_s.arg(chosen));
    // Only the two earlier files and the library are there: no temporary file is left.
    EXPECT_EQ(QDir(program_dir).entryList({QStringLiteral("名单*")}, QDir::Files).size(), 2);
}

// A 姓名 with a comma, quotes and CR LF, together with the multi-line address, is exported to CSV,
// imported back through the menu, and must read unchanged.
TEST_F(ExportPageTest, CommaQuoteAndLineBreakSurviveExportAndImport) {
    open_tree();
    tick({QStringLiteral("姓名"), QStringLiteral("家庭住址")});
    command(1, QStringLiteral("仅选择此人"));
    set(1, QStringLiteral("姓名"), QStringLiteral("张,\"小\"\r\n"));
    chosen = path(QStringLiteral("往返.csv"));
    button(u"导出CSV按钮"_s)->click();
    menu_item(QStringLiteral("导入CSV通讯簿"));
    // The imported person is read at position 15, past kTree's 14 nodes.
    ASSERT_TRUE(people::go_to_position(db::engine(), 15));
    EXPECT_EQ(db::engine().read(QStringLiteral("姓名")).toString(), u"张,\"小\"\r\n"_s);
    EXPECT_EQ(db::engine().read(QStringLiteral("家庭住址")).toString(), u"海淀区,中关村 \"北\"\r\n二号"_s);
}

} // namespace
} // namespace nexalia::app::testing
