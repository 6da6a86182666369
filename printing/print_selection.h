// What the print page keeps between the fills of its two grids: the shape of
// the last fills, the user's ticks with the flag that they are to be applied
// again, and the listing each pair of radio buttons chose last (which only
// decides whether a click on one refills its grid).
#pragma once

#include <QList>

namespace nexalia::printing {

struct PrintSelection {
    // The field grid: its last row with items, the ticks two to a row
    // (row 1 left, row 1 right, …), and 显示所有资料 chosen.
    int print_field_rows = 0;
    QList<bool> print_field_checks;
    bool print_field_checks_saved = false;
    bool print_all_fields = false;
    // The picture grid: pictures to a row and its last row, the ticks in
    // picture order (then the empty tick cells of the last row), and
    // 我要打印图片 chosen.
    int print_pictures_per_row = 0;
    int print_picture_rows = 0;
    QList<bool> print_picture_checks;
    bool print_picture_checks_saved = false;
    bool print_pictures = false;
};

} // namespace nexalia::printing
