#include "platform/ui/tabs.h"

#include <QTabBar>
#include <QTabWidget>

namespace nexalia::ui {

void set_tab_shown(QTabWidget *tabs, int index, bool shown) {
    // QTabBar::setTabVisible without a change clears the bar's pending relayout: a hidden
    // bar would then keep tab positions worked out halfway through a change of pages.
    if (tabs->isTabVisible(index) != shown)
        tabs->setTabVisible(index, shown);
    // The bar's tab, not QTabWidget::setTabEnabled, which disables the page widget too.
    tabs->tabBar()->setTabEnabled(index, shown);
}

} // namespace nexalia::ui
