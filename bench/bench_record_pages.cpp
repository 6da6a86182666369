// Times the record pages on the shared 10,000-person library in the main
// window (offscreen): a click on a person to the filled pages, the save of a
// person who stands in two groups with the pages shown again, and the
// materials page listing 100 photos of 4000×3000 as thumbnails.
//   bench_record_pages [work-folder [password]]
#include "app/main_window.h"
#include "bench/sample_library.h"
#include "bench/sample_photos.h"
#include "bench/window_library.h"
#include "library/person_schema.h"
#include "people/library_files.h"
#include "people/material_list.h"
#include "people/tree_edit.h"
#include "people/tree_store.h"
#include "people/ui/library_tree.h"
#include "people/ui/materials_page.h"
#include "people/ui/record_session.h"
#include "state/app_state.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

using namespace nexalia;
using namespace Qt::StringLiterals;
using bench::report;
using bench::seconds;

namespace {

namespace field = people::field;

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir temp;
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    const QString password = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(dir);
    const QString lib = dir + u"/sample.edb"_s;
    db::Engine &engine = db::engine();
    if (!QFileInfo::exists(lib)) {
        std::printf("building the sample library ...\n");
        if (!bench::build_sample_library(engine, lib, 10000)
            || (!password.isEmpty() && !engine.set_password(password))) {
            std::fprintf(stderr, "could not build the sample library\n");
            return 1;
        }
        engine.close_all();
    }
    const QStringList photos = bench::write_sample_photos(dir + u"/photos"_s, 100);
    if (photos.size() != 100) {
        std::fprintf(stderr, "could not write the photos\n");
        return 1;
    }

    init_global_arrays();
    int failures = 0;
    {
        app::MainWindow window(dir);
        window.resize(1024, 768);
        window.show();
        QApplication::processEvents();
        window.on_main_window_first_activated();
        if (!bench::open_in_window(window, lib, password))
            return 1;
        AppState &s = app_state();
        // A person deep in the file, copied into the first group: one person, two nodes.
        const int last = people::last_position(engine);
        int person = last;
        while (
            person > 0
            && !(people::go_to_position(engine, person) && people::is_person_image(engine.read(field::kImage).toInt())))
            --person;
        people::TreeClipboard clipboard;
        if (!people::copy_subtree_to_clipboard(engine, clipboard, person)
            || !people::paste_subtree(engine, clipboard, 1, people::PastePlace::AsChild)) {
            std::fprintf(stderr, "could not make the second copy\n");
            return 1;
        }
        person += 1; // moved down by the copy pasted above it
        window.library_tree()->rebuild_tree();

        // A click on the person, another person between the rounds so that each is a change of person.
        double click = 1e9;
        for (int i = 0; i < 5; ++i) {
            window.session()->show_person_record(2);
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            window.session()->show_person_record(person);
            window.repaint();
            click = std::min(click, seconds(t));
        }
        report("click on a person to the filled pages", click, 0.1);

        // The save of both copies, the pages shown again.
        double save = 1e9;
        for (int i = 0; i < 3; ++i) {
            window.session()->toggle_edit_mode();
            window.findChild<QLineEdit *>(u"称呼称谓编辑框"_s)->setText(u"第%1次"_s.arg(i));
            QElapsedTimer t;
            t.start();
            window.session()->toggle_edit_mode();
            window.repaint();
            save = std::min(save, seconds(t));
        }
        report("save a person of two nodes, pages shown again", save, 0.2);

        // The materials page with 100 photos.
        const int number = s.current_record_id;
        engine.replace([number](db::Database &d) { return d.read_int(field::kNumber) == number; },
                       {{u"图片资料"_s, *people::materials::write_list(photos, s.program_drive)}});
        auto *materials = window.findChild<people::MaterialsPage *>();
        QElapsedTimer t;
        t.start();
        window.tabs()->setCurrentIndex(app::kMaterialsPage);
        QElapsedTimer limit;
        limit.start();
        do
            QApplication::processEvents();
        while ((materials->loading() || materials->thumbnails().size() < photos.size()) && limit.elapsed() < 120000);
        const double listed = seconds(t);
        report("materials page: 100 photos of 4000x3000 listed", listed, 5.0);
        std::printf("  %.1f ms per photo; events were handled between the files\n", listed / photos.size() * 1e3);
        failures += materials->thumbnails().size() == photos.size() ? 0 : 1;
        window.close();
    }
    engine.close_all();
    free_globals_at_exit();
    return failures;
}
