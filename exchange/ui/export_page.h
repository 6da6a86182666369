// The page 导出: the fields to export, the persons chosen through tree view 2
// (the export selection) and the Excel and CSV exports.
#pragma once

#include "people/ui/main_page.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace Ui {
class ExportPage;
}

namespace nexalia::exchange {

class ImportCommands;

class ExportPage : public people::MainPage {
    Q_OBJECT

public:
    explicit ExportPage(const people::PageContext &context, QWidget *parent = nullptr);
    ~ExportPage() override;

    QWidget *page_shown(bool edit_mode) override;
    void place(int W, int H) override;

    // A command of 右键3 on the item at `position` of tree view 2; the five
    // selection commands replace the export selection, the others are not this page's.
    void on_selection_command(int command, int position);

    // The 项目编号s of the persons the exports write, in their order.
    const QList<int> &export_selection() const { return export_selection_; }
    // Another library is opened: the numbers would name other persons there.
    void clear_export_selection() { export_selection_.clear(); }

    // The ticked fields' numbers and titles, in list order.
    QList<int> collect_export_fields() const;
    QStringList collect_export_titles() const;

    void export_to_excel();
    void export_to_csv();

    // The two imports of the file menu.
    ImportCommands *imports() const { return imports_; }

private:
    // Asks for the file to write; "" when cancelled. A name typed without
    // the extension gets it (asking again when that file exists).
    QString choose_export_file(const QString &title, const QString &filter, const QString &extension);
    void report_write_failure(const QString &path);

    std::unique_ptr<Ui::ExportPage> ui;
    ImportCommands *imports_ = nullptr;
    QList<int> export_selection_;
    bool exporting_ = false;
};

} // namespace nexalia::exchange
