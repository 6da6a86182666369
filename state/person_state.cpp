#include "state/person_state.h"

#include "customers/customer_records.h"

namespace nexalia::person_state {

namespace {

int first_of(qsizetype count) { return count > 0 ? 1 : 0; }

// Every list with its committed twin and their selections, in the order
// the program commits and restores them.
template <typename Fn> void for_each_list(AppState &s, Fn fn) {
    int none = 0, none_saved = 0;
    fn(s.customer_categories, s.customer_categories_saved, none, none_saved);
    fn(s.customer_evaluation, s.customer_evaluation_saved, none, none_saved);
    fn(s.demand_goods, s.demand_goods_saved, s.demand_goods_selected, s.demand_goods_selected_saved);
    fn(s.distribution_goods, s.distribution_goods_saved, s.distribution_goods_selected,
       s.distribution_goods_selected_saved);
    fn(s.supply_goods, s.supply_goods_saved, s.supply_goods_selected, s.supply_goods_selected_saved);
    fn(s.open_orders, s.open_orders_saved, s.open_order_selected, s.open_order_selected_saved);
    fn(s.closed_orders, s.closed_orders_saved, s.closed_order_selected, s.closed_order_selected_saved);
}

} // namespace

void load_person_lists(AppState &s, const db::Database &rec, bool new_person) {
    s.customer_categories_saved = rec.read_text(QStringLiteral("客户类别"));
    s.customer_evaluation_saved = customers::parse_customer_evaluation(rec.read_text(QStringLiteral("客户评估")));
    s.demand_goods_saved = customers::parse_goods_list(rec.read_text(QStringLiteral("需求商品")));
    s.distribution_goods_saved = customers::parse_goods_list(rec.read_text(QStringLiteral("经销商品")));
    s.supply_goods_saved = customers::parse_goods_list(rec.read_text(QStringLiteral("供货商品")));
    s.open_orders_saved = customers::parse_order_list(rec.read_text(QStringLiteral("未结订单")));
    s.closed_orders_saved = customers::parse_order_list(rec.read_text(QStringLiteral("已结订单")));
    for_each_list(s, [new_person](auto &working, const auto &saved, int &selected, int &selected_saved) {
        working = saved; // the element types are values: a copy shares nothing
        if (new_person)
            selected = selected_saved = first_of(saved.size());
    });
}

void commit_person_lists(AppState &s) {
    for_each_list(s, [](const auto &working, auto &saved, const int &selected, int &selected_saved) {
        saved = working;
        selected_saved = selected;
    });
}

void restore_person_lists(AppState &s) {
    for_each_list(s, [](auto &working, const auto &saved, int &selected, const int &selected_saved) {
        working = saved;
        selected = selected_saved;
    });
}

bool write_person_lists(const AppState &s, db::Database &rec) {
    return rec.write(QStringLiteral("客户类别"), s.customer_categories)
           && rec.write(QStringLiteral("客户评估"), customers::serialize_customer_evaluation(s.customer_evaluation))
           && rec.write(QStringLiteral("需求商品"), customers::serialize_goods_list(s.demand_goods))
           && rec.write(QStringLiteral("经销商品"), customers::serialize_goods_list(s.distribution_goods))
           && rec.write(QStringLiteral("供货商品"), customers::serialize_goods_list(s.supply_goods))
           && rec.write(QStringLiteral("未结订单"), customers::serialize_order_list(s.open_orders))
           && rec.write(QStringLiteral("已结订单"), customers::serialize_order_list(s.closed_orders));
}

} // namespace nexalia::person_state
