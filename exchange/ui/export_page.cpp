#include "exchange/ui/export_page.h"

#include "ui_export_page.h"

namespace nexalia::exchange {

ExportPage::ExportPage(const people::PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::ExportPage>()) {
    ui->setupUi(this);
}

ExportPage::~ExportPage() = default;

QWidget *ExportPage::page_shown(bool edit_mode) {
    (void)edit_mode;
    return nullptr;
}
} // namespace nexalia::exchange
