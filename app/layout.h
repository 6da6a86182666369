// Where the frame of the main window goes for a given size (each page places
// its own controls). No widgets.
#pragma once

#include <QRect>

namespace nexalia::app {

// The smallest outer size of the main window.
constexpr int kMinimumOuterWidth = 1020;
constexpr int kMinimumOuterHeight = 730;

// The frame of the window for a client area of CW × CH.
struct ShellGeometry {
    QRect skin, menu_bar, toolbar, status_bar, tabs, tree, toggle;
    int status_part0_width = 0;
};
ShellGeometry shell_geometry(int CW, int CH, bool tree_panel_widened);

} // namespace nexalia::app
