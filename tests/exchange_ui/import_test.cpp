// The two imports through the file menu: the new group in the library and in
// tree view 1, the messages that write nothing, a failing write, no library
// and a cancelled dialog, and an export of every field read back whole.
#include "exchange_fixture.h"

#include "app/start_choice_window.h"
#include "exchange/export_fields.h"
#include "exchange/workbook.h"
#include "library/person_schema.h"
#include "platform/text.h"

#include <QApplication>
#include <QPushButton>

namespace nexalia::app::testing {
namespace {

// Directory of prepared workbook files, given by a build-time macro and joined with "/" and a file
// name.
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
    // Sets the file that the dialog will answer with, then triggers the menu item and returns the
    // library's records for comparison.
    QString import(const QString &item, const QString &file) {
        chosen = file;
        menu_item(item);
        return records();
    }
    // These texts name the menu items and are also the expected dialog titles.
    const QString csv_item = QStringLiteral("导入CSV通讯簿"), excel_item = QStringLiteral("导入Excel名单");
};

TEST_F(ImportTest, ThreeRowsBecomeTheLastGroupExpandedWithConsecutivePositionsAndNumbers) {
    open_forty();
    const QString before = records();
    const QString file = path(QStringLiteral("通讯簿.csv"));
    write_file(file, text::to_gb18030(u"姓名,手机,性别\r\n张三,138,男\r\n李四\r\n王五,,女\r\n"_s));
    // The expected text continues the forty-person library. The group takes position 41 with
    // parent -1 and the next number 42. Its three rows take positions 42 to 44 under parent 41 and
    // numbers 43 to 45. The short row 李四 and the empty phone of 王五 are still imported.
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
    // The tree index of the group matches its library position, 41.
    EXPECT_EQ(t1->index_of(group), 41);
    ASSERT_TRUE(people::go_to_position(db::engine(), 41));
    EXPECT_TRUE(db::engine().read(people::field::kExpanded).toBool());
    ASSERT_TRUE(people::go_to_position(db::engine(), 44));
    // Position 44 is 王五, the row whose 性别 is 女, and its stored image is 2.
    EXPECT_EQ(db::engine().read(people::field::kImage).toInt(), 2);
    // No busy cursor is left set once the import returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The Excel import of a workbook openpyxl wrote: a second group after the first.
    EXPECT_TRUE(import(excel_item, kFixtures + QStringLiteral("/openpyxl.xlsx"))
                    .endsWith(u" 新导入Excel名单/45/-1/46 张三/46/45/47 李四/47/45/48"_s));
    EXPECT_EQ(requests[1].filter, u"Excel文件(*.xls;*.xlsx)|*.xls;*.xlsx"_s);
    ASSERT_TRUE(people::go_to_position(db::engine(), 46));
    EXPECT_EQ(db::engine().read(QStringLiteral("移动电话1")).toString(), u"13800138000"_s);
    EXPECT_DOUBLE_EQ(db::engine().read(QStringLiteral("出生日")).toDouble(), dates::from_ymd(1980, 5, 6));
    ASSERT_TRUE(people::go_to_position(db::engine(), 47));
    // The phone is kept as the text 0138, so its leading zero survives.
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
    // Shown for UTF-16 input, which the CSV import refuses.
    const QString encoding = u"无法读取您要导入的CSV文件的编码（例如UTF-16），导入失败。\r\n"
                             u"请将它另存为UTF-8或GBK（ANSI）编码的CSV文件后再导入。"_s;
    // UTF-16 of a text, little-endian or big-endian, with or without its byte-order mark.
    const auto utf16 = [](const QString &text, bool little_endian, bool mark) {
        // FF FE marks little-endian and FE FF big-endian; without the mark nothing precedes the
        // text.
        QByteArray out = mark ? (little_endian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF")) : QByteArray();
        for (QChar ch : text) {
            // Splits each UTF-16 code unit into its low and high byte and writes them in the
            // chosen order.
            const char low = char(ch.unicode() & 0xFF), high = char(ch.unicode() >> 8);
            out += little_endian ? low : high;
            out += little_endian ? high : low;
        }
        return out;
    };
    const QString header_only_xlsx = path(QStringLiteral("表头.xlsx"));
    // A workbook whose header row holds only 姓名, followed by an empty row.
    ASSERT_TRUE(exchange::write_person_list_workbook(header_only_xlsx, {{QStringLiteral("姓名")}, {}}));
    struct Case {
        QString item;
        QByteArray bytes;
        QString file;
        QString text;
        ui::MessageKind kind;
        QString title;
    };
    // Name messages are of kind Information with the title 提示： (with colon), and header-only
    // messages are Plain with 提示. "姓名 " with a trailing blank does not count as a name header. A
    // CSV fed to the Excel import, a truncated workbook and a missing file all get the Excel name
    // message.
    const Case cases[] = {
        {csv_item, QByteArray(), {}, csv_name, ui::MessageKind::Information, u"提示："_s},
        {csv_item, text::to_gb18030(u"姓名 ,手机\r\n王,1"_s), {}, csv_name, ui::MessageKind::Information, u"提示："_s},
        {csv_item, text::to_gb18030(u"姓名,手机"_s), {}, csv_header, ui::MessageKind::Plain, u"提示"_s},
        {csv_item, text::to_gb18030(u"姓名,手机\r\n"_s), {}, csv_header, ui::MessageKind::Plain, u"提示"_s},
        {csv_item, utf16(u"姓名,手机\r\n王,1"_s, true, true), {}, encoding, ui::MessageKind::Information, u"提示"_s},
        {csv_item, utf16(u"姓名\r\n王"_s, false, true), {}, encoding, ui::MessageKind::Information, u"提示"_s},
        {csv_item, utf16(u"姓名\n王"_s, true, false), {}, encoding, ui::MessageKind::Information, u"提示"_s},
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
        // Cases without a file get their bytes written into one scratch file, which is rewritten
        // for every case.
        if (file.isEmpty()) {
            file = path(QStringLiteral("输入.dat"));
            write_file(file, c.bytes);
        }
        // An unchanged record text shows that nothing was written. The streamed message names the
        // case that failed.
        EXPECT_EQ(import(c.item, file), before) << c.text.toStdString();
        ASSERT_EQ(messages.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(messages[0].text, c.text);
        EXPECT_EQ(messages[0].kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(messages[0].title, c.title);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // After all the refusals the tree still holds only the original top-level item.
    EXPECT_EQ(window->tree1()->topLevelItemCount(), 1);
}

TEST_F(ImportTest, AFailedWriteLeavesTheLibraryAndTheTreeAsTheyWere) {
    open_forty();
    const QString before = records();
    const QString file = path(QStringLiteral("通讯簿.csv"));
    write_file(file, text::to_gb18030(u"姓名\r\n甲\r\n乙\r\n丙"_s));
    // The hook answers false for row 2. The whole import must then leave the records as before, so
    // no row written before it may stay.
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
    // UTF-8 without a byte-order mark, LF line ends, quoted header cells and a comma inside a
    // quoted name.
    write_file(file, u"\"姓名\",\"电子邮件\"\n\"王,五\",w@x\n李四\n"_s.toUtf8());
    EXPECT_TRUE(import(csv_item, file).endsWith(u" 新导入通讯簿/41/-1/42 王,五/42/41/43 李四/43/41/44"_s));
    ASSERT_TRUE(people::go_to_position(db::engine(), 42));
    // The 电子邮件 column lands in the field 个人电邮1.
    EXPECT_EQ(db::engine().read(QStringLiteral("个人电邮1")).toString(), u"w@x"_s);
}

// Every field of four persons exported with all 54 items ticked, to a
// workbook and to CSV, and both imported into a new library: each field
// comes back as it was stored.
TEST_F(ImportTest, AnExportOfEveryFieldImportsBackWhole) {
    start();
    open(build({{u"我", -1, 1}, {u"甲", 0, 2}, {u"乙", 0, 3}, {u"丙", 0, 4}}));
    const QList<exchange::ExportField> &fields = exchange::export_fields();
    // Field numbers are 1-based and index into the person schema.
    const auto name_of = [](int number) { return library::person_fields()[number - 1].name; };
    // Integers and birth dates by position; every text field gets its title and the person's label.
    struct Coded {
        int gender, marriage, occupation;
        dates::DateTime birth;
    };
    const Coded coded[] = {
        {0, 0, 5, dates::from_ymd_hms(2000, 2, 29, 14, 0, 0)},
        {1, 2, 2, dates::from_ymd_hms(1985, 3, 7, 10, 30, 0)},
        {2, 1, 7, dates::from_ymd_hms(1990, 1, 2, 8, 0, 15)},
        {0, 0, 0, dates::kEmptyDate},
    };
    const QString labels[] = {u"我"_s, u"甲"_s, u"乙"_s, u"丙"_s};
    for (int p = 0; p < 4; ++p) {
        ASSERT_TRUE(people::go_to_position(db::engine(), p));
        for (const exchange::ExportField &f : fields) {
            // The age field and non-text fields are skipped here; the coded values below fill the
            // integer and date fields.
            if (f.number == exchange::kAgeField || library::person_fields()[f.number - 1].type != db::FieldType::Text)
                continue;
            // 丙 keeps most texts empty.
            const QString value = p == 3 && f.number % 3 != 0 ? QString() : QString::fromUtf16(f.title) + labels[p];
            ASSERT_TRUE(db::engine().write(name_of(f.number), value));
        }
        ASSERT_TRUE(db::engine().write(u"性别"_s, coded[p].gender));
        ASSERT_TRUE(db::engine().write(u"婚姻"_s, coded[p].marriage));
        ASSERT_TRUE(db::engine().write(u"职业类型"_s, coded[p].occupation));
        ASSERT_TRUE(db::engine().write(u"出生日"_s, coded[p].birth));
    }
    // Texts that CSV quotes, leading zeros, blanks at both ends and what Excel would take for a formula.
    ASSERT_TRUE(people::go_to_position(db::engine(), 1));
    // Comma, double quotes and CR LF in one value.
    ASSERT_TRUE(db::engine().write(u"家庭住址"_s, u"海淀区,中关村 \"北\"\r\n二号"_s));
    ASSERT_TRUE(db::engine().write(u"移动电话1"_s, u"0138"_s));
    ASSERT_TRUE(db::engine().write(u"工作内容"_s, u" 前后有空格 "_s));
    ASSERT_TRUE(db::engine().write(u"特长"_s, u"=1+2"_s));
    // What was stored, field by field, person by person.
    QList<QVariantList> stored;
    for (int p = 0; p < 4; ++p) {
        ASSERT_TRUE(people::go_to_position(db::engine(), p));
        QVariantList values;
        for (const exchange::ExportField &f : fields)
            values << (f.number == exchange::kAgeField ? QVariant() : db::engine().read(name_of(f.number)));
        stored << values;
    }

    menu_item(u"导出EXCEL 、CSV文件"_s);
    QStringList titles;
    for (const exchange::ExportField &f : fields)
        titles << QString::fromUtf16(f.title);
    // Ticks every export item by its title.
    tick(titles);
    // Command 0 on the root selects it and every branch below it, so all four persons are
    // exported.
    command(0, u"选择此人及所有分枝人员"_s);
    const QString workbook = path(u"全部.xlsx"_s), csv = path(u"全部.csv"_s);
    chosen = workbook;
    // Each click takes the file that chosen holds at that moment.
    control<QPushButton>(*window, u"导出EXCEL按钮"_s)->click();
    chosen = csv;
    control<QPushButton>(*window, u"导出CSV按钮"_s)->click();
    ASSERT_TRUE(QFile::exists(workbook) && QFile::exists(csv));

    // A fresh library holding only 我, so both imported groups start right after it.
    open(build({{u"我", -1, 1}}, u"新库.edb"_s));
    import(excel_item, workbook);
    import(csv_item, csv);
    EXPECT_TRUE(messages.empty());
    // The workbook's group stands at position 1, its persons at 2 to 5; the CSV's group at 6, its persons at 7 to 10.
    for (int group : {1, 6})
        for (int p = 0; p < 4; ++p) {
            ASSERT_TRUE(people::go_to_position(db::engine(), group + 1 + p));
            for (int k = 0; k < fields.size(); ++k) {
                if (fields[k].number == exchange::kAgeField)
                    continue;
                const QVariant back = db::engine().read(name_of(fields[k].number));
                const std::string what = QString::fromUtf16(fields[k].title).toStdString() + " of "
                                         + labels[p].toStdString() + (group == 1 ? " (Excel)" : " (CSV)");
                // Field 3 is 出生日 in the schema, and it is compared with EXPECT_DOUBLE_EQ rather
                // than by exact equality.
                if (fields[k].number == 3)
                    EXPECT_DOUBLE_EQ(back.toDouble(), stored[p][k].toDouble()) << what;
                else
                    EXPECT_EQ(back, stored[p][k]) << what;
            }
        }
}

TEST_F(ImportTest, WithoutALibraryTheStartChoiceComesAndACancelledDialogChangesNothing) {
    start();
    // Closes the start choice window if start() showed one, so that the later check sees a window
    // the menu item opened again.
    if (StartChoiceWindow *s = window->start_choice_window())
        s->close();
    chosen = path(QStringLiteral("x.csv"));
    menu_item(csv_item);
    // Without a library no file dialog is asked for; the start choice window is shown instead.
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
    // An empty chosen answers the dialog with nothing, as a cancel. Both dialogs are still
    // requested, but nothing changes.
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
