/*
 * Runs the two file-menu imports. Each one asks for a file, or asks for the start choice when no
 * library is open. It then reads the file into a header and rows under a wait cursor and hands
 * both to run_import. run_import checks that the header has a name column and that there is at
 * least one data line. If either check fails, it shows the matching message and stops. Otherwise
 * it calls import_person_rows and emits tree_changed only when that reports success. The rows come
 * from a callback, so they are built only after both checks pass.
 */
#include "exchange/ui/import_commands.h"

#include "exchange/csv.h"
#include "exchange/import_rules.h"
#include "exchange/workbook.h"
#include "people/ui/record_session.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "state/app_state.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>

namespace nexalia::exchange {

namespace {
// Title for most messages here; the missing-name-header message uses its own title ending in a
// full-width colon.
const QString kTip = QStringLiteral("提示");
} // namespace

// The dialog parent is also the QObject parent, so Qt deletes this object together with that
// widget.
ImportCommands::ImportCommands(const people::PageContext &context, QWidget *dialog_parent)
    : QObject(dialog_parent), context_(context), dialog_parent_(dialog_parent) {}

namespace {
// The file to import; "" when no library is open (the start choice is asked
// for instead) or the dialog was cancelled.
QString choose_import_file(const people::PageContext &context, QWidget *parent, const QString &title,
                           const QString &filter) {
    if (!context.state.library_open) {
        context.session.request_start_choice();
        return QString();
    }
    const QStringList chosen =
        ui::run_file_dialog(parent, {ui::FileDialogKind::Open, title,
                                     QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), filter});
    // Only the first path is used, should the dialog ever return several.
    return chosen.isEmpty() ? QString() : chosen.first();
}
} // namespace

void ImportCommands::import_csv_address_book() {
    const QString path = choose_import_file(context_, dialog_parent_, QStringLiteral("导入CSV通讯簿"),
                                            QStringLiteral("CSV文件(*.csv)|*.csv"));
    if (path.isEmpty())
        return;
    // Kept as a named local so its lifetime spans the reading, the checks and the import until the
    // function returns.
    ui::WaitCursor wait;
    QFile file(path);
    // A file that cannot be opened reads as no bytes and goes through the same encoding check as
    // any other content.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    if (!address_book_encoding_readable(bytes)) {
        ui::show_message(dialog_parent_,
                         QStringLiteral("无法读取您要导入的CSV文件的编码（例如UTF-16），导入失败。\r\n"
                                        "请将它另存为UTF-8或GBK（ANSI）编码的CSV文件后再导入。"),
                         kTip);
        return;
    }
    const QList<QStringList> lines = read_address_book(bytes);
    // The header comes from the first line; an empty file hands make_import_header an empty list.
    const ImportHeader header = make_import_header(lines.isEmpty() ? QStringList() : lines.first());
    // The CSV message has no blank before 或.
    run_import(
        header, int(lines.size()), [&lines] { return lines.mid(1); },
        {QStringLiteral("CSV"), QStringLiteral("“姓名”表头或"), QStringLiteral("新导入通讯簿"), ImportVariant::Csv});
}

void ImportCommands::import_excel_person_list() {
    const QString path = choose_import_file(context_, dialog_parent_, QStringLiteral("导入Excel名单"),
                                            QStringLiteral("Excel文件(*.xls;*.xlsx)|*.xls;*.xlsx"));
    if (path.isEmpty())
        return;
    ui::WaitCursor wait;
    const SheetCells cells = read_name_list_workbook(path);
    const ImportHeader header = make_import_header(name_list_header(cells));
    // n, the header's width, bounds the columns taken from each row; without a name header the
    // last row is never looked up and stays 0.
    const int n = int(header.texts.size());
    const int last_row = header.has_name_header ? name_list_last_row(cells, n) : 0;
    run_import(header, last_row, [&] { return name_list_rows(cells, n, last_row); },
               {QStringLiteral("Excel"), QStringLiteral("“姓名”表头 或"), QStringLiteral("新导入Excel名单"),
                ImportVariant::Excel});
}

void ImportCommands::run_import(const ImportHeader &header, int last_line,
                                const std::function<QList<QStringList>()> &rows, const ImportKind &kind) {
    if (!header.has_name_header) {
        ui::show_message(dialog_parent_,
                         QStringLiteral("%1文件首行必须含有 %2 “名”表头才能导入人际库，\r\n"
                                        "您要导入的%1文件未满足上述条件，导入失败。")
                             .arg(kind.file_word, kind.name_header),
                         QStringLiteral("提示："));
        return;
    }
    // last_line counts the header, so 1 means no person: a file with a header and one person has 2
    // and passes.
    if (last_line < 2) {
        ui::message_box(dialog_parent_, ui::MessageKind::Plain,
                        QStringLiteral("您要导入的%1文件仅含有表头而没有人员名单，不能导入。").arg(kind.file_word),
                        kTip);
        return;
    }
    // A negative count is the failure case; tree_changed is then not emitted and the tree is left
    // as it was.
    if (import_person_rows(context_.engine, kind.group_name, header, rows(), kind.variant) < 0) {
        ui::show_message(dialog_parent_, QStringLiteral("导入失败，人际库未作任何改动。"), kTip);
        return;
    }
    emit tree_changed();
}

} // namespace nexalia::exchange
