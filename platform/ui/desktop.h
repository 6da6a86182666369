// Opening a file with the program the desktop associates with it.
#pragma once

#include <QString>

#include <functional>

namespace nexalia::ui {

// False when the desktop could not open it.
bool open_with_desktop(const QString &path);

// Tests see the request instead of a program starting.
void set_desktop_open_handler(std::function<bool(const QString &path)> handler);

// Starts program with one argument, never through a shell (a blank or a shell
// character in the argument stays part of it). False when it did not start.
bool start_program(const QString &program, const QString &argument);
void set_start_program_handler(std::function<bool(const QString &program, const QString &argument)> handler);

} // namespace nexalia::ui
