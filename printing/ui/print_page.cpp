/*
 * The print page of the shown person's record lets the user choose what to print and then previews
 * or prints it. It has two grids: a field grid of labels, data and ticks in a left and a right
 * block, and a picture grid of thumbnails, each with a tick. Every tick change is saved into
 * selection_, so a refill puts the ticks back. Printing builds a PersonPrintSheet from the ticked
 * cells, applies its margins to the printer and hands the sheet to render_sheet. Filling the
 * picture grid calls processEvents, so refills are guarded by filling_ and refill_pending_ and run
 * once the current fill ends.
 */
#include "printing/ui/print_page.h"

#include "ui_print_page.h"

#include "db/record_db.h"
#include "people/tree_store.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/picture.h"
#include "platform/ui/message_box.h"
#include "printing/print_picture_grid.h"
#include "printing/sheet_renderer.h"
#include "state/app_state.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace nexalia::printing {

namespace {

constexpr int kPathRole = Qt::UserRole;          // a picture cell's file
constexpr int kThumbnailRole = Qt::UserRole + 1; // its picture, when it decoded

// Draws a picture cell's thumbnail stretched over the cell.
class StretchedPictureDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Cells without a thumbnail fall back to default painting. These are blank slots, spacer cells
    // and files that did not decode.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        const QImage image = index.data(kThumbnailRole).value<QImage>();
        if (image.isNull()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // drawImage scales the image to the whole cell rectangle, so the aspect ratio is not kept.
        painter->drawImage(option.rect, image);
    }
};

const QString kTip = QStringLiteral("提示");
const QString kOpenLibraryFirst = QStringLiteral("请先打开数据库");

QTableWidgetItem *text_item(const QString &text, bool centred) {
    auto *item = new QTableWidgetItem(text);
    // Only enabled: the cell can be neither selected nor edited.
    item->setFlags(Qt::ItemIsEnabled);
    if (centred)
        item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QTableWidgetItem *tick_item(bool ticked, bool editable, bool centred) {
    auto *item = new QTableWidgetItem;
    // Only an editable tick gets ItemIsUserCheckable; otherwise the tick shows its state but the
    // user cannot toggle it.
    item->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    if (centred)
        item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// The header widens every column to its minimum section size (by default
// about 40 pixels): let it go down to the narrowest column of the layout.
void fit_minimum_section(QTableWidget *table, const QList<int> &widths) {
    // The guard matters because min_element on an empty list returns end, which must not be
    // dereferenced.
    if (!widths.isEmpty())
        table->horizontalHeader()->setMinimumSectionSize(*std::min_element(widths.begin(), widths.end()));
}

// The width the columns can be seen in: the grid less its frame and the
// vertical scroll bar, which shows as soon as the rows outgrow the grid.
int column_room(const QTableWidget *table) {
    const int bar = table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table->verticalScrollBar());
    // Example: an 800-pixel grid with a 1-pixel frame and a 17-pixel scroll bar leaves 780 pixels.
    return table->width() - 2 * table->frameWidth() - bar;
}

void prepare_grid(QTableWidget *table) {
    // With no edit triggers, cells change only by toggling a checkable tick.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->setShowGrid(true);
    table->setSelectionMode(QAbstractItemView::NoSelection);
}

} // namespace

