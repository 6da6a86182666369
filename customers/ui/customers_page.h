// The page 客户处理: customer categories, evaluation chart, goods and orders.
#pragma once

#include "people/record_part.h"
#include "people/ui/main_page.h"

#include <QColor>

#include <memory>

namespace Ui { class CustomersPage; }

namespace nexalia::customers {

class CustomersPage : public people::MainPage, public people::RecordPart {
    Q_OBJECT

public:
    explicit CustomersPage(const people::PageContext &context, QWidget *parent = nullptr);
    ~CustomersPage() override;

    QWidget *page_shown(bool edit_mode) override;
    void main_page_changed() override;
    // The colour of the evaluation chart's bars.
    void set_bar_colour(const QColor &colour);

private:
    std::unique_ptr<Ui::CustomersPage> ui;
};

} // namespace nexalia::customers
