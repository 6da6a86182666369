// Program start and end.
#pragma once

#include <QStringList>

namespace nexalia::app {

// Maps the Windows fonts the forms name ("宋体") onto an installed CJK font
// and makes it the program's font.
void install_font_substitutions();

// The directory this start keeps its files in: paths::choose_run_directory
// of the program's directory, portable when "--portable" follows the
// program's name among the arguments.
QString run_directory_for(const QString &program_directory, const QStringList &arguments);

// Creates the state, loads the main window, runs the message loop, releases
// the state. Returns the process exit code.
int program_entry();

} // namespace nexalia::app
