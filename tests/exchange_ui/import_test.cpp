// The two imports through the file menu: the new group in the library and in
// tree view 1, the messages that write nothing, a failing write, no library
// and a cancelled dialog.
#include "exchange_fixture.h"

#include "app/start_choice_window.h"
#include "exchange/workbook.h"
#include "platform/text.h"

#include <QApplication>

namespace nexalia::app::testing {
namespace {

const QString kFixtures = QStringLiteral(NEXALIA_EXCHANGE_FIXTURES);

class ImportTest : public ExchangeFixture {
protected:
    // 我 and 40 persons: positions 0 to 40, numbers 1 to 41.
    void open_forty() {
        QList<Node> nodes = {{u"我", -1, 1}};
        for (int i = 1; i <= 40; ++i)
            nodes.append({u"某人", 0, i + 1});
        start();
        open(build(nodes));
    }
    QString import(const QString &item, const QString &file) {
        chosen = file;
        menu_item(item);
        return records();
    }
    const QString csv_item = QStringLiteral("导入CSV通讯簿"), excel_item = QStringLiteral("导入Excel名单");
};

TEST_F(ImportTest, ThreeRowsBecomeTheLastGroupExpandedWithConsecutivePositionsAndNumbers) {
    open_forty();
    const QString before = records();
    const QString file = path(QStringLiteral("通讯簿.csv"));
    write_file(file, text::to_gb18030(u"姓名,手机,性别\r\n张三,138,男\r\n李四\r\n王五,,女\r\n"_s));
    EXPECT_EQ(import(csv_item, file), before + u" 新导入通讯簿/41/-1/42 张三/42/41/43 李四/43/41/44 王五/44/41/45"_s);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, ui::FileDialogKind::Open);
    EXPECT_EQ(requests[0].title, csv_item);
    EXPECT_EQ(requests[0].filter, u"CSV文件(*.csv)|*.csv"_s);
    EXPECT_TRUE(messages.empty());
    PersonTreeWidget *t1 = window->tree1();
    ASSERT_EQ(t1->topLevelItemCount(), 2);
    QTreeWidgetItem *group = t1->topLevelItem(1);
    EXPECT_EQ(group->text(0), u"新导入通讯簿"_s);
    EXPECT_TRUE(group->isExpanded());
    EXPECT_EQ(group->childCount(), 3);
    EXPECT_EQ(t1->index_of(group), 41);
    ASSERT_TRUE(people::go_to_position(db::engine(), 41));
    EXPECT_TRUE(db::engine().read(people::field::kExpanded).toBool());
    ASSERT_TRUE(people::go_to_position(db::engine(), 44));
    EXPECT_EQ(db::engine().read(people::field::kImage).toInt(), 2);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The Excel import of a workbook openpyxl wrote: a second group after the first.
    EXPECT_TRUE(import(excel_item, kFixtures + QStringLiteral("/openpyxl.xlsx"))
                    .endsWith(u" 新导入Excel名单/45/-1/46 张三/46/45/47 李四/47/45/48"_s));
    EXPECT_EQ(requests[1].filter, u"Excel文件(*.xls;*.xlsx)|*.xls;*.xlsx"_s);
    ASSERT_TRUE(people::go_to_position(db::engine(), 46));
    EXPECT_EQ(db::engine().read(QStringLiteral("移动电话1")).toString(), u"13800138000"_s);
    EXPECT_DOUBLE_EQ(db::engine().read(QStringLiteral("出生日")).toDouble(), dates::from_ymd(1980, 5, 6));
    ASSERT_TRUE(people::go_to_position(db::engine(), 47));
    EXPECT_EQ(db::engine().read(QStringLiteral("移动电话1")).toString(), u"0138"_s);
    EXPECT_EQ(window->tree1()->topLevelItemCount(), 3);
}

TEST_F(ImportTest, FilesThatAreNotImportedSayWhyAndWriteNothing) {
    open_forty();
    const QString before = records();
    const QString csv_name =
        u"CSV文件首行必须含有 “姓名”表头或 “名”表头才能导入人际库，\r\n您要导入的CSV文件未满足上述条件，导入失败。"_s;
    const QString excel_name =
        u"Excel文件首行必须含有 “姓名”表头 或 “名”表头才能导入人际库，\r\n您要导入的Excel文件未满足上述条件，导入失败。"_s;
    const QString csv_header = u"您要导入的CSV文件仅含有表头而没有人员名单，不能导入。"_s;
    const QString excel_header = u"您要导入的Excel文件仅含有表头而没有人员名单，不能导入。"_s;
    const QString header_only_xlsx = path(QStringLiteral("表头.xlsx"));
    ASSERT_TRUE(exchange::write_person_list_workbook(header_only_xlsx, {{QStringLiteral("姓名")}, {}}));
    struct Case {
        QString item;
        QByteArray bytes;
        QString file;
        QString text;
        ui::MessageKind kind;
        QString title;
    };
    const Case cases[] = {
        {csv_item, QByteArray(), {}, csv_name, ui::MessageKind::Information, u"提示："_s},
        {csv_item, text::to_gb18030(u"姓名 ,手机\r\n王,1"_s), {}, csv_name, ui::MessageKind::Information, u"提示："_s},
        {csv_item, text::to_gb18030(u"姓名,手机"_s), {}, csv_header, ui::MessageKind::Plain, u"提示"_s},
        {csv_item, text::to_gb18030(u"姓名,手机\r\n"_s), {}, csv_header, ui::MessageKind::Plain, u"提示"_s},
        {excel_item,
         text::to_gb18030(u"姓名,手机\r\n王,1"_s),
         {},
         excel_name,
         ui::MessageKind::Information,
         u"提示："_s},
        {excel_item,
         {},
         kFixtures + QStringLiteral("/truncated.xlsx"),
         excel_name,
         ui::MessageKind::Information,
         u"提示："_s},
        {excel_item, {}, path(QStringLiteral("无此文件.xls")), excel_name, ui::MessageKind::Information, u"提示："_s},
        {excel_item, {}, header_only_xlsx, excel_header, ui::MessageKind::Plain, u"提示"_s},
    };
    for (const Case &c : cases) {
        messages.clear();
        QString file = c.file;
        if (file.isEmpty()) {
            file = path(QStringLiteral("输入.dat"));
            write_file(file, c.bytes);
        }
        EXPECT_EQ(import(c.item, file), before) << c.text.toStdString();
        ASSERT_EQ(messages.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(messages[0].text, c.text);
        EXPECT_EQ(messages[0].kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(messages[0].title, c.title);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(window->tree1()->topLevelItemCount(), 1);
}

TEST_F(ImportTest, AFailedWriteLeavesTheLibraryAndTheTreeAsTheyWere) {
    open_forty();
    const QString before = records();
    const QString file = path(QStringLiteral("通讯簿.csv"));
    write_file(file, text::to_gb18030(u"姓名\r\n甲\r\n乙\r\n丙"_s));
    exchange::set_import_row_hook([](int row) { return row != 2; });
    EXPECT_EQ(import(csv_item, file), before);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u"导入失败，人际库未作任何改动。"_s);
    EXPECT_EQ(messages[0].title, u"提示"_s);
    EXPECT_EQ(window->tree1()->topLevelItemCount(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ImportTest, QuotedHeadersAndUtf8FilesWithLineFeedsImport) {
    open_forty();
    const QString file = path(QStringLiteral("通讯簿.csv"));
    write_file(file, u"\"姓名\",\"电子邮件\"\n\"王,五\",w@x\n李四\n"_s.toUtf8());
    EXPECT_TRUE(import(csv_item, file).endsWith(u" 新导入通讯簿/41/-1/42 王,五/42/41/43 李四/43/41/44"_s));
    ASSERT_TRUE(people::go_to_position(db::engine(), 42));
    EXPECT_EQ(db::engine().read(QStringLiteral("个人电邮1")).toString(), u"w@x"_s);
}

TEST_F(ImportTest, WithoutALibraryTheStartChoiceComesAndACancelledDialogChangesNothing) {
    start();
    if (StartChoiceWindow *s = window->start_choice_window())
        s->close();
    chosen = path(QStringLiteral("x.csv"));
    menu_item(csv_item);
    EXPECT_TRUE(requests.empty());
    ASSERT_NE(window->start_choice_window(), nullptr);
    EXPECT_TRUE(window->start_choice_window()->isVisible());
    window->start_choice_window()->close();
    menu_item(excel_item);
    EXPECT_TRUE(requests.empty());
    ASSERT_NE(window->start_choice_window(), nullptr);
    window->start_choice_window()->close();

    open(build({{u"我", -1, 1}}));
    const QString before = records();
    chosen.clear();
    menu_item(csv_item);
    menu_item(excel_item);
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(records(), before);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace nexalia::app::testing
