// Times SQLCipher's work inside the program against the same work where
// nothing else runs, in one run of alternated rounds, each figure the median
// of its rounds:
//   - the key derivation: the engine's opening of a small password-protected
//     library (whose cost is the derivation of its key) inside the program,
//     after the main window is shown and painted, against SQLCipher's keyed
//     opening of the same file in a bare process, which runs SQLite alone:
//     goal <= 1.25 x;
//   - opening a password-protected library of 10,000 persons in the main
//     window to tree view 1 shown, against the sqlcipher tool's keyed open and
//     read of the five tree columns: goal <= 1.5 x.
// Each round runs a bare process, a program process (a fresh one, so that its
// opening is a first opening, as it is for the program) and the tool in turn.
//   bench_cipher [work-folder [rounds]]
#include "app/main_window.h"
#include "bench/sample_library.h"
#include "bench/window_library.h"
#include "library/person_schema.h"
#include "people/library_files.h"
#include "platform/vector_state.h"
#include "state/app_state.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

using namespace nexalia;
using namespace Qt::StringLiterals;

namespace {

const QString kTool = u"/usr/bin/sqlcipher"_s;
const QString kPassword = u"大库口令"_s;
constexpr int kPersons = 10000;
constexpr int kDerivations = 3; // timed in each process

// The engine opens the small library and closes it again: a derivation of
// its key. The first opening of a process checks the file and is not timed.
double time_derivation(db::Engine &engine, const QString &small) {
    QElapsedTimer t;
    t.start();
    if (!engine.open(small, u"小库"_s, db::kShared, kPassword))
        std::fprintf(stderr, "could not open %s\n", qPrintable(small));
    engine.close_all();
    return bench::seconds(t);
}

// The bare figures: SQLCipher alone opens the small library with its key
// and reads its header (the derivation), as the engine's opening begins.
int bare_figures(const char *small) {
    const QByteArray key = kPassword.toUtf8();
    std::vector<double> times;
    for (int i = 0; i < kDerivations; ++i) {
        QElapsedTimer t;
        t.start();
        sqlite3 *conn = nullptr;
        const bool read =
            sqlite3_open_v2(small, &conn, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
            && sqlite3_key(conn, key.constData(), int(key.size())) == SQLITE_OK
            && sqlite3_exec(conn, "PRAGMA cipher_page_size = 4096; PRAGMA user_version", nullptr, nullptr, nullptr)
                   == SQLITE_OK;
        sqlite3_close(conn);
        times.push_back(bench::seconds(t));
        if (!read)
            return 1;
    }
    std::printf("derive %.6f\n", bench::median(times));
    return 0;
}

// The program's figures: the derivation after the shown window has painted,
// then the opening of the big library to tree view 1 shown.
int window_figures(const QString &small, const QString &big) {
    init_global_arrays();
    {
        app::MainWindow window(QFileInfo(big).absolutePath());
        window.resize(1024, 768);
        window.show();
        QApplication::processEvents();
        db::Engine engine;
        time_derivation(engine, small);
        std::vector<double> times;
        bool in_use = false;
        for (int i = 0; i < kDerivations; ++i) {
            window.repaint();
            in_use = in_use || vector_state::in_use();
            times.push_back(time_derivation(engine, small));
        }
        std::printf("derive %.6f\nstate_in_use %d\n", bench::median(times), int(in_use));
        QElapsedTimer t;
        t.start();
        if (!bench::open_in_window(window, big, kPassword))
            return 1;
        window.repaint();
        std::printf("open %.6f\n", bench::seconds(t));
        window.close();
    }
    db::engine().close_all();
    free_globals_at_exit();
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--bare") == 0)
        return bare_figures(argv[2]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == u"--window")
        return window_figures(args[2], args[3]);
    if (!QFile::exists(kTool)) {
        std::fprintf(stderr, "%s is missing (Debian package sqlcipher)\n", qPrintable(kTool));
        return 1;
    }
    QTemporaryDir tmp;
    const QString dir = bench::work_folder(argc, argv, tmp);
    const int rounds = args.size() > 2 ? args[2].toInt() : 9;
    const QString small = dir + u"/small-locked.edb"_s, big = dir + u"/big-%1-locked.edb"_s.arg(kPersons);
    {
        db::Engine engine;
        const bool built = library::create_library_file(engine, small) && engine.open(small, u"小库"_s)
                           && engine.set_password(kPassword) && (engine.close_all(), true)
                           && bench::build_sample_library(engine, big, kPersons) && engine.set_password(kPassword);
        engine.close_all();
        if (!built) {
            std::fprintf(stderr, "could not build the libraries\n");
            return 1;
        }
    }
    std::vector<double> bare, derive, open, tool;
    int in_use = 0;
    for (int round = 0; round < rounds; ++round) {
        const QHash<QString, double> alone = bench::run_figures({u"--bare"_s, small});
        const QHash<QString, double> program = bench::run_figures({u"--window"_s, small, big});
        if (!alone.contains(u"derive"_s) || !program.contains(u"open"_s)) {
            std::fprintf(stderr, "the figures failed\n");
            return 1;
        }
        bare.push_back(alone[u"derive"_s]);
        derive.push_back(program[u"derive"_s]);
        open.push_back(program[u"open"_s]);
        in_use += int(program[u"state_in_use"_s]);
        tool.push_back(bench::run_tool(kTool, {big}, bench::tool_key_lines(kPassword) + bench::kTreeColumnsQuery));
    }
    std::printf("medians of %d alternated rounds; the painted window left the vector state in use in %d\n", rounds,
                in_use);
    std::printf("  %-48s %8.4f s   bare %8.4f s   ratio %5.2f   (goal <= 1.25) %s\n", "key derivation in the program",
                bench::median(derive), bench::median(bare), bench::median(derive) / bench::median(bare),
                bench::median(derive) <= 1.25 * bench::median(bare) ? "ok" : "MISSED");
    bench::against_tool("open 10,000 persons to tree view 1, encrypted", bench::median(open), bench::median(tool), 1.5);
    return 0;
}
