#include "relations/ui/interpersonal_page.h"

#include "ui_interpersonal_page.h"

#include "platform/ui/tabs.h"
#include "state/app_state.h"

namespace nexalia::relations {

InterpersonalPage::InterpersonalPage(const people::PageContext &context, QWidget *parent)
    : MainPage(context, parent), ui(std::make_unique<Ui::InterpersonalPage>()) {
    ui->setupUi(this);
}

InterpersonalPage::~InterpersonalPage() = default;

QWidget *InterpersonalPage::page_shown(bool edit_mode) {
    // The user's own record shows the own plans and data; anyone else the
    // plans with them and their evaluation.
    const bool me = context().state.current_item_name == QStringLiteral("我");
    QTabWidget *inner = ui->人际选择夹;
    for (int i = 0; i < inner->count(); ++i)
        ui::set_tab_shown(inner, i, me ? (i == 1 || i == 2) : (i == 4 || i == 5));
    if (!edit_mode)
        return nullptr;
    return me ? static_cast<QWidget *>(ui->角色主题编辑框) : static_cast<QWidget *>(ui->交往主题编辑框);
}

void InterpersonalPage::hide_my_relation_energy() {
    ui->关系能量按钮->setText(QStringLiteral("显示我的关系能量"));
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->我的权力能量透明标签, ui->我的商业能量透明标签, ui->我的人际能量透明标签, ui->我的技术能量透明标签,
             ui->我的债务风险透明标签, ui->我的违法风险透明标签, ui->目前趋向透明标签, ui->我的发展意向透明标签,
             ui->意向组合框, ui->交往级别设置按钮, ui->人际交往建议透明标签, ui->建议超级编辑框})
        w->hide();
}
} // namespace nexalia::relations
