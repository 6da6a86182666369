// The rules of the customer page that need no widgets: category toggles, the
// evaluation chart's hit areas and values, records built from typed box texts
// (separators replaced so that no typed text can break a packed list), the
// date sorts of the order lists and the items of the order on display.
#pragma once

#include "customers/customer_records.h"
#include "platform/selected_list.h"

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
// A picture path that holds a list separator cannot be stored (see also
// goods_picture_reads_back).
bool picture_path_storable(const QString &path);

// ---- orders ------------------------------------------------------------------------

enum class OrderList { Open, Closed };

// Sorts by the order dates (open: earliest first, closed: latest first) with
// the program's exchange sequence; the selection follows its order.
void sort_orders_by_date(SelectedList<OrderRecord> &orders, OrderList which);

// Stores items_text as field 8 of the selected order; false (nothing
// written) when no order is selected.
bool store_order_items(SelectedList<OrderRecord> &orders, const QString &items_text);

// The items of the order on display: its field 8 as the order holds it, and
// the items parsed from it, which the user edits.
struct ShownOrderItems {
    QString text;
    SelectedList<OrderItemRecord> list;

    // The items of an order, the first selected.
    void load(const QString &items_text);
    void clear() { *this = {}; }
};

} // namespace nexalia::customers
