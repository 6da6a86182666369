#include "people/ui/general_page.h"

#include "ui_general_page.h"

#include "state/settings.h"

#include <QSignalBlocker>

namespace nexalia::people {

GeneralPage::GeneralPage(const PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::GeneralPage>()) {
    ui->setupUi(this);
    QPalette age = ui->年龄外形框->palette();
    age.setColor(QPalette::WindowText, settings::from_windows_colour(12426875));
    ui->年龄外形框->setPalette(age);
}

GeneralPage::~GeneralPage() = default;

QWidget *GeneralPage::page_shown(bool edit_mode) {
    return edit_mode ? ui->姓名编辑框1 : nullptr;
}

void GeneralPage::show_gender(int gender) {
    const QSignalBlocker block(ui->性别组合框1);
    ui->性别组合框1->setCurrentIndex(gender);
}
} // namespace nexalia::people
