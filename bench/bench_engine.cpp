// Times the record engine against the sqlcipher command-line tool on the same
// 10,000-person library: a full scan reading five fields, a bulk append of
// 10,000 records in one transaction, and a sort into a new file.
//   bench_engine [work-folder]
#include "bench/sample_library.h"
#include "library/person_schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace nexalia;
using namespace Qt::StringLiterals;
using bench::seconds;

namespace {

const QString kTool = u"/usr/bin/sqlcipher"_s;

double run_tool(const QString &db_path, const QByteArray &script) { return bench::run_tool(kTool, {db_path}, script); }

void report(const char *what, double ours, double tool) {
    std::printf("%-44s engine %8.3f s   sqlcipher %8.3f s   ratio %5.2f\n", what, ours, tool, ours / tool);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString dir = bench::work_folder(argc, argv, tmp);
    const QString lib = dir + u"/bench.edb"_s;
    if (!QFile::exists(kTool)) {
        std::fprintf(stderr, "%s is missing (Debian package sqlcipher)\n", qPrintable(kTool));
        return 1;
    }

    db::Engine engine;
    QElapsedTimer t;
    t.start();
    if (!bench::build_sample_library(engine, lib, 10000)) {
        std::fprintf(stderr, "could not build the library\n");
        return 1;
    }
    std::printf("built a library of %d records (%.1f MB) in %.3f s\n", engine.record_count(),
                QFileInfo(lib).size() / 1e6, seconds(t));
    engine.close_all();

    // Each figure is the best of three runs, against a machine that may be busy.
    auto best = [](auto &&run) { return bench::best_of(3, run); };
    auto remove = [](const QString &f) { QFile::remove(f); };

    // 1. Full scan reading five fields (the open included, as for the tool).
    qint64 checksum = 0;
    const double scan = best([&] {
        QElapsedTimer t;
        t.start();
        engine.open(lib, library::kLibraryAlias);
        for (int n = 1; n <= engine.record_count(); ++n) {
            engine.go_to(n);
            checksum += engine.read(u"项目索引"_s).toInt() + engine.read(u"父项索引"_s).toInt()
                        + engine.read(u"项目名称"_s).toString().size() + engine.read(u"图片索引"_s).toInt()
                        + engine.read(u"出生日"_s).toDouble();
        }
        const double s = seconds(t);
        engine.close_all();
        return s;
    });
    const double scan_tool = best([&] {
        return run_tool(lib,
                        "SELECT \"项目索引\", \"父项索引\", \"项目名称\", \"图片索引\", \"出生日\" FROM records;\n");
    });
    report("open + full scan reading 5 fields", scan, scan_tool);

    // 2. Bulk append of every record into an empty library, one transaction.
    engine.open(lib, library::kLibraryAlias);
    const QString target = dir + u"/append.edb"_s;
    const double append = best([&] {
        return bench::time_writing_new_library(engine, target, [&] { engine.append(library::kLibraryAlias); });
    });
    const double append_tool = best([&] {
        library::create_library_file(engine, target);
        return run_tool(target, "ATTACH '" + lib.toUtf8()
                                    + "' AS src KEY '';\nBEGIN;\n"
                                      "INSERT INTO records SELECT * FROM src.records;\n"
                                      "INSERT INTO byte_sets SELECT * FROM src.byte_sets;\nCOMMIT;\n");
    });
    report("bulk append of 10,000 records", append, append_tool);

    // 3. Sort into a new file.
    const QString sorted = dir + u"/sorted.edb"_s;
    const double sort = best([&] {
        remove(sorted);
        engine.set_current(library::kLibraryAlias);
        QElapsedTimer t;
        t.start();
        engine.sort(sorted, {u"姓名"_s});
        return seconds(t);
    });
    const double sort_tool = best([&] {
        remove(sorted);
        return run_tool(lib, "ATTACH '" + sorted.toUtf8()
                                 + "' AS dst KEY '';\nBEGIN;\n"
                                   "CREATE TABLE dst.fields AS SELECT * FROM fields;\n"
                                   "CREATE TABLE dst.records AS SELECT * FROM records ORDER BY \"姓名\";\n"
                                   "CREATE TABLE dst.byte_sets AS SELECT * FROM byte_sets;\nCOMMIT;\n");
    });
    report("sort by 姓名 into a new file", sort, sort_tool);
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}
