// The page 打印: the field and picture selection grids and the printed sheets.
#pragma once

#include "people/ui/main_page.h"
#include "printing/person_print_sheet.h"
#include "printing/print_field_grid.h"
#include "printing/print_selection.h"

#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QPrintPreviewDialog;
class QTableWidget;
class QTableWidgetItem;

namespace Ui {
class PrintPage;
}

namespace nexalia::printing {

class PrintPage : public people::MainPage {
    Q_OBJECT

public:
    explicit PrintPage(const people::PageContext &context, QWidget *parent = nullptr);
    ~PrintPage() override;

    QWidget *page_shown(bool edit_mode) override;
    void place(int W, int H) override;
    // Fills the field and picture grids again (the window was resized, the
    // page shown); a refill asked for while the pictures load runs once after.
    void refill_grids();

    // The cell of a grid by its row as the sheets count rows: row 0 is the
    // heading (the table's horizontal header), row r the table's row r − 1.
    QTableWidgetItem *field_cell(int row, int column) const;
    QTableWidgetItem *picture_cell(int row, int column) const;

    // Builds the sheet of a kind from the grids as they stand: the data
    // sheet, the picture sheet (none when pictures are not wanted or the
    // count is refused, with its message), none for another kind.
    std::optional<PersonPrintSheet> build_print_sheet(int kind);

    // What the page keeps between fills (the ticks and the grids' shapes).
    const PrintSelection &selection() const { return selection_; }

    // For tests: print into this printer instead of asking through the
    // print dialog, and hand the preview window to `preview` instead of
    // running it (nullptr and empty: the dialogs).
    void set_printer_for_tests(QPrinter *printer);
    void set_preview_handler_for_tests(std::function<void(QPrintPreviewDialog &)> preview);
    // For tests: the kept selection, to set it at odds with the grids.
    PrintSelection &selection_for_tests() { return selection_; }

private:
    void fill_print_field_grid();
    void fill_print_picture_grid();
    void fill_pictures_once();
    void save_print_field_checks();
    void save_print_picture_checks();
    void check_all_print_fields();
    void clear_all_print_fields();
    void show_all_print_fields();
    void show_nonempty_print_fields();
    // 勾选全部 (tick) or 清空选择, then the ticks saved.
    void change_all_ticks(bool tick);
    // To the listing of all items or of those with data, forgetting the saved ticks.
    void switch_field_listing(bool all);
    void exclude_print_pictures();
    void include_print_pictures();
    // Makes "人际库" current and stands on the shown person; nullptr when no
    // library is open or nobody carries the number.
    db::Database *find_shown_person();
    bool library_ready();
    void preview_sheet(int kind);
    void print_sheet(int kind);
    bool tick_at(QTableWidget *table, int row, int column) const;

    std::unique_ptr<Ui::PrintPage> ui;
    PrintFieldGrid field_grid_;
    PrintSelection selection_;
    bool filling_ = false;
    bool refill_pending_ = false;
    QPrinter *test_printer_ = nullptr;
    std::function<void(QPrintPreviewDialog &)> test_preview_;
};

} // namespace nexalia::printing
