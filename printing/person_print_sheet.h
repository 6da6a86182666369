// The printed sheets of one person: the data sheet of the ticked fields and
// the picture sheet of the ticked pictures, as a table in grid units (a
// column of 1600 units fills the printable width) with merged blocks,
// picture columns and text formats. Drawn by sheet_renderer.h.
#pragma once

#include "printing/print_field_grid.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>

#include <optional>

namespace nexalia::printing {

// A rectangle of cells, first and last row and column included.
struct SheetRect {
    int row = 0, column = 0, last_row = 0, last_column = 0;
    bool contains(int r, int c) const { return r >= row && r <= last_row && c >= column && c <= last_column; }
    bool operator==(const SheetRect &) const = default;
};

struct SheetCell {
    QString text;
    QByteArray picture; // the bytes of a picture cell
};

struct SheetFormat {
    SheetRect area;
    bool wrap = false;
    int font_height = 0; // grid units; 0 leaves it
    bool bold = false;
};

struct PersonPrintSheet {
    // Page set-up in 0.1 mm. The bottom margin is not the sheet's own: 10 mm.
    int margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 100, footer_margin = 0;
    QString title;
    QString title_font = QStringLiteral("宋体");
    int title_height = 40; // grid units
    bool title_bold = true;
    QList<int> column_widths; // grid units
    QList<int> row_heights;   // grid units
    QList<SheetRect> merges;
    QSet<int> picture_columns; // pictures fitted to their cells, centred
    QMap<QPair<int, int>, SheetCell> cells;
    QList<SheetFormat> formats;
    // The whole table on one page (scaled down when it is taller than the page).
    bool one_page = false;

    int rows() const { return static_cast<int>(row_heights.size()); }
    int columns() const { return static_cast<int>(column_widths.size()); }
    void set_rows(int count, int height);
    // A blank row at `at` (at or past the end appends) as high as row 0; a
    // merge it falls inside grows by one row, later ones move down.
    void insert_row(int at);
    void merge(int row, int column, int last_row, int last_column);
    // The merge covering the cell, if any.
    std::optional<SheetRect> merge_at(int row, int column) const;
    void set_text(int row, int column, const QString &text) { cells[{row, column}].text = text; }
    void set_picture(int row, int column, const QByteArray &bytes) { cells[{row, column}].picture = bytes; }
    QString text(int row, int column) const { return cells.value({row, column}).text; }
    // The format that applies to a cell: the later formats of a rectangle win.
    SheetFormat format_at(int row, int column) const;
};

enum PrintSheetKind { kNoSheet = 0, kDataSheet = 1, kPictureSheet = 2 };

// The kind of a number: 1 and 2 as they are, any other number none.
PrintSheetKind print_sheet_kind(int kind);

// The printed text of an item of the person read by `read`; `this_year` for 年龄.
QString printable_field_value(const QString &label, const FieldReader &read, int this_year);

// Places pair n: odd n starts a new row (inserting it from row 5 on, its
// columns 3 and 4 merged) and returns true with `row` advanced; even n
// changes nothing and returns false.
bool add_print_sheet_pair_row(PersonPrintSheet &sheet, int n, int &row);

// The data sheet of the person: the fixed name, gender and photo, then the
// ticked items by their labels in the grid's order (rows 2 on, left then right).
PersonPrintSheet build_data_sheet(const FieldReader &read, const QStringList &ticked_labels, int this_year);

inline const QString kNoPictureTicked = QStringLiteral("没有图片被选择，请选择要打印的图片。");
inline const QString kTooManyPictures = QStringLiteral("每次最多可选择8张图片打印，请您重新选择。");
inline constexpr int kMaxSheetPictures = 8;

// The picture sheet of 1 to 8 pictures (their bytes, in order); none for
// another count.
std::optional<PersonPrintSheet> build_picture_sheet(const QList<QByteArray> &pictures);

} // namespace nexalia::printing
