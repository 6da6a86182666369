#include "search/ui/search_page.h"

#include "ui_search_page.h"

#include "state/settings.h"

namespace nexalia::search {

SearchPage::SearchPage(const people::PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::SearchPage>()) {
    ui->setupUi(this);
    for (QWidget *radio : std::initializer_list<QWidget *>{ui->所有记录单选框, ui->一般信息单选框, ui->个人信息单选框,
                                                          ui->职业信息单选框, ui->相关资料单选框}) {
        QPalette p = radio->palette();
        p.setColor(QPalette::Window, settings::from_windows_colour(16514043));
        radio->setPalette(p);
        radio->setAutoFillBackground(true);
    }
}

SearchPage::~SearchPage() = default;

QWidget *SearchPage::page_shown(bool edit_mode) {
    (void)edit_mode;
    return ui->搜索编辑框;
}
} // namespace nexalia::search
