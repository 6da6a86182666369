// Times the person tree on a 10,000-person library: opening it up to the tree
// items loaded, opening it in the main window up to its tree view filled and
// painted (offscreen), adding one node in the middle, pasting a 100-node
// subtree and deleting it again. Goals: opening to the tree items under 0.1 s
// (0.15 s encrypted, 0.04 s of it key derivation), each edit under 0.1 s
// (0.15 s encrypted), the window shown under 0.5 s.
//   bench_tree [work-folder [password]]
#include "app/main_window.h"
#include "bench/sample_library.h"
#include "bench/window_library.h"
#include "library/person_schema.h"
#include "people/library_files.h"
#include "people/tree_edit.h"
#include "people/tree_store.h"
#include "people/ui/library_tree.h"
#include "people/ui/record_session.h"
#include "state/app_state.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include <cstdio>

using namespace nexalia;
using namespace Qt::StringLiterals;
using bench::report;
using bench::seconds;

namespace {

namespace field = people::field;

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString dir = bench::work_folder(argc, argv, tmp);
    QDir().mkpath(dir);
    const QString lib = dir + u"/tree.edb"_s;
    // A second argument protects the library with that password.
    const QString password = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    db::Engine engine;
    QElapsedTimer t;
    t.start();
    if (!bench::build_sample_library(engine, lib, 10000, 99)) {
        std::fprintf(stderr, "could not build the library\n");
        return 1;
    }
    if (!password.isEmpty() && !engine.set_password(password)) {
        std::fprintf(stderr, "could not set the password\n");
        return 1;
    }
    std::printf("built a library of %d records (%.1f MB%s) in %.3f s\n", engine.record_count(),
                QFileInfo(lib).size() / 1e6, password.isEmpty() ? "" : ", encrypted", seconds(t));
    engine.close_all();
    const QString temp = library::temp_library_path(dir);
    if (!library::create_library_file(engine, temp) || !engine.open(temp, library::kTempAlias)) {
        std::fprintf(stderr, "could not create the tree clipboard\n");
        return 1;
    }

    // 1. Opening, up to the tree items loaded; the best of three.
    double open = 1e9;
    int items = 0;
    for (int i = 0; i < 3; ++i) {
        engine.close(library::kLibraryAlias);
        t.restart();
        if (library::open_library_file(engine, lib, password) != library::LibraryError::None) {
            std::fprintf(stderr, "could not open the library\n");
            return 1;
        }
        items = int(people::load_tree_nodes(engine).size());
        open = std::min(open, seconds(t));
    }
    std::printf("%d tree items\n", items);
    // An encrypted library pays for its key derivation and its cipher.
    const double quick = password.isEmpty() ? 0.1 : 0.15;
    report("open the library and load the tree items", open, quick);

    // 2. A new person as the last child of the third group: every later
    // record moves one position down.
    const int first_group = 1;
    const int second_group = people::subtree_end_index(engine, first_group) + 1;
    const int third_group = people::subtree_end_index(engine, second_group) + 1;
    t.restart();
    const int position = people::new_item_position(engine, third_group);
    const bool added = people::create_item_record(engine, u"新人"_s, position, third_group, people::kMaleImage) > 0;
    report("add a node near the top", seconds(t), quick);

    // 3. The first group, 100 nodes, copied and pasted before the second.
    people::TreeClipboard clipboard;
    t.restart();
    const bool copied = people::copy_subtree_to_clipboard(engine, clipboard, first_group);
    report("copy a 100-node subtree", seconds(t), quick);
    t.restart();
    const bool pasted = people::paste_subtree(engine, clipboard, second_group, people::PastePlace::Before);
    report("paste it before the second group", seconds(t), quick);

    // 4. Delete the pasted subtree again.
    t.restart();
    const bool deleted = people::delete_subtree(engine, second_group, 0).deleted;
    report("delete the pasted 100-node subtree", seconds(t), quick);

    std::printf("%d records pasted; %d records at the end\n", engine.database(library::kTempAlias)->record_count(),
                engine.record_count());
    // 5. Opening in the main window: the library opened, tree view 1 filled,
    // its first item selected and the window painted; the best of three.
    engine.close_all();
    {
        init_global_arrays();
        app::MainWindow window(dir);
        window.resize(1024, 768);
        window.show();
        QApplication::processEvents();
        double shown = 1e9, rebuilt = 1e9;
        for (int i = 0; i < 3; ++i) {
            t.restart();
            if (!bench::open_in_window(window, lib, password))
                return 1;
            window.tree1()->select_item(window.tree1()->item_at(0));
            window.session()->show_person_record(0);
            window.repaint();
            shown = std::min(shown, seconds(t));
            t.restart();
            window.library_tree()->rebuild_tree();
            window.repaint();
            rebuilt = std::min(rebuilt, seconds(t));
        }
        int tree_items = 0;
        for (QTreeWidgetItemIterator it(window.tree1()); *it; ++it)
            ++tree_items;
        std::printf("%d items in tree view 1\n", tree_items);
        report("open the library to tree view 1 shown", shown, 0.5);
        report("rebuild tree view 1 (after every structural edit)", rebuilt, 0.2);
        window.close();
        db::engine().close_all();
        free_globals_at_exit();
    }

    if (!added || !copied || !pasted || !deleted) {
        std::fprintf(stderr, "an edit failed\n");
        return 1;
    }
    return 0;
}
