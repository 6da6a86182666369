/*
 * Loads, writes, commits, restores and clears the customer fields of a person record, each held as
 * a working and committed pair. The stored field names are fixed here. load parses each field's
 * text into both copies, and write serializes back only the working copies that differ from their
 * committed ones. write leaves the copies as they are; committing after a save and restoring after
 * a cancel are separate calls.
 */
#include "customers/customer_fields.h"

#include "db/record_db.h"

namespace nexalia::customers {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString kCategoriesField = u"客户类别"_s;
const QString kEvaluationField = u"客户评估"_s;
const std::array<QString, kGoodsKindCount> kGoodsFields = {u"需求商品"_s, u"经销商品"_s, u"供货商品"_s};
const QString kOpenOrdersField = u"未结订单"_s;
const QString kClosedOrdersField = u"已结订单"_s;

// Every field's pair of copies.
template <class Fields, class Fn> void for_each_field(Fields &f, Fn fn) {
    // The seven pairs are the categories, the evaluation, the three goods lists and both order
    // lists. commit, restore and clear all go through this, so a field added here reaches all
    // three.
    fn(f.categories);
    fn(f.evaluation);
    for (auto &g : f.goods)
        fn(g);
    fn(f.open_orders);
    fn(f.closed_orders);
}

// Writes the working copy in its stored form, only when the user changed it.
template <class Copies, class TextOf>
bool write_changed(db::Database &rec, const QString &field, const Copies &copies, TextOf text_of) {
    // An unchanged field returns true without a write, so its stored bytes stay as they were read.
    return !copies.changed() || rec.write(field, text_of(copies.working));
}

QString goods_text(const SelectedList<GoodsRecord> &goods) { return serialize_goods_list(goods.items); }
QString orders_text(const SelectedList<OrderRecord> &orders) { return serialize_order_list(orders.items); }

} // namespace

void CustomerFields::load(const db::Database &rec, bool new_person) {
    categories.load(rec.read_text(kCategoriesField));
    evaluation.load(parse_customer_evaluation(rec.read_text(kEvaluationField)));
    for (int k = 0; k < kGoodsKindCount; ++k)
        goods[k].load(parse_goods_list(rec.read_text(kGoodsFields[k])), new_person);
    open_orders.load(parse_order_list(rec.read_text(kOpenOrdersField)), new_person);
    closed_orders.load(parse_order_list(rec.read_text(kClosedOrdersField)), new_person);
}

bool CustomerFields::write(db::Database &rec) const {
    // Categories are stored as their own text. The chain of && stops at the first failed write and
    // leaves the later fields unwritten.
    bool ok = write_changed(rec, kCategoriesField, categories, [](const QString &text) { return text; })
              && write_changed(rec, kEvaluationField, evaluation, serialize_customer_evaluation);
    for (int k = 0; k < kGoodsKindCount; ++k)
        ok = ok && write_changed(rec, kGoodsFields[k], goods[k], goods_text);
    return ok && write_changed(rec, kOpenOrdersField, open_orders, orders_text)
           && write_changed(rec, kClosedOrdersField, closed_orders, orders_text);
}

void CustomerFields::commit() {
    for_each_field(*this, [](auto &copies) { copies.commit(); });
}

void CustomerFields::restore() {
    for_each_field(*this, [](auto &copies) { copies.restore(); });
}

void CustomerFields::clear() {
    for_each_field(*this, [](auto &copies) { copies.clear(); });
}

} // namespace nexalia::customers
