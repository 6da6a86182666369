// Where the controls of the main window go for a given size. No widgets: the
// window applies the placements by object name.
#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <climits>

namespace nexalia::app {

// The smallest outer size of the main window.
constexpr int kMinimumOuterWidth = 1020;
constexpr int kMinimumOuterHeight = 730;

// A control's new position and size; kKeep leaves that value as designed.
struct Placement {
    static constexpr int kKeep = INT_MIN;
    QString name;
    int x = kKeep, y = kKeep, width = kKeep, height = kKeep;

    QRect applied_to(const QRect &designed) const;
};

// The controls of the tab pages for a tab control of W × H (page coordinates:
// the page area starts below the tab bar).
QList<Placement> page_placements(int W, int H);

// The frame of the window for a client area of CW × CH.
struct ShellGeometry {
    QRect skin, menu_bar, toolbar, status_bar, tabs, tree, toggle;
    int status_part0_width = 0;
};
ShellGeometry shell_geometry(int CW, int CH, bool tree_panel_widened);

} // namespace nexalia::app
