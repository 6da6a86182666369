/*
 * Opens a library file in a benchmark's main window the way the program does after its open
 * dialog. Any library under the alias is closed first, then the file is opened, the app state is
 * set, and tree view 1 is rebuilt last.
 */
#include "bench/window_library.h"

#include "db/record_db.h"
#include "library/person_schema.h"
#include "people/library_files.h"
#include "people/ui/library_tree.h"
#include "state/app_state.h"

#include <cstdio>

namespace nexalia::bench {

bool open_in_window(app::MainWindow &window, const QString &path, const QString &password) {
    db::engine().close(library::kLibraryAlias);
    if (library::open_library_file(db::engine(), path, password) != library::LibraryError::None) {
        std::fprintf(stderr, "could not open the library %s\n", qPrintable(path));
        return false;
    }
    AppState &s = app_state();
    s.library_open = true;
    s.library_path = path;
    s.library_password = password;
    window.library_tree()->rebuild_tree();
    return true;
}

} // namespace nexalia::bench
