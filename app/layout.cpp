/*
 * Computes the frame rectangles of the main window from its client size with plain arithmetic. The
 * tree panel either sits left of the tabs or stretches over nearly the whole width.
 */
#include "app/layout.h"

namespace nexalia::app {

ShellGeometry shell_geometry(int CW, int CH, bool widened) {
    ShellGeometry g;
    // For a 1000 × 700 client area: W = 1000 − 258 = 742 and H = 700 − 102 = 598, so the tabs are
    // 742 × 598 at x 250.
    const int W = CW - 258, H = CH - 102;
    const int top = 78; // below the menu bar and the toolbar
    g.skin = QRect(0, 0, CW, CH);
    g.menu_bar = QRect(0, 0, CW + 20, 24);
    g.toolbar = QRect(0, 24, CW + 20, 52);
    g.status_bar = QRect(0, CH - 22, CW, 22);
    g.status_part0_width = CW - 200;
    g.tabs = QRect(250, top, W, H);
    if (widened) {
        g.tree = QRect(6, top, CW - 14, H);
        // The toggle is 100 high and vertically centred. At CH 700 its top is 350 − 50 = 300.
        g.toggle = QRect(CW - 16, CH / 2 - 50, 7, 100);
    } else {
        g.tree = QRect(6, top, 236, H);
        g.toggle = QRect(243, CH / 2 - 50, 7, 100);
    }
    return g;
}

} // namespace nexalia::app
