// Hiding and showing the pages of a tab control.
#pragma once

class QTabWidget;

namespace nexalia::ui {

// Shows or hides page `index` of `tabs`. The tab of a hidden page is disabled
// as well: Ctrl+Tab, Ctrl+Shift+Tab and the tab bar's arrow keys skip disabled
// tabs but not merely hidden ones. The page widget itself stays enabled, so
// its controls are as they were when the page is shown again.
void set_tab_shown(QTabWidget *tabs, int index, bool shown);

} // namespace nexalia::ui