PrintPage::PrintPage(const people::PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::PrintPage>()) {
    ui->setupUi(this);
    prepare_grid(ui->资料高表);
    prepare_grid(ui->图片高表);
    ui->图片高表->setItemDelegate(new StretchedPictureDelegate(ui->图片高表));
    // Fills and bulk tick writes block the table's signals, so itemChanged reaches these savers
    // only for changes the user makes.
    connect(ui->资料高表, &QTableWidget::itemChanged, this, [this] { save_print_field_checks(); });
    connect(ui->图片高表, &QTableWidget::itemChanged, this, [this] { save_print_picture_checks(); });
    connect(ui->资料全选选择框, &QCheckBox::clicked, this, [this] { check_all_print_fields(); });
    connect(ui->资料不选选择框, &QCheckBox::clicked, this, [this] { clear_all_print_fields(); });
    connect(ui->所有资料单选框, &QRadioButton::clicked, this, [this] { show_all_print_fields(); });
    connect(ui->非空资料单选框, &QRadioButton::clicked, this, [this] { show_nonempty_print_fields(); });
    connect(ui->不印图片单选框, &QRadioButton::clicked, this, [this] { exclude_print_pictures(); });
    connect(ui->打印图片单选框, &QRadioButton::clicked, this, [this] { include_print_pictures(); });
    connect(ui->资料打印预览按钮, &QPushButton::clicked, this, [this] { preview_sheet(kDataSheet); });
    connect(ui->打印资料按钮, &QPushButton::clicked, this, [this] { print_sheet(kDataSheet); });
    connect(ui->图片打印预览按钮, &QPushButton::clicked, this, [this] { preview_sheet(kPictureSheet); });
    connect(ui->打印图片按钮, &QPushButton::clicked, this, [this] { print_sheet(kPictureSheet); });
}

PrintPage::~PrintPage() = default;

// Both grids are rebuilt each time the page is shown. edit_mode is unused and no widget is
// returned.
QWidget *PrintPage::page_shown(bool edit_mode) {
    (void)edit_mode;
    refill_grids();
    return nullptr;
}

void PrintPage::refill_grids() {
    // Does nothing while no library is open. While a picture fill is running (its processEvents
    // can re-enter here), the refill is only marked pending, and fill_print_picture_grid runs it
    // afterwards.
    if (!context().state.library_open)
        return;
    if (filling_) {
        refill_pending_ = true;
        return;
    }
    fill_print_field_grid();
    fill_print_picture_grid();
}

QTableWidgetItem *PrintPage::field_cell(int row, int column) const {
    // Row 0 is the header and rows 1 on map to table rows 0 on, so callers use the grid's 1-based
    // rows. Example: row 3 is table row 2.
    return row == 0 ? ui->资料高表->horizontalHeaderItem(column) : ui->资料高表->item(row - 1, column);
}

QTableWidgetItem *PrintPage::picture_cell(int row, int column) const {
    return row == 0 ? ui->图片高表->horizontalHeaderItem(column) : ui->图片高表->item(row - 1, column);
}

bool PrintPage::tick_at(QTableWidget *table, int row, int column) const {
    const QTableWidgetItem *item = table == ui->资料高表 ? field_cell(row, column) : picture_cell(row, column);
    // Header cells (row 0) never count as ticked. The accessor is chosen by which table is passed.
    return item && row > 0 && item->checkState() == Qt::Checked;
}

// Returns the open library database positioned on the current record, or nullptr when the database
// will not open or the record is not found. The search starts from the first record.
db::Database *PrintPage::find_shown_person() {
    db::Engine &engine = context().engine;
    db::Database *record = people::open_library_db(engine);
    if (!record)
        return nullptr;
    engine.go_first();
    return engine.find(print_grid_person_condition(context().state.current_record_id)) ? record : nullptr;
}

// ---- The field grid ----

