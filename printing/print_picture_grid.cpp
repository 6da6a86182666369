/*
 * Computes the picture grid's layout as plain numbers: pictures per row from a width, the column
 * widths, the row count, each picture's cell and the initial ticks. Picture paths come from the
 * materials list reader.
 */
#include "printing/print_picture_grid.h"

#include "people/material_list.h"

namespace nexalia::printing {

QStringList print_picture_paths(const QString &stored, const QString &program_drive) {
    return people::materials::read_list(stored, program_drive);
}

// For example, a width of 304 fits one picture and a width of 305 fits two.
int print_pictures_per_row(int width) { return width < 140 ? 0 : (width + 25) / 165; }

QList<int> print_picture_column_widths(int per_row) {
    QList<int> widths;
    for (int k = 0; k < per_row; ++k) {
        widths << kPictureColumnWidth << kPictureTickWidth;
        if (k < per_row - 1)
            widths << kPictureGapWidth;
    }
    return widths;
}

int print_picture_rows(int pictures, int per_row) {
    return pictures <= 0 || per_row <= 0 ? 0 : (pictures + per_row - 1) / per_row;
}

PictureCell print_picture_cell(int picture, int per_row) {
    // per_row must be positive, since it divides here.
    return {(picture - 1) / per_row + 1, 3 * ((picture - 1) % per_row)};
}

QList<bool> print_picture_ticks(int pictures, int per_row, bool saved, const QList<bool> &checks) {
    // The list covers every tick cell of full rows; saved entries go only to real pictures.
    QList<bool> ticks(print_picture_rows(pictures, per_row) * per_row, false);
    if (saved) {
        for (qsizetype p = 0; p < pictures && p < checks.size(); ++p)
            ticks[p] = checks[p];
    }
    return ticks;
}

} // namespace nexalia::printing
