/*
 * Shows the export page: a checkable list of the export fields, each field number kept in the item
 * data, plus the import commands. Selection commands from the tree fill export_selection_ with
 * person numbers, each command replacing the last. The CSV and Excel buttons ask for a file, build
 * one ExportTable from that selection and the ticked fields, and write it through replace_file.
 * The Excel export processes window events while it writes, so exporting_ keeps a second export
 * from starting meanwhile.
 */
#include "exchange/ui/export_page.h"

#include "exchange/csv.h"
#include "exchange/export_fields.h"
#include "exchange/safe_write.h"
#include "exchange/ui/import_commands.h"
#include "exchange/workbook.h"
#include "people/ui/selection_tree.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_box.h"
#include "ui_export_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidgetItem>
#include <QStandardPaths>

namespace nexalia::exchange {

using people::SelectionTree;

ExportPage::ExportPage(const people::PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::ExportPage>()) {
    ui->setupUi(this);
    for (const ExportField &f : export_fields()) {
        auto *item = new QListWidgetItem(QString::fromUtf16(f.title), ui->导出项目选择列表框);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
        // collect_export_fields reads the number back from here, and the item text becomes the
        // column title.
        item->setData(Qt::UserRole, f.number);
    }
    connect(ui->导出CSV按钮, &QPushButton::clicked, this, &ExportPage::export_to_csv);
    connect(ui->导出EXCEL按钮, &QPushButton::clicked, this, &ExportPage::export_to_excel);
    imports_ = new ImportCommands(context, this);
}

ExportPage::~ExportPage() = default;

QWidget *ExportPage::page_shown(bool edit_mode) {
    (void)edit_mode;
    return nullptr;
}

void ExportPage::on_selection_command(int command, int position) {
    ExportSelectionRule rule;
    switch (command) {
    case SelectionTree::kSelectPersonOnly: rule = ExportSelectionRule::PersonOnly; break;
    case SelectionTree::kSelectPersonAndChildren: rule = ExportSelectionRule::PersonAndChildren; break;
    case SelectionTree::kSelectPersonAndBranches: rule = ExportSelectionRule::PersonAndBranches; break;
    case SelectionTree::kSelectChildren: rule = ExportSelectionRule::Children; break;
    case SelectionTree::kSelectBranches: rule = ExportSelectionRule::Branches; break;
    // Any other command returns without touching the selection, which stays whatever the last
    // selection command built.
    default: return; // the mailing commands
    }
    export_selection_ = build_export_selection(context().engine, rule, position);
}

QList<int> ExportPage::collect_export_fields() const {
    QList<int> out;
    for (int i = 0; i < ui->导出项目选择列表框->count(); ++i)
        if (QListWidgetItem *item = ui->导出项目选择列表框->item(i); item->checkState() == Qt::Checked)
            out << item->data(Qt::UserRole).toInt();
    return out;
}

// Fields and titles come from the same walk over the list, so titles[i] belongs to fields[i].
QStringList ExportPage::collect_export_titles() const {
    QStringList out;
    for (int i = 0; i < ui->导出项目选择列表框->count(); ++i)
        if (QListWidgetItem *item = ui->导出项目选择列表框->item(i); item->checkState() == Qt::Checked)
            out << item->text();
    return out;
}

QString ExportPage::choose_export_file(const QString &title, const QString &filter, const QString &extension) {
    const QStringList chosen =
        ui::run_file_dialog(this, {ui::FileDialogKind::Save, title,
                                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), filter});
    if (chosen.isEmpty())
        return QString();
    QString path = chosen.first();
    // The extension is compared without case, so list.XLSX is kept as typed; list becomes
    // list.xlsx, and for CSV the appended text is .CSV.
    if (!path.endsWith(u'.' + extension, Qt::CaseInsensitive)) {
        // The dialog asked about the name as typed; the name with the extension is asked about here.
        path += u'.' + extension;
        if (QFileInfo::exists(path)
            && !ui::ask_yes_no(this, QFileInfo(path).fileName() + QStringLiteral(" 已存在。\r\n要替换它吗？"),
                               QStringLiteral("询问")))
            return QString();
    }
    return path;
}

void ExportPage::report_write_failure(const QString &path) {
    ui::show_message(this, QStringLiteral("无法写入文件“%1”，导出失败。").arg(path), QStringLiteral("提示"));
}

void ExportPage::export_to_excel() {
    // Window events are processed while the cells are written: a second
    // export started from them waits for none and does nothing.
    if (exporting_)
        return;
    exporting_ = true;
    const QString path =
        choose_export_file(QStringLiteral("导出EXCEL"), QStringLiteral("EXCEL(*.xlsx)|*.xlsx"), QStringLiteral("xlsx"));
    if (!path.isEmpty()) {
        // Every text is read before any event is processed; the selection and ticks are copies.
        const ExportTable table = collect_export_table(context().engine, QList<int>(export_selection_),
                                                       collect_export_fields(), collect_export_titles());
        QElapsedTimer since_events;
        since_events.start();
        const auto tick = [&since_events] {
            // Events run at most once per 100 ms of writing, and user input is never among them.
            if (since_events.elapsed() >= 100) {
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                since_events.restart();
            }
        };
        if (!replace_file(path,
                          [&](const QString &temporary) { return write_person_list_workbook(temporary, table, tick); }))
            report_write_failure(path);
    }
    // Cleared on every path, a cancelled dialog and a failed write included.
    exporting_ = false;
}

void ExportPage::export_to_csv() {
    // Only the flag is checked: the CSV is built in memory and written in one go without
    // processing events, so it never sets the flag itself.
    if (exporting_)
        return;
    const QString path = choose_export_file(QStringLiteral("导出CSV通讯薄"), QStringLiteral("通讯薄(*.csv)|*.csv"),
                                            QStringLiteral("CSV"));
    if (path.isEmpty())
        return;
    const ExportTable table =
        collect_export_table(context().engine, export_selection_, collect_export_fields(), collect_export_titles());
    if (!replace_file(path, person_list_csv(table)))
        report_write_failure(path);
}

void ExportPage::place(int W, int H) {
    place_frame(ui->底色标签6, ui->导出CSV按钮, ui->导出EXCEL按钮, W, H);
    // The list is inset 32 on both sides, starts at 40 and leaves 76 below it: W 800 and H 600
    // give 736 by 484.
    ui::place(ui->导出项目选择列表框, 32, 40, W - 64, H - 116);
}

} // namespace nexalia::exchange
