// What the shell keeps of "SET.DLL" while it runs: read once at start-up by
// the main window, changed by the settings page (which writes every change to
// the file at once).
#pragma once

#include <QString>

namespace nexalia::app {

struct ShellSettings {
    QString window_title;
    bool show_start_window = false;
    // Tab pages the settings hide.
    bool hide_interpersonal_page = false;
    bool hide_customers_page = false;
    bool hide_search_page = false;
    bool hide_settings_page = false;
    bool hide_print_page = false;
    bool hide_tools_page = false;
    QString custom_default_groups;     // "" for the built-in default groups
    QString initial_library_directory; // "" for the default folder
};

} // namespace nexalia::app
