// The page 客户处理: the customer data of the shown person on the three pages
// of 客户选择夹, each a panel of its own (客户信息: categories, evaluation
// chart and overview; 商品信息: the goods lists; 订单信息: the orders and
// their items). The page holds the person's customer fields, which the panels
// edit, and takes part in showing and saving the person for them all.
#pragma once

#include "customers/customer_fields.h"
#include "people/record_part.h"
#include "people/ui/main_page.h"

#include <QColor>

#include <memory>

namespace Ui {
class CustomersPage;
}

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
    void commit_working() override;
    void restore_working() override;
    void clear() override;

    // What the page holds of the shown person (the tests look at it).
    const CustomerFields &fields() const { return fields_; }
    const ShownOrderItems &order_items() const;

private:
    QList<people::RecordPart *> panels() const;

    std::unique_ptr<Ui::CustomersPage> ui;
    CustomerFields fields_;
};

} // namespace nexalia::customers