void PrintPage::fill_print_field_grid() {
    PrintSelection &s = selection_;
    QTableWidget *table = ui->资料高表;
    // When neither radio button is checked, the listing is None.
    const FieldListing listing = ui->非空资料单选框->isChecked()   ? FieldListing::WithData
                                 : ui->所有资料单选框->isChecked() ? FieldListing::All
                                                                   : FieldListing::None;
    field_grid_ = build_print_field_grid(record_reader(find_shown_person()), listing);
    const int rows = field_grid_.rows();
    // The row count is kept so save_print_field_checks reads back exactly the rows this fill made.
    s.print_field_rows = rows;
    // Ticks saved from an earlier fill take precedence over the grid's initial ones.
    const QList<bool> ticks = field_grid_.initial_ticks(s.print_field_checks_saved, s.print_field_checks);

    // Without the blocker, each setItem below would fire itemChanged and overwrite the saved ticks
    // in the middle of the fill.
    const QSignalBlocker blocker(table);
    table->clear();
    table->setColumnCount(kFieldGridColumns);
    table->setRowCount(rows);
    const auto widths = print_field_column_widths(table->width());
    fit_minimum_section(table, {widths.begin(), widths.end()});
    for (int c = 0; c < kFieldGridColumns; ++c) {
        table->setColumnWidth(c, widths[c]);
        table->setHorizontalHeaderItem(c, text_item(kFieldGridHeadings[c], true));
    }
    // Grid row r goes to table row r - 1. Columns 0–2 are the left block (label, data, tick), 4–6
    // are the right block and 3 is an empty divider. Only the first two rows are centred.
    for (int r = 1; r <= rows; ++r) {
        const bool centred = r <= 2;
        for (const bool right : {false, true}) {
            const int c0 = right ? 4 : 0;
            const PrintFieldItem *item = field_grid_.item_at(r, right);
            table->setItem(r - 1, c0, text_item(item ? item->label : QString(), centred));
            table->setItem(r - 1, c0 + 1, text_item(item ? item->data_text : QString(), centred));
            table->setItem(
                r - 1, c0 + 2,
                tick_item(ticks[2 * (r - 1) + (right ? 1 : 0)], field_grid_.tick_editable(r, right), centred));
        }
        table->setItem(r - 1, 3, text_item(QString(), centred));
    }
}

void PrintPage::save_print_field_checks() {
    PrintSelection &s = selection_;
    // A manual change means the ticks no longer match "all" or "none", so both boxes are cleared.
    ui->资料全选选择框->setChecked(false);
    ui->资料不选选择框->setChecked(false);
    s.print_field_checks_saved = true;
    s.print_field_checks.clear();
    // Bounded by both the stored row count and the table, so a table changed since the fill is
    // never read past its end.
    for (int r = 1; r <= s.print_field_rows && r <= ui->资料高表->rowCount(); ++r) {
        s.print_field_checks.append(tick_at(ui->资料高表, r, 2));
        s.print_field_checks.append(tick_at(ui->资料高表, r, 6));
    }
}

namespace {

// Writes the ticks of the grid's rows into its tick cells.
void write_ticks(QTableWidget *table, const QList<bool> &ticks) {
    // Blocked because save_print_field_checks would otherwise run for each tick and uncheck the
    // select-all box that started the write. Index i goes to table row i / 2 and to column 6 when
    // i is odd, so i = 5 is row 2, column 6. Missing items are skipped.
    const QSignalBlocker blocker(table);
    for (int i = 0; i < ticks.size(); ++i) {
        if (QTableWidgetItem *item = table->item(i / 2, i % 2 ? 6 : 2))
            item->setCheckState(ticks[i] ? Qt::Checked : Qt::Unchecked);
    }
}

QList<bool> read_ticks(QTableWidget *table) {
    QList<bool> ticks;
    // Rows here are 0-based table rows, not the grid rows tick_at takes, and every table row is
    // read.
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c : {2, 6}) {
            const QTableWidgetItem *item = table->item(r, c);
            ticks.append(item && item->checkState() == Qt::Checked);
        }
    }
    return ticks;
}

} // namespace

void PrintPage::check_all_print_fields() {
    // clicked fires on both checking and unchecking; only a click that leaves the box checked
    // changes the ticks.
    if (ui->资料全选选择框->isChecked())
        change_all_ticks(true);
}

void PrintPage::clear_all_print_fields() {
    if (ui->资料不选选择框->isChecked())
        change_all_ticks(false);
}

void PrintPage::change_all_ticks(bool tick) {
    (tick ? ui->资料不选选择框 : ui->资料全选选择框)->setChecked(false);
    QList<bool> ticks = read_ticks(ui->资料高表);
    if (tick)
        field_grid_.check_all(ticks);
    else
        field_grid_.clear_all(ticks);
    write_ticks(ui->资料高表, ticks);
    // Saved here because write_ticks blocked the signals that would have saved them.
    selection_.print_field_checks_saved = true;
    selection_.print_field_checks = ticks;
}

