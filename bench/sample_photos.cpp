/*
 * Generates synthetic photo JPEGs for the benchmarks. photo() paints a 4000×3000 RGB32 image of
 * colour ramps, offset by the seed, with per-pixel grain from a linear congruential sequence.
 * write_sample_photos encodes one image per index at quality 90 and saves it under a zero-padded
 * name. A file already present with a non-zero size is reused rather than encoded again, so a
 * second run in the same folder only sums the sizes.
 */
#include "bench/sample_photos.h"

#include "tests/support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

namespace nexalia::bench {

namespace {

// A photo-like picture: smooth colour fields with fine grain, which JPEG
// at quality 90 keeps in about 3 MB.
QImage photo(int width, int height, quint32 seed) {
    QImage image(width, height, QImage::Format_RGB32);
    // The state comes from the seed, so each photo index gets its own grain, and the same grain on
    // every run.
    quint32 s = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            s = s * 1664525u + 1013904223u;
            // The top four bits of the state, 0..15, shifted to −8..7.
            const int grain = int(s >> 28) - 8;
            // Each channel is a ramp across the image plus a seed-dependent offset, wrapped to
            // 0..255; for x = 2000 of 4000 and seed 0, red is 127.
            const int r = (x * 255 / width + int(seed * 37)) % 256;
            const int g = (y * 255 / height + int(seed * 59)) % 256;
            const int b = ((x + y) * 255 / (width + height) + int(seed * 13)) % 256;
            row[x] = qRgb(std::clamp(r + grain, 0, 255), std::clamp(g + grain, 0, 255), std::clamp(b + grain, 0, 255));
        }
    }
    return image;
}

} // namespace

QStringList write_sample_photos(const QString &folder, int count, qint64 *total_bytes) {
    QDir().mkpath(folder);
    QStringList paths;
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("photo_%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        // A missing file also reports size 0, so it is written too.
        if (QFileInfo(path).size() == 0) { // else kept from an earlier run in the same folder
            QFile f(path);
            const QByteArray jpeg =
                test_pictures::encode_jpeg(photo(4000, 3000, quint32(i)), {test_pictures::JpegKind::Rgb, 90});
            if (!f.open(QIODevice::WriteOnly) || f.write(jpeg) != jpeg.size())
                return {};
        }
        // f was closed when its block ended, so this is the size of the finished file.
        total += QFileInfo(path).size();
        paths << path;
    }
    if (total_bytes)
        *total_bytes = total;
    return paths;
}

} // namespace nexalia::bench
