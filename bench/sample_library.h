// The library both benchmarks work on: "我", then 20 groups under it holding
// the persons, with realistic fields (names, phones, addresses, notes, plan
// lists) and a 30 KB photo for one person in ten.
#pragma once

#include "db/record_db.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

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

// Creates an empty library at target, opens it as "目标" and times `write`
// (which writes into it) with the commit of its one transaction; then closes it.
double time_writing_new_library(db::Engine &engine, const QString &target, const std::function<void()> &write);

// Runs a command-line tool (sqlcipher, sqlite3) on a file with the script on
// its standard input; its output is dropped. The wall-clock seconds, the
// start of the process included.
double run_tool(const QString &tool, const QStringList &arguments, const QByteArray &script);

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

// The folder a benchmark works in: its first argument, else the temporary folder `tmp`.
inline QString work_folder(int argc, char **argv, const QTemporaryDir &tmp) {
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    QDir().mkpath(dir);
    return dir;
}

} // namespace nexalia::bench
