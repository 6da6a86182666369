// Opening a file with the program the desktop associates with it.
#pragma once

#include <QString>

#include <functional>

namespace nexalia::ui {

// False when the desktop could not open it.
bool open_with_desktop(const QString &path);

// Tests see the request instead of a program starting.
void set_desktop_open_handler(std::function<bool(const QString &path)> handler);

} // namespace nexalia::ui
