// Times the keyword search on a 10,000-person library: each keyword's first
// run right after the library is opened (no column read yet) and its best
// repeated run, then the click on 搜索 up to the filled result list through
// the real page (offscreen). Goals: each run under 0.1 s, the click under 0.5 s.
//   bench_search [work-folder]
#include "app/main_window.h"
#include "bench/sample_library.h"
#include "bench/window_library.h"
#include "library/person_schema.h"
#include "people/library_files.h"
#include "people/ui/library_tree.h"
#include "search/person_search.h"
#include "state/app_state.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <ctime>

using namespace nexalia;
using namespace Qt::StringLiterals;
using bench::seconds;

namespace {

// The processor time of this thread: on a busy machine it stays what the
// work costs while the wall-clock time grows with the load.
double thread_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void report(const QString &what, int hits, double s, double cpu, double goal) {
    std::printf("%-40s %6d hits %8.3f s (processor %.3f s)  (goal < %.1f s) %s\n", qPrintable(what), hits, s, cpu, goal,
                s < goal ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString dir = bench::work_folder(argc, argv, tmp);
    QDir().mkpath(dir);
    const QString lib = dir + u"/search.edb"_s;

    db::Engine engine;
    if (!bench::build_sample_library(engine, lib, 10000)) {
        std::fprintf(stderr, "could not build the library\n");
        return 1;
    }
    engine.close_all();

    // The lunar keyword first: its first run in the process converts every birthday.
    const QStringList keywords = {u"农历5月"_s, u"张"_s, u"138"_s, u"属马"_s, u"30岁"_s, u"1"_s, u"找不到的词"_s};
    QElapsedTimer t;
    for (const QString &keyword : keywords) {
        if (library::open_library_file(engine, lib, QString()) != library::LibraryError::None) {
            std::fprintf(stderr, "could not open the library\n");
            return 1;
        }
        t.start();
        double cpu = thread_seconds();
        const int hits = int(search::search_library(engine, keyword, search::SearchScope::All).size());
        report(keyword + u", first run after opening"_s, hits, seconds(t), thread_seconds() - cpu, 0.1);
        double best = 1e9, best_cpu = 1e9;
        for (int i = 0; i < 3; ++i) {
            t.restart();
            cpu = thread_seconds();
            search::search_library(engine, keyword, search::SearchScope::All);
            best = std::min(best, seconds(t));
            best_cpu = std::min(best_cpu, thread_seconds() - cpu);
        }
        report(keyword + u", repeated"_s, hits, best, best_cpu, 0.1);
        engine.close_all();
    }

    // The click on 搜索 for "1" up to the filled and painted list.
    {
        init_global_arrays();
        app::MainWindow window(dir);
        window.resize(1024, 768);
        window.show();
        QApplication::processEvents();
        if (!bench::open_in_window(window, lib))
            return 1;
        window.tabs()->setCurrentIndex(6);
        window.findChild<QLineEdit *>(u"搜索编辑框"_s)->setText(u"1"_s);
        auto *list = window.findChild<QTreeWidget *>(u"搜索超级列表框"_s);
        double first = 0, first_cpu = 0, best = 1e9, best_cpu = 1e9;
        for (int i = 0; i < 4; ++i) {
            t.restart();
            const double cpu = thread_seconds();
            window.findChild<QPushButton *>(u"搜索按钮"_s)->click();
            window.repaint();
            if (i == 0) {
                first = seconds(t);
                first_cpu = thread_seconds() - cpu;
            } else {
                best = std::min(best, seconds(t));
                best_cpu = std::min(best_cpu, thread_seconds() - cpu);
            }
        }
        report(u"click 搜索 for \"1\", first after opening"_s, list->topLevelItemCount(), first, first_cpu, 0.5);
        report(u"click 搜索 for \"1\", repeated"_s, list->topLevelItemCount(), best, best_cpu, 0.5);
        window.close();
        db::engine().close_all();
        free_globals_at_exit();
    }
    return 0;
}
