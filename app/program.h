// Program start and end.
#pragma once

namespace nexalia::app {

// Maps the Windows fonts the forms name ("宋体") onto an installed CJK font
// and makes it the program's font.
void install_font_substitutions();

// Creates the state, loads the main window, runs the message loop, releases
// the state. Returns the process exit code.
int program_entry();

} // namespace nexalia::app
