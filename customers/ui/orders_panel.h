// The page 订单信息 of the customer page: the open and the closed orders of
// the shown person, one list shown at a time, the items of the selected
// order, and the two edit pages of 订单编辑高级选择夹 (the order, its items).
// It edits the working order lists of the page's CustomerFields; the items of
// the order on display are held here and stored into the order after every
// change.
#pragma once

#include "customers/customer_edits.h"
#include "customers/customer_fields.h"
#include "people/record_part.h"
#include "platform/ui/marked_list_model.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace nexalia::people {
struct PageContext;
}
namespace Ui {
class OrdersPanel;
}

class QRadioButton;

namespace nexalia::customers {

class OrdersPanel : public QWidget, public people::RecordPart {
    Q_OBJECT

public:
    explicit OrdersPanel(QWidget *parent = nullptr);
    ~OrdersPanel() override;

    // Joins the panel to its page: the page's services and the fields it edits.
    void attach(const people::PageContext &context, CustomerFields &fields);
    // The panel's controls for the customer page's tab control of W × H.
    void place(int W, int H);
    // The items of the order on display.
    const ShownOrderItems &order_items() const { return items_; }

    void show_record(db::Database &rec, bool new_person) override;
    void redisplay() override;
    void set_edit_mode(bool editing) override;
    void clear() override;

private:
    // The list the display radios show (未结订单单选框, 已结订单单选框); none when neither is checked.
    std::optional<OrderList> shown_list() const;
    // The list the edit radios name as the target of 新增 and 修改.
    std::optional<OrderList> target_list() const;
    QRadioButton *display_radio(OrderList which) const;
    QRadioButton *edit_radio(OrderList which) const;
    SelectedList<OrderRecord> &orders(OrderList which);
    // The list in the view, its selected order in the boxes with its items.
    void show_order_list(OrderList which);
    // A display radio was clicked: its list, the order page, the edit radio on that list.
    void show_orders_of(OrderList which);
    void load_order(int row);
    void add_order();
    void modify_order();
    void delete_order();
    void load_order_into_boxes(const OrderRecord &order);
    void clear_order_boxes();
    // No order: page 1 hidden, no items, today in the date box.
    void clear_orders_page();
    OrderRecord order_from_boxes(const QString &items_text) const;
    // The items in their view, the selected one in the boxes.
    void show_order_items();
    void load_order_item(int row);
    void add_order_item();
    void modify_order_item();
    void delete_order_item();
    void load_item_into_boxes(const OrderItemRecord &item);
    void clear_item_boxes();
    OrderItemRecord item_from_boxes() const;
    void store_items_into_selected_order();

    std::unique_ptr<Ui::OrdersPanel> ui;
    const people::PageContext *context_ = nullptr;
    CustomerFields *fields_ = nullptr;
    ShownOrderItems items_;
    ui::SelectedListModel<OrderRecord> *orders_model_ = nullptr;
    ui::SelectedListModel<OrderItemRecord> *items_model_ = nullptr;
    bool editing_ = false;
};

} // namespace nexalia::customers
