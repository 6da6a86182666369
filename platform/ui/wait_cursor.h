// The wait cursor for the length of a scope (a long action on the user's behalf).
#pragma once

#include <QApplication>

namespace nexalia::ui {

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace nexalia::ui
