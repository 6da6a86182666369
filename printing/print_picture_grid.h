// The picture selection grid of the print page (图片高表) without widgets:
// the picture list of a person, the pictures per row for a width, the
// columns, where each picture goes and the ticks with their saved copy.
//
// P pictures to a row: picture k of a row (from 0) in column 3k (100 wide),
// its tick in column 3k + 1 (40 wide), a 25-wide gap column 3k + 2 between
// pictures. Row 0 is the heading (25 high), picture rows are 100 high.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace nexalia::printing {

inline constexpr int kPictureColumnWidth = 100;
inline constexpr int kPictureTickWidth = 40;
inline constexpr int kPictureGapWidth = 25;
inline constexpr int kPictureHeadingHeight = 25;
inline constexpr int kPictureRowHeight = 100;
inline const QString kPictureHeading = QStringLiteral("图片");
inline const QString kPictureTickHeading = QStringLiteral("选择");

// The picture paths of a stored 图片资料 list (the materials page's reading).
QStringList print_picture_paths(const QString &stored, const QString &program_drive);

// P = floor((W + 25) / 165): 0 when not even one picture fits (W < 140).
int print_pictures_per_row(int width);
// The 3P − 1 column widths; none for P 0.
QList<int> print_picture_column_widths(int per_row);
// ceil(n / P); 0 for no picture or P 0.
int print_picture_rows(int pictures, int per_row);

struct PictureCell {
    int row = 0;    // 1-based grid row
    int column = 0; // the picture column; the tick is one to its right
};
// Where picture p (1-based) goes.
PictureCell print_picture_cell(int picture, int per_row);

// The ticks of the tick cells in row order (rows × P, the last row's cells
// past the last picture included) as a fill leaves them: unticked, then the
// saved entries applied to pictures 1 to min(n, entries) when saved.
QList<bool> print_picture_ticks(int pictures, int per_row, bool saved, const QList<bool> &checks);

} // namespace nexalia::printing
