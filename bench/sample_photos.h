// Photo-like JPEG files for the benchmarks of the pictures and the materials
// page: 4000×3000 pixels, about 3 MB each at quality 90.
#pragma once

#include <QStringList>

namespace nexalia::bench {

// Writes count photos into folder ("photo_000.jpg", …), keeping files an
// earlier run left there, and returns their paths; total_bytes gets their
// summed size. Empty when a file cannot be written.
QStringList write_sample_photos(const QString &folder, int count, qint64 *total_bytes = nullptr);

} // namespace nexalia::bench
