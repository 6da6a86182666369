// The main window of a benchmark with a library open in it, as the program
// has it after its open dialog: the file opened as "人际库", the state set,
// tree view 1 built.
#pragma once

#include "app/main_window.h"

namespace nexalia::bench {

// Opens the library at path in window (which is shown and first activated
// already); false, with a line on stderr, when it cannot be opened.
bool open_in_window(app::MainWindow &window, const QString &path, const QString &password = QString());

} // namespace nexalia::bench
