#include "people/ui/personal_page.h"

#include "ui_personal_page.h"

#include <QSignalBlocker>

namespace nexalia::people {

PersonalPage::PersonalPage(const PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::PersonalPage>()) {
    ui->setupUi(this);
}

PersonalPage::~PersonalPage() = default;

QWidget *PersonalPage::page_shown(bool edit_mode) {
    return edit_mode ? ui->姓名编辑框2 : nullptr;
}

void PersonalPage::show_gender(int gender) {
    const QSignalBlocker block(ui->性别组合框2);
    ui->性别组合框2->setCurrentIndex(gender);
}
} // namespace nexalia::people
