#include "people/ui/materials_page.h"

#include "ui_materials_page.h"

#include "state/settings.h"

namespace nexalia::people {

MaterialsPage::MaterialsPage(const PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::MaterialsPage>()) {
    ui->setupUi(this);
    ui->画板1->setProperty("pen_colour", settings::from_windows_colour(14215660));
}

MaterialsPage::~MaterialsPage() = default;

QWidget *MaterialsPage::page_shown(bool edit_mode) {
    (void)edit_mode;
    ui->相关资料组合框->setCurrentIndex(0);
    // The related-materials list is loaded here while a library is open.
    ui->等候透明标签->hide();
    return nullptr;
}
} // namespace nexalia::people
