// Pictures from files and from stored bytes: JPEG through libjpeg, scaled
// while it is decoded (1/2, 1/4 or 1/8 of its size when the caller needs no
// more), the other formats (BMP, GIF, PNG, ICO, CUR) through Qt's readers.
// A broken or hostile file gives the empty picture, never the end of the
// program. No widgets: QImage only.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace nexalia::picture {

// Files larger than this are not read as pictures.
inline constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;
// Pictures declaring more pixels than this are refused (a 108-megapixel photo
// still passes).
inline constexpr qint64 kMaxPixels = 128LL * 1024 * 1024;
// Thumbnails of the materials list are this wide and high.
inline constexpr int kThumbnailSize = 64;

// The bytes of path when it is a regular file (QFileInfo::isFile) of at most
// max_bytes; nothing for a directory, a FIFO, a device, a missing, unreadable
// or larger file. A FIFO is never opened for reading, so this never blocks.
std::optional<QByteArray> read_regular_file(const QString &path, qint64 max_bytes = kMaxFileBytes);

// The picture held in bytes. With a valid fit, a larger picture is reduced,
// keeping its proportions, to fit inside fit (at least one pixel each way);
// a smaller one keeps its size. A JPEG is decoded at the smallest of 1/8, 1/4,
// 1/2 of its size that still covers that result, so a 4000×3000 photo for a
// 64×64 thumbnail is decoded at 500×375. The empty picture when the bytes are
// no picture of a known kind, declare more than kMaxPixels, or break before
// any pixel is read (a JPEG cut short after its first pixels gives the top
// part and grey below, as viewers show it).
QImage decode(const QByteArray &bytes, QSize fit = QSize());

// The size at which a JPEG of `picture` pixels is decoded for fit.
QSize jpeg_decoding_size(QSize picture, QSize fit);

// decode() of read_regular_file(path); the empty picture when that refuses.
QImage read_file(const QString &path, QSize fit = QSize());

// Whether the bytes, or the file, give a picture at all (the import of a photo
// refuses what does not).
bool decodes(const QByteArray &bytes);
bool file_decodes(const QString &path);

// The bytes of path for a photo import: read_regular_file when they decode,
// else nothing.
std::optional<QByteArray> read_picture_file(const QString &path);

// A kThumbnailSize square thumbnail: white ground, the picture reduced to fit
// inside a one-pixel black frame and centred (transparent parts show white);
// the empty picture gives the framed empty square.
QImage thumbnail(const QImage &picture);

// thumbnail() of the file at path, decoded at the scale the thumbnail needs;
// an unreadable file gives the framed empty square.
QImage file_thumbnail(const QString &path);

// A copy in which every pure white pixel (255, 255, 255) is fully
// transparent, as an image list with white as its transparent colour shows it.
QImage white_transparent(const QImage &image);

} // namespace nexalia::picture
