#include "printing/ui/print_page.h"

#include "ui_print_page.h"

#include "state/app_state.h"

namespace nexalia::printing {

PrintPage::PrintPage(const people::PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::PrintPage>()) {
    ui->setupUi(this);
}

PrintPage::~PrintPage() = default;

QWidget *PrintPage::page_shown(bool edit_mode) {
    (void)edit_mode;
    refill_grids();
    return nullptr;
}

void PrintPage::refill_grids() {
    if (context().state.library_open != 1)
        return;
    // The two selection grids are filled here.
}
} // namespace nexalia::printing
