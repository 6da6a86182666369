// The field selection grid of the print page (资料高表) without widgets: the
// items of a person listed for the data sheet, their labels and data-present
// texts, the column widths, and the tick state with its saved copy.
//
// Items are numbered from 1 in listing order; item n lies in row (n + 1) / 2,
// odd n in the left block (label column 0, text 1, tick 2), even n in the
// right block (label 4, text 5, tick 6). Row 0 is the heading. Items 1 to 3
// (姓名, 性别, 照片) are fixed: always ticked, their ticks locked.
#pragma once

#include "db/record_db.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>

namespace nexalia::printing {

// Reads one field of the person by name; an invalid QVariant for a person
// that was not found (every field then counts as empty).
using FieldReader = std::function<QVariant(const QString &field)>;
// The reader of the current record of a database, or of no record (nullptr).
FieldReader record_reader(const db::Database *record);

// Which items the grid lists.
enum class FieldListing { WithData, All, None };

inline constexpr int kFieldGridColumns = 7;
inline constexpr int kFixedFieldItems = 3;
// The heading texts of row 0, columns 0 to 6 (column 3 empty).
extern const std::array<QString, kFieldGridColumns> kFieldGridHeadings;
inline const QString kFixedItemText = QStringLiteral("默认项目");
inline const QString kHasDataText = QStringLiteral("有数据");
inline const QString kNoDataText = QStringLiteral("没数据");

// Column widths for a grid W pixels wide: floor(W × k / 35), k = 8 4 4 2 8 4 4.
std::array<int, kFieldGridColumns> print_field_column_widths(int width);

struct PrintFieldItem {
    QString label;
    QString data_text; // "默认项目", "有数据" or "没数据"
    bool fixed = false;
};

class PrintFieldGrid {
public:
    QList<PrintFieldItem> items; // item n at index n - 1

    // print_field_rows: the last row that holds items.
    int rows() const { return static_cast<int>((items.size() + 1) / 2); }
    // The item in row r (1-based) of the left (right == false) or right
    // block; nullptr for an empty block.
    const PrintFieldItem *item_at(int row, bool right) const;
    // Whether the tick of the block can be changed by the user.
    bool tick_editable(int row, bool right) const;
    // The ticks, two per row in row order (row 1 left, row 1 right, …),
    // as a fill leaves them: fixed items ticked, the rest unticked, then the
    // saved ticks applied by position when `saved` is true (entries past the
    // last row change nothing).
    QList<bool> initial_ticks(bool saved, const QList<bool> &checks) const;
    // 勾选全部: ticks every block of rows 2 on that holds an item.
    void check_all(QList<bool> &ticks) const;
    // 清空选择: unticks every block of rows 2 on, except the fixed 照片.
    void clear_all(QList<bool> &ticks) const;
};

// The birthday tests: the all-fields one (not 1899-12-30) and the one of the
// listing with data (neither 1899-12-30 nor 0100-01-01 and earlier).
bool birthday_listed_all(const QVariant &birth_date);
bool birthday_listed_with_data(const QVariant &birth_date);

// The grid for the person read by `read` under the listing.
PrintFieldGrid build_print_field_grid(const FieldReader &read, FieldListing listing);

// The condition that finds the shown person: 项目编号 within 1e-7 of number.
db::Condition print_grid_person_condition(int record_id);

} // namespace nexalia::printing
