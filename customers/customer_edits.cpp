/*
 * Implements the customer-page rules that need no widgets: category toggles, the hit tests and
 * values of the evaluation chart, box texts cleared of separator characters before they enter
 * packed lists, and the date sort and item storage of the order lists. Every function here is
 * stateless. ShownOrderItems holds the displayed order's items text together with the editable
 * list parsed from it.
 */
#include "customers/customer_edits.h"

#include "platform/dates.h"
#include "platform/exchange_sort.h"
#include "platform/text.h"

#include <cmath>

namespace nexalia::customers {

CustomerCategoryText toggle_category(const CustomerCategoryText &categories, int d, bool ticked) {
    if (d < 0 || d > 9)
        return categories;
    // Digit d has two forms, half-width '0'+d and full-width U+FF10+d; for d = 3 these are '3' and
    // '３'. Ticking appends only the half-width form, even when d is already present, while
    // unticking removes both forms.
    const QChar half(u'0' + d), full(char16_t(0xFF10 + d));
    if (ticked)
        return categories + half;
    QString out = categories;
    out.remove(half);
    out.remove(full);
    return out;
}

const QStringList &evaluation_item_names() {
    static const QStringList names = {
        QStringLiteral("经营水平"), QStringLiteral("财务信誉"), QStringLiteral("购买份额"), QStringLiteral("经销份额"),
        QStringLiteral("供货份额"), QStringLiteral("利惠贡献"), QStringLiteral("价值潜力"), QStringLiteral("竞争关系"),
    };
    return names;
}

// Eight equal slots after 66 pixels of margins; a width of 594 gives 66 per slot.
float chart_slot_width(int width) { return float(width - 66) / 8.0f; }

int chart_slot_at(double x, int width) {
    const double d = chart_slot_width(width);
    for (int k = 0; k < kCustomerEvaluationCount; ++k)
        if (x > kChartLeft + k * d + 1e-7 && x < kChartLeft + (k + 1) * d - 1e-7)
            return k;
    return -1;
}

bool chart_legend_hit(double x, double y, int width) {
    const double d = chart_slot_width(width);
    // 8·d + 40 equals width − 26, since 8·d is width − 66.
    return x >= 8 * d + 40 - 1e-7 && x <= 8 * d + 47 + 1e-7 && y >= 18 && y <= 30;
}

QString chart_value_at(double y) {
    // y = 84 gives (150 − 84)/132 × 100 = 50; y = 200 gives about −37.9, rounded to −38, so the
    // result is not limited to 0..100.
    const double v = (kChartBaseline - y) / double(kChartBaseline - kChartTop) * 100.0;
    return QString::number(qint64(std::llround(v)));
}

double evaluation_number(const QString &value) { return text::text_to_number(value); }

QString list_field_from_box(const QString &typed) {
    QString f = text::trim_trailing_blanks(typed);
    // Each list separator is swapped for a look-alike that the goods and order lists do not split
    // on, so a typed field cannot split a packed entry.
    f.replace(kListRecordSep, QStringLiteral("○"));
    f.replace(kListFieldSep, QStringLiteral("□"));
    return f;
}

QString item_field_from_box(const QString &typed) {
    QString f = text::trim_trailing_blanks(typed);
    f.replace(kListRecordSep, QStringLiteral("○"));
    // Item texts sit inside an order's field, so both the list and the item separators must go.
    // None of the replacements is itself a separator, so the order of the replacements does not
    // matter.
    f.replace(kItemRecordSep, QStringLiteral("○"));
    f.replace(kListFieldSep, QStringLiteral("◆"));
    f.replace(kItemFieldSep, QStringLiteral("◇"));
    return f;
}

GoodsRecord goods_from_boxes(const GoodsRecord &t) {
    // The picture path is copied unchanged; picture_path_storable decides separately whether it
    // can be kept.
    return {list_field_from_box(t.number),
            list_field_from_box(t.name),
            list_field_from_box(t.spec),
            list_field_from_box(t.cost),
            list_field_from_box(t.price),
            list_field_from_box(t.unit),
            t.picture_path,
            list_field_from_box(t.description)};
}

OrderRecord order_from_boxes(const OrderRecord &t) {
    // The date and the packed items text are copied unchanged.
    return {list_field_from_box(t.number),
            list_field_from_box(t.title),
            t.date_text,
            list_field_from_box(t.amount_due),
            list_field_from_box(t.amount_paid),
            list_field_from_box(t.status),
            list_field_from_box(t.buyer),
            t.items_text};
}

OrderItemRecord item_from_boxes(const OrderItemRecord &t) {
    return {item_field_from_box(t.goods_number), item_field_from_box(t.name),       item_field_from_box(t.unit),
            item_field_from_box(t.spec),         item_field_from_box(t.unit_price), item_field_from_box(t.quantity),
            item_field_from_box(t.seller)};
}

bool picture_path_storable(const QString &path) {
    return !path.contains(kListFieldSep) && !path.contains(kListRecordSep);
}

void sort_orders_by_date(SelectedList<OrderRecord> &orders, OrderList which) {
    QList<int> keys;
    keys.reserve(orders.items.size());
    // One key per order, in list order, so key i belongs to items[i]; the date becomes a yyyymmdd
    // integer, whose numeric order is the date order.
    for (const OrderRecord &o : orders.items)
        keys.append(dates::date_to_yyyymmdd(dates::text_to_date(o.date_text)));
    const QList<int> order = sorting::exchange_sort_keys(
        keys, which == OrderList::Open ? sorting::Exchange::WhenLess : sorting::Exchange::WhenGreater, orders.selected);
    // The sort returns an index order, which is then applied to the records.
    orders.items = sorting::permuted(orders.items, order);
}

bool store_order_items(SelectedList<OrderRecord> &orders, const QString &items_text) {
    if (!orders.has_selection())
        return false;
    // selected counts from 1, so entry selected − 1 is the one selected; has_selection is checked
    // above before indexing.
    orders.items[orders.selected - 1].items_text = items_text;
    return true;
}

void ShownOrderItems::load(const QString &items_text) {
    // The text is kept as the order holds it; the editable list is parsed from it, and its first
    // entry is selected.
    text = items_text;
    list.items = parse_order_items(text);
    list.select_first();
}

} // namespace nexalia::customers
