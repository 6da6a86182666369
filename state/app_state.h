// The state the whole program shares: the open library, the installation
// paths, the shown person and edit mode. Everything else belongs to the page
// or window that uses it.
#pragma once

#include <QString>

namespace nexalia {

struct AppState {
    // The open library.
    bool library_open = false;
    QString library_path;
    QString library_password;
    // The installation.
    QString run_directory; // "/" separators, no trailing "/"
    QString program_drive; // mount point of the program directory's file system
    QString tools_directory;
    QString temp_library_path;
    QString sort_library_path;
    // The shown person (written by the record session only) and the mode.
    int current_record_id = 0; // 项目编号, 0 when nobody is shown
    QString current_item_name;
    QString current_person_path;
    bool edit_mode = false;
};

// The state of the running program. Valid between init_global_arrays() and
// free_globals_at_exit(); tests may call both again to start afresh.
AppState &app_state();

// Creates the state empty: texts empty, numbers 0, flags off.
void init_global_arrays();

// Releases the whole state.
void free_globals_at_exit();

} // namespace nexalia
