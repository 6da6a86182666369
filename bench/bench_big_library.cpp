// Times what a big library costs, at 10,000 and 100,000 persons (each sample
// library built here), every figure beside the sqlcipher command-line tool
// doing the nearest thing on the same file, in one run:
//   - opening in the main window to tree view 1 shown, plain (goal < 0.1 s at
//     10,000) and encrypted (goal <= 1.5 x the tool), against the tool's open
//     (and key) and read of the five tree columns;
//   - the first record pages after opening (goal < 0.05 s at 10,000, < 0.2 s at
//     100,000) and a click on the first and on the last person (goal < 10 ms),
//     against the tool's select of that one row;
//   - the engine: opening and a scan of five fields (goal <= 2.5 x), a bulk
//     append of every record in one transaction (<= 2 x) and 10,000 blank
//     records written field by field in one transaction, as an import does
//     (<= 2 x), against the tool's insert ... select;
//   - the peak memory of the program with the library open, shown and
//     searched (goal < 400 MB at 100,000).
// The window figures come from fresh processes (this program run as
// "bench_big_library --window <library> [password]", the best of three), so
// that every opening is a first opening, as it is for the program. The goals
// are those of 10,000 persons, but for the first pages, the clicks and the
// memory at 100,000; elsewhere the ratios are shown.
//   bench_big_library [work-folder [persons ...]]
#include "app/main_window.h"
#include "bench/sample_library.h"
#include "bench/window_library.h"
#include "library/person_schema.h"
#include "people/library_files.h"
#include "people/tree_store.h"
#include "people/ui/library_tree.h"
#include "people/ui/person_tree_widget.h"
#include "people/ui/record_session.h"
#include "search/person_search.h"
#include "state/app_state.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <cstdio>

using namespace nexalia;
using namespace Qt::StringLiterals;
using bench::best_of;
using bench::seconds;

