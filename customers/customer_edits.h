// The rules of the customer page that need no widgets: category toggles, the
// evaluation chart's hit areas and values, records built from typed box texts
// (separators replaced so that no typed text can break a packed list), the
// list operations with their 1-based selection numbers (0 = none), and the
// date sorts of the order lists.
#pragma once

#include "customers/customer_records.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace nexalia::customers {

// ---- categories ------------------------------------------------------------

// The category text after a click on the box of digit d (0..9): ticked
// appends d (also when present); unticked removes every d, half- and
// full-width.
CustomerCategoryText toggle_category(const CustomerCategoryText &categories, int d, bool ticked);

// ---- evaluation chart --------------------------------------------------------

// The eight evaluation items in chart order.
const QStringList &evaluation_item_names();

// The chart's fixed geometry: the plot maps 0..100 onto y = 150..18; slot k
// spans 36 + k·d .. 36 + (k + 1)·d with d = (W − 66) / 8.
constexpr int kChartBaseline = 150;
constexpr int kChartTop = 18;
constexpr int kChartLeft = 36;
float chart_slot_width(int width);
// The slot whose open interval holds x (1e-7 tolerance at the bounds), -1 for none.
int chart_slot_at(double x, int width);
// The legend box: W − 26 ≤ x ≤ W − 19 and 18 ≤ y ≤ 30.
bool chart_legend_hit(double x, double y, int width);
// The value a click at y sets: the nearest whole number of (150 − y)/132 × 100, unclamped.
QString chart_value_at(double y);
// The number drawn for a value text (its leading number, 0 for none).
double evaluation_number(const QString &value);
// The value box takes digits only, at most this many.
constexpr int kEvaluationValueMaxLength = 10;

// ---- records from box texts ----------------------------------------------------

// Trailing blanks removed; in goods and order fields "◎" → "○" and "■" → "□".
QString list_field_from_box(const QString &typed);
// Trailing blanks removed; "◎", "⊙" → "○", "■" → "◆", "□" → "◇".
QString item_field_from_box(const QString &typed);
// Fields 1–6 and 8 through list_field_from_box; the picture path as it is.
GoodsRecord goods_from_boxes(const GoodsRecord &typed);
// Fields 1, 2 and 4–7 through list_field_from_box; the date and items as they are.
OrderRecord order_from_boxes(const OrderRecord &typed);
OrderItemRecord item_from_boxes(const OrderItemRecord &typed);
// A picture path that holds a list separator cannot be stored.
bool picture_path_storable(const QString &path);

// ---- list operations ------------------------------------------------------------

inline int first_selection(qsizetype count) { return count > 0 ? 1 : 0; }

// Appends and selects the new last entry.
template <class T> void append_selected(QList<T> &list, int &selected, const T &record) {
    list.append(record);
    selected = int(list.size());
}

// An empty list gets the record as its first entry (selected); otherwise the
// selected entry is replaced. False, and nothing changed, when the selection
// names no entry.
template <class T> bool replace_selected(QList<T> &list, int &selected, const T &record) {
    if (list.isEmpty()) {
        append_selected(list, selected, record);
        return true;
    }
    if (selected < 1 || selected > list.size())
        return false;
    list[selected - 1] = record;
    return true;
}

// Removes the selected entry (nothing when the selection is 0 or beyond the
// list); the first entry becomes selected, 0 when none remains. False when
// the selection was 0 (nothing to do).
template <class T> bool remove_selected(QList<T> &list, int &selected) {
    if (selected <= 0)
        return false;
    if (selected <= list.size())
        list.removeAt(selected - 1);
    selected = first_selection(list.size());
    return true;
}

// Moves an entry between lists: the selected entry of `from` is removed (none
// when its selection is 0), its selection becomes its first entry or 0, and
// the record is appended to `to` and selected there.
template <class T>
void move_selected(QList<T> &from, int &from_selected, QList<T> &to, int &to_selected, const T &record) {
    if (from_selected >= 1 && from_selected <= from.size())
        from.removeAt(from_selected - 1);
    from_selected = first_selection(from.size());
    append_selected(to, to_selected, record);
}

// ---- orders ------------------------------------------------------------------------

enum class OrderList { Open, Closed };

// Sorts by the order dates (open: earliest first, closed: latest first) with
// the program's exchange sequence; returns the selection, which follows its order.
int sort_orders_by_date(QList<OrderRecord> &orders, int selected, OrderList which);
int sort_open_orders_by_date(QList<OrderRecord> &orders, int selected);
int sort_closed_orders_by_date(QList<OrderRecord> &orders, int selected);

// Stores items_text as field 8 of the selected order; false (nothing
// written) when the selection names no order.
bool store_order_items(QList<OrderRecord> &orders, int selected, const QString &items_text);

} // namespace nexalia::customers