void PrintPage::show_all_print_fields() { switch_field_listing(true); }

void PrintPage::show_nonempty_print_fields() { switch_field_listing(false); }

void PrintPage::switch_field_listing(bool all) {
    // Ignored while no library is open or when the listing is already the requested one.
    if (!context().state.library_open || selection_.print_all_fields == all)
        return;
    selection_.print_all_fields = all;
    ui->资料全选选择框->setChecked(false);
    ui->资料不选选择框->setChecked(false);
    // The row set changes with the listing, so old ticks are dropped and the new grid starts from
    // its initial ticks.
    selection_.print_field_checks_saved = false;
    fill_print_field_grid();
}

// ---- The picture grid ----

void PrintPage::fill_print_picture_grid() {
    // This guard catches re-entry from processEvents during a fill. After the fill, a deferred
    // refill rebuilds both grids; by then filling_ is false, so it is not deferred again.
    if (filling_) {
        refill_pending_ = true;
        return;
    }
    filling_ = true;
    fill_pictures_once();
    filling_ = false;
    if (refill_pending_) {
        refill_pending_ = false;
        refill_grids();
    }
}

void PrintPage::fill_pictures_once() {
    PrintSelection &s = selection_;
    QTableWidget *table = ui->图片高表;
    const QSignalBlocker blocker(table);
    // In "don't print" mode the grid is emptied entirely: no rows, no columns, no grid lines, no
    // header.
    if (ui->不印图片单选框->isChecked()) {
        table->clear();
        table->setRowCount(0);
        table->setColumnCount(0);
        table->setShowGrid(false);
        table->horizontalHeader()->hide();
        return;
    }
    // With neither radio button checked, the grid is left as it stands.
    if (!ui->打印图片单选框->isChecked())
        return;
    table->clear();
    table->setRowCount(0);
    table->setShowGrid(true);
    const int per_row = print_pictures_per_row(column_room(table));
    // Kept for save_print_picture_checks, which reads this many ticks per row.
    s.print_pictures_per_row = per_row;
    const QList<int> widths = print_picture_column_widths(per_row);
    table->setColumnCount(static_cast<int>(widths.size()));
    s.print_picture_rows = 0;
    // With no room for a single picture, there are no rows and the header is hidden.
    if (per_row == 0) {
        table->horizontalHeader()->hide();
        return;
    }
    table->horizontalHeader()->show();
    table->horizontalHeader()->setFixedHeight(kPictureHeadingHeight);
    fit_minimum_section(table, widths);
    for (int c = 0; c < widths.size(); ++c) {
        table->setColumnWidth(c, widths[c]);
        // Columns come in threes: picture, tick, then a blank spacer. Example: column 4 is the
        // second picture's tick.
        const QString heading = c % 3 == 0 ? kPictureHeading : c % 3 == 1 ? kPictureTickHeading : QString();
        table->setHorizontalHeaderItem(c, text_item(heading, true));
    }
    db::Database *record = find_shown_person();
    // With no record found, the grid still gets its columns but no pictures.
    const QStringList paths =
        record ? print_picture_paths(record->read_text(QStringLiteral("图片资料")), context().state.program_drive)
               : QStringList();
    const int n = static_cast<int>(paths.size());
    const int rows = print_picture_rows(n, per_row);
    const QList<bool> ticks = print_picture_ticks(n, per_row, s.print_picture_checks_saved, s.print_picture_checks);
    // Every slot of the last row is visited, including slots past n, which get only a blank cell
    // and a tick. A row is added when print_picture_cell first reaches it, with empty text items
    // in the non-tick columns, so the picture cell exists before setData below.
    for (int p = 1; p <= rows * per_row; ++p) {
        const PictureCell cell = print_picture_cell(p, per_row);
        if (cell.row > table->rowCount()) {
            table->insertRow(table->rowCount());
            table->setRowHeight(cell.row - 1, kPictureRowHeight);
            s.print_picture_rows = cell.row;
            for (int c = 0; c < widths.size(); ++c) {
                if (c % 3 != 1)
                    table->setItem(cell.row - 1, c, text_item(QString(), false));
            }
        }
        // The tick sits one column right of its picture, so cell.column is the picture column.
        table->setItem(cell.row - 1, cell.column + 1, tick_item(ticks[p - 1], true, false));
        if (p > n)
            continue;
        // Lets repaints run between thumbnail decodes while keeping user input out. Other events
        // can still reach refill_grids, and those are deferred through filling_.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QTableWidgetItem *item = table->item(cell.row - 1, cell.column);
        item->setData(kPathRole, paths[p - 1]);
        // The picture is decoded at the cell's size. A file that does not decode keeps its path
        // but gets no thumbnail, and build_print_sheet skips such cells.
        const QImage thumbnail = picture::read_file(paths[p - 1], QSize(kPictureColumnWidth, kPictureRowHeight));
        if (!thumbnail.isNull())
            item->setData(kThumbnailRole, thumbnail);
    }
}

