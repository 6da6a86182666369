// The page 客户处理: customer categories, the evaluation chart, the three
// goods lists and the open and closed orders with their items of the shown
// person. Its lists are the working copies in AppState; the record session
// commits and writes them on 保存 and restores them on 取消.
#pragma once

#include "customers/customer_records.h"
#include "people/record_part.h"
#include "people/ui/main_page.h"

#include <QColor>
#include <QImage>

#include <memory>

namespace nexalia::ui {
class ViewLock;
}

namespace Ui {
class CustomersPage;
}

class QPointF;

namespace nexalia::customers {

class CustomersPage : public people::MainPage, public people::RecordPart {
    Q_OBJECT

public:
    explicit CustomersPage(const people::PageContext &context, QWidget *parent = nullptr);
    ~CustomersPage() override;

    QWidget *page_shown(bool edit_mode) override;
    void place(int W, int H) override;
    void main_page_changed() override;
    // The colour of the evaluation chart's bars.
    void set_bar_colour(const QColor &colour);

    // The page's share of showing, editing and saving the shown person.
    void show_record(db::Database &rec, bool new_person) override;
    void redisplay() override;
    void set_edit_mode(bool editing) override;
    bool write_record(db::Database &rec, bool is_me) override;
    void clear() override;

    // Categories.
    void show_customer_categories(const CustomerCategoryText &text);
    void toggle_category(int digit, bool ticked);
    // Evaluation.
    void show_customer_evaluation_chart(const QStringList &values);
    void set_evaluation_bar(const QPointF &pos);
    void store_evaluation_value();
    void set_evaluation_bar_colour(const QColor &colour);
    void hide_colour_picker();
    // Goods: kind 0 需求, 1 经销, 2 供货.
    void show_goods_list(const QList<GoodsRecord> &goods, int selected);
    void show_goods_of_kind(int kind);
    void load_goods_entry(int row);
    void add_goods_entry();
    void modify_goods_entry();
    void delete_goods_entry();
    void view_or_choose_goods_picture();
    void clear_goods_picture();
    // Orders.
    void show_order_list(const QList<OrderRecord> &orders, int selected);
    void show_open_orders();
    void show_closed_orders();
    void load_order(int row);
    void add_order();
    void modify_order();
    void delete_order();
    // Items of the selected order.
    void show_order_items(const QList<OrderItemRecord> &items, int selected);
    void load_order_item(int row);
    void add_order_item();
    void modify_order_item();
    void delete_order_item();

private:
    int shown_goods_kind() const;
    // The kind chosen in 商品属性组合框; -1 after telling the user to choose one.
    int chosen_goods_kind();
    void check_goods_radio(int kind);
    void clear_goods_group();
    void load_goods_into_group(const GoodsRecord &goods);
    void set_goods_picture(const QImage &picture);
    GoodsRecord goods_from_group() const;
    bool open_orders_shown() const;
    bool closed_orders_shown() const;
    void load_order_into_boxes(const OrderRecord &order);
    void clear_order_boxes();
    OrderRecord order_from_boxes(const QString &items_text) const;
    void load_item_into_boxes(const OrderItemRecord &item);
    void clear_item_boxes();
    OrderItemRecord item_from_boxes() const;
    void store_items_into_selected_order();
    void show_shown_lists();

    std::unique_ptr<Ui::CustomersPage> ui;
    ui::ViewLock *lock_ = nullptr; // the record boxes, locked in view mode
    bool has_picture_ = false;
};

} // namespace nexalia::customers
