/*
 * Converts the customer fields of a person record between their packed texts and records. Goods
 * and order lists use eight fields with the list separators and order items use seven with the
 * item separators, all through parse_packed_records and serialize_packed_records. The evaluation
 * is split and joined here on the record separator alone. Picture paths pass through portable_path
 * with "⊙" marking the program drive.
 */
#include "customers/customer_records.h"

#include "customers/packed_records.h"
#include "platform/portable_path.h"
#include "platform/text.h"

namespace nexalia::customers {

namespace {

// Matches the eight members of GoodsRecord and OrderRecord; parsing pads or cuts every record to
// this count, so the f[0]..f[7] reads below stay in range.
constexpr int kListFieldCount = 8;
// The seven members of OrderItemRecord, read below as f[0]..f[6].
constexpr int kItemFieldCount = 7;

const QString kProgramDriveMark = QStringLiteral("⊙");

QList<QStringList> list_records(const QString &text) {
    return parse_packed_records(text, kListFieldCount, kListFieldSep, kListRecordSep);
}

QString list_text(const QList<QStringList> &records) {
    return serialize_packed_records(records, kListFieldCount, kListFieldSep, kListRecordSep);
}

} // namespace

bool has_customer_category(const CustomerCategoryText &categories, int d) {
    if (d < 0 || d > 9)
        return false;
    // Blanks are removed and full-width characters made half-width first, so '３' and ' 3' both
    // count for d = 3; a d outside 0..9 is never found.
    return text::to_half_width(text::remove_blanks(categories)).contains(QChar(u'0' + d));
}

QStringList parse_customer_evaluation(const CustomerEvaluationText &text) {
    QStringList values;
    if (!text.isEmpty()) {
        // Eight values each followed by '◎' split into nine pieces, the last one empty, which the
        // cut to eight drops.
        values = text::split_keep_empty(text::remove_blanks(text), kListRecordSep);
        if (values.size() > kCustomerEvaluationCount)
            values.erase(values.begin() + kCustomerEvaluationCount, values.end());
    }
    // A short or damaged text still gives eight values for the chart and the save.
    while (values.size() < kCustomerEvaluationCount)
        values.append(QStringLiteral("0"));
    return values;
}

CustomerEvaluationText serialize_customer_evaluation(const QStringList &values) {
    // An empty list gives the empty field rather than eight '0', so a cleared evaluation stores
    // nothing; a longer list is cut to its first eight values.
    if (values.isEmpty())
        return QString();
    QString text;
    for (int i = 0; i < kCustomerEvaluationCount; ++i)
        text += (i < values.size() ? values.at(i) : QStringLiteral("0")) + kListRecordSep;
    return text;
}

QList<GoodsRecord> parse_goods_list(const QString &text) {
    QList<GoodsRecord> goods;
    for (const QStringList &f : list_records(text))
        goods.append({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
    return goods;
}

QString serialize_goods_list(const QList<GoodsRecord> &goods) {
    QList<QStringList> records;
    for (const GoodsRecord &g : goods)
        records.append({g.number, g.name, g.spec, g.cost, g.price, g.unit, g.picture_path, g.description});
    return list_text(records);
}

QList<OrderRecord> parse_order_list(const QString &text) {
    QList<OrderRecord> orders;
    // Field 8 is the order's items, still packed with the item separators; parse_order_items
    // unpacks it when the order is shown.
    for (const QStringList &f : list_records(text))
        orders.append({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
    return orders;
}

QString serialize_order_list(const QList<OrderRecord> &orders) {
    QList<QStringList> records;
    for (const OrderRecord &o : orders)
        records.append({o.number, o.title, o.date_text, o.amount_due, o.amount_paid, o.status, o.buyer, o.items_text});
    return list_text(records);
}

QList<OrderItemRecord> parse_order_items(const QString &text) {
    QList<OrderItemRecord> items;
    for (const QStringList &f : parse_packed_records(text, kItemFieldCount, kItemFieldSep, kItemRecordSep))
        items.append({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
    return items;
}

QString serialize_order_items(const QList<OrderItemRecord> &items) {
    QList<QStringList> records;
    for (const OrderItemRecord &i : items)
        records.append({i.goods_number, i.name, i.unit, i.spec, i.unit_price, i.quantity, i.seller});
    return serialize_packed_records(records, kItemFieldCount, kItemFieldSep, kItemRecordSep);
}

// All three picture functions pass the same mark, so from_stored reads back the drive that
// to_stored replaced.
QString goods_picture_to_stored(const QString &path, const QString &program_drive) {
    return portable_path::to_stored(path, program_drive, kProgramDriveMark);
}

QString goods_picture_from_stored(const QString &stored, const QString &program_drive) {
    return portable_path::from_stored(stored, program_drive, kProgramDriveMark);
}

bool goods_picture_reads_back(const QString &path, const QString &program_drive) {
    return portable_path::reads_back(path, program_drive, kProgramDriveMark);
}

} // namespace nexalia::customers