void PrintPage::save_print_picture_checks() {
    PrintSelection &s = selection_;
    s.print_picture_checks_saved = true;
    s.print_picture_checks.clear();
    // Ticks are stored row by row, per_row to a row: row r, picture k is index (r - 1) * per_row +
    // k in column 3k + 1. With per_row 3, r = 2 and k = 1 give index 4 in column 4.
    for (int r = 1; r <= s.print_picture_rows && r <= ui->图片高表->rowCount(); ++r) {
        for (int k = 0; k < s.print_pictures_per_row; ++k)
            s.print_picture_checks.append(tick_at(ui->图片高表, r, 3 * k + 1));
    }
}

void PrintPage::exclude_print_pictures() {
    if (!context().state.library_open || !selection_.print_pictures)
        return;
    // Saved picture ticks are kept here; include_print_pictures drops them when switching back.
    selection_.print_pictures = false;
    fill_print_picture_grid();
}

void PrintPage::include_print_pictures() {
    if (!context().state.library_open || selection_.print_pictures)
        return;
    selection_.print_pictures = true;
    selection_.print_picture_checks_saved = false;
    fill_print_picture_grid();
}

// ---- The sheets ----

std::optional<PersonPrintSheet> PrintPage::build_print_sheet(int kind) {
    const PrintSheetKind sheet_kind = print_sheet_kind(kind);
    if (sheet_kind == kDataSheet) {
        // Rows 2 on of the field grid as it stands: row 2's right block, then left and right.
        QStringList labels;
        // Row 1 and row 2's left block are skipped. A label is taken only when it has text and its
        // tick two columns right is checked, and the labels' order is the grid's reading order.
        for (int r = 2; r <= ui->资料高表->rowCount(); ++r) {
            for (const int c : {0, 4}) {
                if (r == 2 && c == 0)
                    continue;
                const QTableWidgetItem *label = field_cell(r, c);
                if (label && !label->text().isEmpty() && tick_at(ui->资料高表, r, c + 2))
                    labels << label->text();
            }
        }
        const int this_year = dates::split(clock::today()).year;
        return build_data_sheet(record_reader(find_shown_person()), labels, this_year);
    }
    // Any kind other than the two sheets, and a picture sheet while pictures are off, yields no
    // sheet.
    if (sheet_kind != kPictureSheet || ui->不印图片单选框->isChecked())
        return std::nullopt;
    // The ticked cells that hold a picture, row by row; a file that no longer
    // reads is left out like a blank cell.
    QList<QByteArray> pictures;
    int ticked = 0;
    QTableWidget *table = ui->图片高表;
    for (int r = 1; r <= table->rowCount(); ++r) {
        // The step of 3 visits picture columns only, and c + 1 < columnCount ensures the tick
        // column exists.
        for (int c = 0; c + 1 < table->columnCount(); c += 3) {
            const QTableWidgetItem *cell = picture_cell(r, c);
            if (!tick_at(table, r, c + 1) || !cell || cell->data(kThumbnailRole).isNull())
                continue;
            // Counting continues past the limit so the total is known, but bytes are read only for
            // the first kMaxSheetPictures.
            ++ticked;
            if (ticked > kMaxSheetPictures)
                continue;
            // The file is read again from disk. One that no longer reads or decodes is dropped,
            // yet it still counts toward the limit.
            const std::optional<QByteArray> bytes = picture::read_regular_file(cell->data(kPathRole).toString());
            if (bytes && picture::decodes(*bytes))
                pictures.append(*bytes);
        }
    }
    if (ticked > kMaxSheetPictures) {
        ui::show_message(this, kTooManyPictures, kTip);
        return std::nullopt;
    }
    if (pictures.isEmpty()) {
        ui::show_message(this, kNoPictureTicked, kTip);
        return std::nullopt;
    }
    return build_picture_sheet(pictures);
}

