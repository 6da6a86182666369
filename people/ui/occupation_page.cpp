#include "people/ui/occupation_page.h"

#include "ui_occupation_page.h"

namespace nexalia::people {

OccupationPage::OccupationPage(const PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::OccupationPage>()) {
    ui->setupUi(this);
}

OccupationPage::~OccupationPage() = default;

QWidget *OccupationPage::page_shown(bool edit_mode) {
    return edit_mode ? ui->职业类型组合框 : nullptr;
}
} // namespace nexalia::people