namespace {

namespace field = people::field;

const QString kTool = u"/usr/bin/sqlcipher"_s;
const QString kPassword = u"大库口令"_s;
using bench::against_tool;
using bench::kTreeColumnsQuery;

void against_goal(const char *what, double ours, double tool, double goal) {
    std::printf("  %-48s %8.4f s   tool %8.4f s   ratio %5.2f   (goal < %.3f s) %s\n", what, ours, tool, ours / tool,
                goal, ours < goal ? "ok" : "MISSED");
}

double peak_mb() {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// The window figures, in a fresh process: "name seconds" lines on stdout.
int window_figures(const QString &lib, const QString &password) {
    init_global_arrays();
    db::Engine &engine = db::engine();
    {
        app::MainWindow window(QFileInfo(lib).absolutePath());
        window.resize(1024, 768);
        window.show();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        if (!bench::open_in_window(window, lib, password))
            return 1;
        window.repaint();
        std::printf("open %.6f\n", seconds(t));
        t.restart();
        window.tree1()->select_item(window.tree1()->item_at(0));
        window.session()->show_person_record(0);
        window.repaint();
        std::printf("first_pages %.6f\n", seconds(t));
        int first = -1, last = -1;
        for (int position = 0; first < 0 && people::go_to_position(engine, position); ++position)
            if (position > 0 && people::is_person_image(engine.read(field::kImage).toInt()))
                first = position;
        for (int position = people::last_position(engine); last < 0 && position > 0; --position)
            if (people::go_to_position(engine, position) && people::is_person_image(engine.read(field::kImage).toInt()))
                last = position;
        // Each click a change of person: the one before is another.
        auto click = [&](int person, int before) {
            return best_of(5, [&] {
                window.session()->show_person_record(before);
                QApplication::processEvents();
                QElapsedTimer c;
                c.start();
                window.session()->show_person_record(person);
                window.repaint();
                return seconds(c);
            });
        };
        std::printf("click_first %.6f\n", click(first, last));
        std::printf("click_last %.6f\n", click(last, first));
        t.restart();
        const qsizetype hits = search::search_library(engine, u"1"_s, search::SearchScope::All).size();
        std::printf("search %.6f\nhits %lld\n", seconds(t), static_cast<long long>(hits));
        std::printf("peak_mb %.1f\n", peak_mb());
        window.close();
    }
    engine.close_all();
    free_globals_at_exit();
    return 0;
}

// The window figures, each the best of three fresh processes.
QHash<QString, double> run_window_figures(const QString &lib, const QString &password) {
    QStringList args = {u"--window"_s, lib};
    if (!password.isEmpty())
        args << password;
    QHash<QString, double> figures;
    for (int run = 0; run < 3; ++run) {
        const QHash<QString, double> one = bench::run_figures(args);
        for (auto it = one.cbegin(); it != one.cend(); ++it)
            figures.insert(it.key(), std::min(figures.value(it.key(), 1e9), it.value()));
    }
    return figures;
}

// The engine figures: scan and bulk writes.
// The goals stand at 10,000 persons (`goals`); at other sizes the ratios are shown.
void engine_figures(const QString &dir, const QString &lib, int persons, bool goals) {
    db::Engine engine;
    qint64 checksum = 0;
    const double scan = best_of(3, [&] {
        QElapsedTimer t;
        t.start();
        engine.open(lib, library::kLibraryAlias);
        for (int n = 1; n <= engine.record_count(); ++n) {
            engine.go_to(n);
            checksum += engine.read(field::kPosition).toInt() + engine.read(field::kParent).toInt()
                        + engine.read(field::kLabel).toString().size() + engine.read(field::kImage).toInt()
                        + engine.read(u"出生日"_s).toDouble();
        }
        const double s = seconds(t);
        engine.close_all();
        return s;
    });
    const double scan_tool = best_of(3, [&] { return bench::run_tool(kTool, {lib}, kTreeColumnsQuery); });
    against_tool("engine: open and scan 5 fields of every record", scan, scan_tool, goals ? 2.5 : 0);

    const QString target = dir + u"/append.edb"_s;
    // The tool's copy of the records (and of their byte sets, for all of them).
    auto tool_append = [&](const QByteArray &records) {
        library::create_library_file(engine, target);
        const QByteArray byte_sets = records.isEmpty() ? "INSERT INTO byte_sets SELECT * FROM src.byte_sets;\n" : "";
        return bench::run_tool(kTool, {target},
                               "ATTACH '" + lib.toUtf8()
                                   + "' AS src KEY '';\nBEGIN;\nINSERT INTO records SELECT * FROM " + "src.records "
                                   + records + ";\n" + byte_sets + "COMMIT;\n");
    };
    engine.open(lib, library::kLibraryAlias);
    const double append = best_of(3, [&] {
        return bench::time_writing_new_library(engine, target, [&] { engine.append(library::kLibraryAlias); });
    });
    const double append_tool = best_of(3, [&] { return tool_append({}); });
    against_tool(qPrintable(u"engine: append %1 records, one transaction"_s.arg(persons)), append, append_tool,
                 goals ? 2.0 : 0);

    // 10,000 records as an import writes them: a blank record, then its fields one by one.
    const int written = 10000;
    const QStringList texts = {u"姓名"_s, u"移动电话1"_s, u"个人电邮1"_s, u"家庭住址"_s, u"单位名称"_s, u"常规备注"_s};
    const double blank = best_of(3, [&] {
        return bench::time_writing_new_library(engine, target, [&] {
            for (int i = 0; i < written; ++i) {
                engine.add_blank();
                engine.write(field::kLabel, u"导入%1"_s.arg(i));
                engine.write(field::kPosition, i);
                engine.write(field::kParent, 0);
                for (const QString &f : texts)
                    engine.write(f, u"某某某%1"_s.arg(i));
            }
        });
    });
    const double blank_tool = best_of(3, [&] { return tool_append("LIMIT 10000"); });
    against_tool("engine: 10,000 records written field by field", blank, blank_tool, goals ? 2.0 : 0);
    engine.close_all();
    std::printf("  (checksum %lld)\n", checksum);
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == u"--window")
        return window_figures(args[2], args.value(3));
    if (!QFile::exists(kTool)) {
        std::fprintf(stderr, "%s is missing (Debian package sqlcipher)\n", qPrintable(kTool));
        return 1;
    }
    QTemporaryDir tmp;
    const QString dir = bench::work_folder(argc, argv, tmp);
    QList<int> sizes;
    for (int i = 2; i < args.size(); ++i)
        sizes << args[i].toInt();
    if (sizes.isEmpty())
        sizes = {10000, 100000};

    for (const int persons : sizes) {
        const QString lib = dir + u"/big-%1.edb"_s.arg(persons);
        const QString locked = dir + u"/big-%1-locked.edb"_s.arg(persons);
        {
            db::Engine engine;
            QElapsedTimer t;
            t.start();
            bool built = bench::build_sample_library(engine, lib, persons) && engine.copy_records(locked);
            engine.close_all();
            built = built && engine.open(locked, u"加密"_s) && engine.set_password(kPassword);
            if (!built) {
                std::fprintf(stderr, "could not build the libraries\n");
                return 1;
            }
            std::printf("%d persons: %.1f MB, built in %.1f s\n", persons, QFileInfo(lib).size() / 1e6, seconds(t));
        }
        const QHash<QString, double> plain = run_window_figures(lib, QString());
        const QHash<QString, double> encrypted = run_window_figures(locked, kPassword);
        if (plain.size() < 7 || encrypted.isEmpty()) {
            std::fprintf(stderr, "the window figures failed\n");
            return 1;
        }
        const double open_tool = best_of(3, [&] { return bench::run_tool(kTool, {lib}, kTreeColumnsQuery); });
        const double open_tool_locked = best_of(
            3, [&] { return bench::run_tool(kTool, {locked}, bench::tool_key_lines(kPassword) + kTreeColumnsQuery); });
        const double row_tool = best_of(3, [&] {
            return bench::run_tool(kTool, {lib},
                                   "SELECT * FROM records WHERE _order = (SELECT min(_order) FROM records);\n");
        });
        // The goals: opening at 10,000 persons, the first pages at both sizes,
        // a click at 100,000 (and at 10,000 all the more), memory at 100,000.
        const bool goals = persons == 10000;
        if (goals)
            against_goal("open to tree view 1 shown, plain", plain["open"], open_tool, 0.1);
        else
            against_tool("open to tree view 1 shown, plain", plain["open"], open_tool);
        against_tool("open to tree view 1 shown, encrypted", encrypted["open"], open_tool_locked, goals ? 1.5 : 0);
        against_goal("first record pages after opening", plain["first_pages"], row_tool, goals ? 0.05 : 0.2);
        against_goal("click on the first person", plain["click_first"], row_tool, 0.01);
        against_goal("click on the last person", plain["click_last"], row_tool, 0.01);
        std::printf("  %-48s %8.4f s   (%d hits)\n", "search for \"1\" right after", plain["search"],
                    int(plain["hits"]));
        std::printf("  %-48s %8.1f MB  (goal < 400 MB) %s\n", "peak memory: open, shown and searched", plain["peak_mb"],
                    plain["peak_mb"] < 400 ? "ok" : "MISSED");
        engine_figures(dir, lib, persons, goals);
    }
    return 0;
}
