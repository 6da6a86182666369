#include "platform/ui/tabs.h"

#include <QTabBar>
#include <QTabWidget>

namespace nexalia::ui {

void set_tab_shown(QTabWidget *tabs, int index, bool shown) {
    tabs->setTabVisible(index, shown);
    // The bar's tab, not QTabWidget::setTabEnabled, which disables the page widget too.
    tabs->tabBar()->setTabEnabled(index, shown);
}

} // namespace nexalia::ui
