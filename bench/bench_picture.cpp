// Times the thumbnails of the materials page: 100 photos of 4000×3000 pixels
// (about 3 MB of JPEG each, made here) decoded to 64×64 thumbnails one file
// after another, as the page lists them; then one of them decoded at full
// size for comparison. The files come from the page cache (freshly written,
// or kept in the work folder from an earlier run).
//   bench_picture [work-folder] [count]
#include "platform/picture.h"
#include "tests/support/test_pictures.h"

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

// A photo-like picture: smooth colour fields with fine grain, which JPEG
// at quality 90 keeps in about 3 MB.
QImage photo(int width, int height, quint32 seed) {
    QImage image(width, height, QImage::Format_RGB32);
    quint32 s = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            s = s * 1664525u + 1013904223u;
            const int grain = int(s >> 28) - 8;
            const int r = (x * 255 / width + int(seed * 37)) % 256;
            const int g = (y * 255 / height + int(seed * 59)) % 256;
            const int b = ((x + y) * 255 / (width + height) + int(seed * 13)) % 256;
            row[x] = qRgb(std::clamp(r + grain, 0, 255), std::clamp(g + grain, 0, 255), std::clamp(b + grain, 0, 255));
        }
    }
    return image;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir temp;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    const int count = argc > 2 ? std::max(1, atoi(argv[2])) : 100;
    QDir().mkpath(folder);

    std::printf("%d JPEGs of 4000x3000 in %s ...\n", count, qPrintable(folder));
    QStringList paths;
    qint64 total_bytes = 0;
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("photo_%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        if (QFileInfo(path).size() > 0) {  // kept from an earlier run in the same folder
            total_bytes += QFileInfo(path).size();
            paths << path;
            continue;
        }
        QFile f(path);
        const QByteArray jpeg = test_pictures::encode_jpeg(photo(4000, 3000, quint32(i)), {test_pictures::JpegKind::Rgb, 90});
        if (!f.open(QIODevice::WriteOnly) || f.write(jpeg) != jpeg.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        total_bytes += jpeg.size();
        paths << path;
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
    std::printf("64x64 thumbnails of %d files: total %.3f s, per file mean %.1f ms, median %.1f ms, min %.1f ms, max %.1f ms%s\n",
                count, total, total / count * 1e3, times[times.size() / 2] * 1e3, times.front() * 1e3,
                times.back() * 1e3, empty ? " (some thumbnails empty!)" : "");

    QElapsedTimer full;
    full.start();
    const QImage whole = picture::read_file(paths.first());
    std::printf("one file at full size (%dx%d): %.1f ms\n", whole.width(), whole.height(), seconds(full) * 1e3);
    return empty ? 1 : 0;
}
