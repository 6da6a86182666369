// A page of the main window's tab control, and what every page is given when
// it is made. Pages never include one another: what crosses pages goes
// through the record session or through the main window's connections.
#pragma once

#include "platform/ui/placement.h"

#include <QWidget>

class QLabel;

namespace nexalia {
struct AppState;
namespace db {
class Engine;
}
} // namespace nexalia

namespace nexalia::people {

class RecordSession;

// The pages of the main window's tab control (操作高级选择夹), in tab order.
enum Page {
    kGeneralPage = 0,
    kPersonalPage,
    kOccupationPage,
    kMaterialsPage,
    kInterpersonalPage,
    kCustomersPage,
    kSearchPage,
    kSettingsPage,
    kPrintPage,
    kToolsPage,
    kExportPage,
    kPageCount
};

struct PageContext {
    db::Engine &engine;
    AppState &state;
    RecordSession &session;
    QWidget *focus_sink; // 焦点框: takes the focus where no control should have it
    QLabel *hint;        // the status bar's first part
};

class MainPage : public QWidget {
    Q_OBJECT

public:
    explicit MainPage(const PageContext &context, QWidget *parent = nullptr) : QWidget(parent), ctx_(context) {}

    // The page became the current one; returns the control that takes the
    // focus (nullptr: the focus sink).
    virtual QWidget *page_shown(bool edit_mode) {
        (void)edit_mode;
        return nullptr;
    }
    // Any page of the tab control became current (this one or another).
    virtual void main_page_changed() {}
    // Moves and sizes the page's controls for a tab control of W × H (page
    // coordinates: the page area starts below the tab bar).
    virtual void place(int W, int H) {
        (void)W;
        (void)H;
    }

protected:
    const PageContext &context() const { return ctx_; }
    // The page's background and the two buttons centred at its foot (either may be nullptr).
    static void place_frame(QWidget *background, QWidget *left_button, QWidget *right_button, int W, int H) {
        ui::place(background, 0, 0, W - 2, H - 26);
        if (left_button)
            ui::place(left_button, W / 2 - 107, H - 62);
        if (right_button)
            ui::place(right_button, W / 2 + 25, H - 62);
    }

private:
    PageContext ctx_;
};

} // namespace nexalia::people
