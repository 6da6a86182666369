// The customer fields of the shown person as the customer page holds them:
// each as a working copy, which the page edits, and a committed copy, as the
// record holds it. Showing a person loads both; a save writes the working
// copies of the fields the user changed and then commits them; a cancel
// restores them. No widgets.
#pragma once

#include "customers/customer_edits.h"
#include "customers/customer_records.h"
#include "platform/selected_list.h"

#include <array>

namespace nexalia::db {
class Database;
}

namespace nexalia::customers {

// A value with its working and committed copy.
template <class V> struct EditedValue {
    V working, committed;

    void load(const V &stored) { working = committed = stored; }
    void commit() { committed = working; }
    void restore() { working = committed; }
    void clear() { working = committed = V(); }
    bool changed() const { return working != committed; }
};

// The goods lists by kind, the items of 商品属性组合框.
enum GoodsKind { kDemandGoods = 0, kDistributionGoods = 1, kSupplyGoods = 2 };
constexpr int kGoodsKindCount = 3;

struct CustomerFields {
    EditedValue<CustomerCategoryText> categories; // 客户类别
    EditedValue<QStringList> evaluation;          // 客户评估: eight values once loaded
    std::array<EditedList<GoodsRecord>, kGoodsKindCount> goods;
    EditedList<OrderRecord> open_orders, closed_orders;

    EditedList<OrderRecord> &orders(OrderList which) { return which == OrderList::Open ? open_orders : closed_orders; }
    const EditedList<OrderRecord> &orders(OrderList which) const {
        return which == OrderList::Open ? open_orders : closed_orders;
    }

    // Both copies from the current record of rec; a new person's lists start
    // on their first entry, the same person's keep their selections.
    void load(const db::Database &rec, bool new_person);
    // Writes the working copy of every field the user changed into the
    // current record of rec; a field nobody changed keeps its stored bytes
    // (the page would not always write them back as they were read). False
    // when a write failed.
    bool write(db::Database &rec) const;
    void commit();
    void restore();
    // No person: every copy empty.
    void clear();
};

} // namespace nexalia::customers
