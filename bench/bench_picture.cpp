// Times the thumbnails of the materials page: 100 photos of 4000×3000 pixels
// (about 3 MB of JPEG each, made here) decoded to 64×64 thumbnails one file
// after another, as the page lists them; then one of them decoded at full
// size for comparison. The files come from the page cache (freshly written,
// or kept in the work folder from an earlier run).
//   bench_picture [work-folder] [count]
#include "bench/sample_photos.h"
#include "platform/picture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace nexalia;

namespace {

double seconds(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e9; }

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir temp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    const int count = argc > 2 ? std::max(1, atoi(argv[2])) : 100;
    QDir().mkpath(folder);

    std::printf("%d JPEGs of 4000x3000 in %s ...\n", count, qPrintable(folder));
    qint64 total_bytes = 0;
    const QStringList paths = bench::write_sample_photos(folder, count, &total_bytes);
    if (paths.isEmpty()) {
        std::fprintf(stderr, "cannot write the photos into %s\n", qPrintable(folder));
        return 1;
    }
    std::printf("mean file size %.2f MB\n", double(total_bytes) / count / 1e6);

    std::vector<double> times;
    QElapsedTimer all;
    all.start();
    int empty = 0;
    for (const QString &path : paths) {
        QElapsedTimer t;
        t.start();
        const QImage thumb = picture::file_thumbnail(path);
        times.push_back(seconds(t));
        empty += thumb.pixel(32, 32) == qRgb(255, 255, 255) ? 1 : 0;
    }
    const double total = seconds(all);
    std::sort(times.begin(), times.end());
    std::printf("64x64 thumbnails of %d files: total %.3f s, per file mean %.1f ms, median %.1f ms, min %.1f ms, max "
                "%.1f ms%s\n",
                count, total, total / count * 1e3, times[times.size() / 2] * 1e3, times.front() * 1e3,
                times.back() * 1e3, empty ? " (some thumbnails empty!)" : "");

    QElapsedTimer full;
    full.start();
    const QImage whole = picture::read_file(paths.first());
    std::printf("one file at full size (%dx%d): %.1f ms\n", whole.width(), whole.height(), seconds(full) * 1e3);
    return empty ? 1 : 0;
}