bool PrintPage::library_ready() {
    // Both the open flag and the library database are required.
    if (context().state.library_open && context().engine.database(QStringLiteral("人际库")))
        return true;
    ui::show_message(this, kOpenLibraryFirst, kTip);
    return false;
}

void PrintPage::set_printer_for_tests(QPrinter *printer) { test_printer_ = printer; }

void PrintPage::set_preview_handler_for_tests(std::function<void(QPrintPreviewDialog &)> preview) {
    test_preview_ = std::move(preview);
}

void PrintPage::preview_sheet(int kind) {
    if (!library_ready())
        return;
    const std::optional<PersonPrintSheet> sheet = build_print_sheet(kind);
    if (!sheet)
        return;
    QPrinter own(QPrinter::HighResolution);
    // The test printer, when set, replaces the page's own high-resolution printer. Margins are
    // applied before the dialog opens, so the preview shows the sheet's layout.
    QPrinter &printer = test_printer_ ? *test_printer_ : own;
    apply_sheet_margins(*sheet, printer);
    QPrintPreviewDialog dialog(&printer, this);
    // The lambda refers to the local sheet. The dialog is declared after the sheet, so it is
    // destroyed first.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&sheet](QPrinter *p) { render_sheet(*sheet, *p); });
    if (test_preview_)
        test_preview_(dialog);
    else
        dialog.exec();
}

void PrintPage::print_sheet(int kind) {
    if (!library_ready())
        return;
    const std::optional<PersonPrintSheet> sheet = build_print_sheet(kind);
    if (!sheet)
        return;
    // With a test printer set, the print dialog is skipped and the sheet is rendered straight
    // away.
    if (test_printer_) {
        apply_sheet_margins(*sheet, *test_printer_);
        render_sheet(*sheet, *test_printer_);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    apply_sheet_margins(*sheet, printer);
    QPrintDialog dialog(&printer, this);
    // The sheet is rendered only when the dialog is accepted.
    if (dialog.exec() == QDialog::Accepted)
        render_sheet(*sheet, printer);
}

// Everything except the bottom button row scales with the grid height H - 248. Example: H = 888
// gives grid = 640, a 400-pixel field grid at y 40, a 240-pixel picture grid at y 562, and buttons
// at y 820.
void PrintPage::place(int W, int H) {
    const int grid = H - 248; // the field grid takes 5/8 of it, the picture grid 3/8
    ui::place(ui->资料高表, 50, 40, W - 100, grid * 5 / 8);
    ui::place(ui->资料选择外形框, 50, 48 + grid * 5 / 8, W - 100);
    ui::place(ui->图片选择外形框, 50, 96 + grid * 5 / 8, W - 100);
    ui::place(ui->打印图片标签, ui::kKeep, grid * 5 / 8 + 140);
    ui::place(ui->图片高表, 50, grid * 5 / 8 + 162, W - 100, grid * 3 / 8);
    ui::place(ui->资料打印预览按钮, W / 2 - 200, H - 68);
    ui::place(ui->打印资料按钮, W / 2 - 110, H - 68);
    ui::place(ui->图片打印预览按钮, W / 2 + 28, H - 68);
    ui::place(ui->打印图片按钮, W / 2 + 118, H - 68);
}

} // namespace nexalia::printing
