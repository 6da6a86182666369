// The library both benchmarks work on: "我", then 20 groups under it holding
// the persons, with realistic fields (names, phones, addresses, notes, plan
// lists) and a 30 KB photo for one person in ten.
#pragma once

#include "db/record_db.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace nexalia::bench {

// Creates the library at path and leaves it open as "人际库". The first group
// holds `first_group` persons when that is not 0 (a known subtree size); the
// others share the rest evenly. Written in transactions of 5,000 persons.
bool build_sample_library(db::Engine &engine, const QString &path, int persons, int first_group = 0);

inline double seconds(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

// The shortest of `runs` timings.
template <typename F> double best_of(int runs, F &&run) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, run());
    return best;
}

// The middle of the timings (the mean of the two middle ones for an even count).
inline double median(std::vector<double> timings) {
    if (timings.empty())
        return 0;
    std::sort(timings.begin(), timings.end());
    const size_t n = timings.size();
    return n % 2 ? timings[n / 2] : (timings[n / 2 - 1] + timings[n / 2]) / 2;
}

// Creates an empty library at target, opens it as "目标" and times `write`
// (which writes into it) with the commit of its one transaction; then closes it.
double time_writing_new_library(db::Engine &engine, const QString &target, const std::function<void()> &write);

// Runs a command-line tool (sqlcipher, sqlite3) on a file with the script on
// its standard input; its output is dropped. The wall-clock seconds, the
// start of the process included.
double run_tool(const QString &tool, const QStringList &arguments, const QByteArray &script);
// The lines of the sqlcipher tool's script that key it for a library with
// this password, as the README tells (none without a password).
QByteArray tool_key_lines(const QString &password);
// The tool's read of the five columns that tree view 1 is built from.
inline const QByteArray kTreeColumnsQuery =
    "SELECT \"项目索引\", \"父项索引\", \"项目名称\", \"图片索引\", \"出生日\" FROM records;\n";

// Runs this benchmark again in a fresh process with the arguments and reads
// the "name value" lines it prints; its error output goes to stderr when it fails.
QHash<QString, double> run_figures(const QStringList &arguments);

// One line of a benchmark's figures: what, the time, the goal (0 for none)
// and whether it was met, then a note when there is one.
inline void report(const char *what, double s, double goal, const QString &note = {}) {
    std::printf("%-58s %8.3f s", what, s);
    if (goal > 0)
        std::printf("   (goal < %.2f s) %s", goal, s < goal ? "ok" : "MISSED");
    if (!note.isEmpty())
        std::printf("  %s", qPrintable(note));
    std::printf("\n");
}

// A figure beside the tool's, with its goal where it has one: a most ratio
// to the tool.
inline void against_tool(const char *what, double ours, double tool, double most_ratio = 0) {
    std::printf("  %-48s %8.4f s   tool %8.4f s   ratio %5.2f", what, ours, tool, ours / tool);
    if (most_ratio > 0)
        std::printf("   (goal <= %.2f) %s", most_ratio, ours / tool <= most_ratio ? "ok" : "MISSED");
    std::printf("\n");
}

// The folder a benchmark works in: its first argument, else the temporary folder `tmp`.
inline QString work_folder(int argc, char **argv, const QTemporaryDir &tmp) {
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    QDir().mkpath(dir);
    return dir;
}

} // namespace nexalia::bench
