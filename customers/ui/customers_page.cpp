#include "customers/ui/customers_page.h"

#include "ui_customers_page.h"

namespace nexalia::customers {

CustomersPage::CustomersPage(const people::PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::CustomersPage>()) {
    ui->setupUi(this);
}

CustomersPage::~CustomersPage() = default;

QWidget *CustomersPage::page_shown(bool edit_mode) {
    return edit_mode ? ui->客户概况编辑框 : nullptr;
}

void CustomersPage::main_page_changed() { ui->客户评估颜色选择器->hide(); }

void CustomersPage::set_bar_colour(const QColor &colour) { ui->客户评估柱状图控件->setProperty("bar_colour", colour); }
} // namespace nexalia::customers
