// The customer fields of a person record and their packed text formats:
// customer categories, the customer evaluation, goods lists and order lists
// with the items of each order.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace nexalia::customers {

// 客户类别: one digit "0".."9" per ticked category.
using CustomerCategoryText = QString;

// Number of customer categories ("0" 需求 .. "9" 潜在合作).
constexpr int kCustomerCategoryCount = 10;

// True when digit d (0..9) occurs in the category text after blanks are
// removed and full-width characters made half-width.
bool has_customer_category(const CustomerCategoryText &categories, int d);

// 客户评估: eight number texts, each followed by "◎".
using CustomerEvaluationText = QString;

constexpr int kCustomerEvaluationCount = 8;

// Empty text: eight "0". Otherwise blanks removed, split on "◎", at most eight
// pieces; fewer pieces are filled up with "0" so that there are always eight.
QStringList parse_customer_evaluation(const CustomerEvaluationText &text);

// The first eight values each followed by "◎"; an empty list gives the empty
// text (a shorter list is filled up with "0").
CustomerEvaluationText serialize_customer_evaluation(const QStringList &values);

// One goods entry of a goods list (需求商品, 经销商品, 供货商品).
struct GoodsRecord {
    QString number;       // 商品编号
    QString name;         // 名称
    QString spec;         // 规格
    QString cost;         // 成本
    QString price;        // 报价
    QString unit;         // 单位
    QString picture_path; // picture file path, program drive written as "⊙"
    QString description;  // 简介

    bool operator==(const GoodsRecord &) const = default;
};

// One item of an order.
struct OrderItemRecord {
    QString goods_number; // 商品编号
    QString name;         // 名称
    QString unit;         // 单位
    QString spec;         // 规格
    QString unit_price;   // 销售单价
    QString quantity;     // 数量
    QString seller;       // 卖方人员

    bool operator==(const OrderItemRecord &) const = default;
};

// One order of an order list (未结订单, 已结订单).
struct OrderRecord {
    QString number;      // 订单编号
    QString title;       // 订单标题
    QString date_text;   // order date text
    QString amount_due;  // 应付金额
    QString amount_paid; // 实付金额
    QString status;      // 处理情况
    QString buyer;       // 买方人员
    QString items_text;  // the order's items, packed with "□" and "⊙"

    bool operator==(const OrderRecord &) const = default;
};

// Separators of the packed lists.
inline const QString kListFieldSep = QStringLiteral("■");
inline const QString kListRecordSep = QStringLiteral("◎");
inline const QString kItemFieldSep = QStringLiteral("□");
inline const QString kItemRecordSep = QStringLiteral("⊙");

// Goods lists: eight fields each followed by "■", then "◎".
QList<GoodsRecord> parse_goods_list(const QString &text);
QString serialize_goods_list(const QList<GoodsRecord> &goods);

// Order lists: the format of the goods lists; the items text is kept as it is.
QList<OrderRecord> parse_order_list(const QString &text);
QString serialize_order_list(const QList<OrderRecord> &orders);

// Items of one order: seven fields each followed by "□", then "⊙".
QList<OrderItemRecord> parse_order_items(const QString &text);
QString serialize_order_items(const QList<OrderItemRecord> &items);

// A chosen picture path as stored: a leading program drive followed by "/"
// becomes "⊙" (portable_path::to_stored); "\" becomes "/".
QString goods_picture_to_stored(const QString &path, const QString &program_drive);
// The stored path with a leading "⊙" replaced by program_drive and "\" made "/".
QString goods_picture_from_stored(const QString &stored, const QString &program_drive);
// True when a chosen path reads back as itself once stored: a "\" in a file
// name would read back as "/", naming another file.
bool goods_picture_reads_back(const QString &path, const QString &program_drive);

} // namespace nexalia::customers
