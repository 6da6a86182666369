#include "platform/picture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <cerrno>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <jpeglib.h>

namespace nexalia::picture {

namespace {

// A progressive JPEG may hold any number of scans, each a full pass over the
// picture; a few hundred cover every real encoder.
constexpr int kMaxJpegScans = 500;
// What libjpeg may allocate for one picture (a progressive 128-megapixel
// photo keeps its coefficients in about 800 MB).
constexpr long kMaxJpegMemory = 1024L * 1024 * 1024;

// The size a picture of `size` takes when it must fit inside `fit`.
QSize fitted_size(QSize size, QSize fit) {
    if (!fit.isValid() || fit.isEmpty() || (size.width() <= fit.width() && size.height() <= fit.height()))
        return size;
    return size.scaled(fit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

bool too_many_pixels(qint64 width, qint64 height) { return width <= 0 || height <= 0 || width * height > kMaxPixels; }

QImage reduced_to_fit(const QImage &image, QSize fit) {
    const QSize target = fitted_size(image.size(), fit);
    if (image.isNull() || target == image.size())
        return image;
    // Qt scales a 1-bit picture (a two-colour palette PNG) smoothly into
    // black and white dots; its colours go to full pixels first.
    if (image.depth() == 1)
        return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32)
            .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// ---- JPEG through libjpeg -------------------------------------------------
//
// libjpeg reports a fatal error through error_exit, whose default prints and
// calls exit(). Ours jumps back to the decoder, which then gives up on the
// picture. Between the setjmp and any jump only plain C objects are live, and
// everything the decoder changes after setjmp lives in the heap block below,
// so no value is lost by the jump.

struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

struct JpegDecode {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    jpeg_progress_mgr progress;
    QImage image;
    JSAMPARRAY cmyk_row = nullptr; // in libjpeg's pool, freed with cinfo
};

[[noreturn]] void jpeg_fail(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<JpegErrors *>(cinfo->err)->jump, 1); }

// Warnings (corrupt data, a premature end) are not printed; libjpeg goes on
// with what it has.
void jpeg_silent(j_common_ptr) {}
void jpeg_silent_level(j_common_ptr, int) {}

void jpeg_watch_scans(j_common_ptr cinfo) {
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans)
        jpeg_fail(cinfo);
}

// The largest DCT reduction (1/8, 1/4, 1/2) whose result still covers the
// picture fitted inside fit.
unsigned int jpeg_scale_denominator(unsigned int width, unsigned int height, QSize fit) {
    const QSize target = fitted_size(QSize(int(width), int(height)), fit);
    for (unsigned int denom : {8u, 4u, 2u}) {
        if ((width + denom - 1) / denom >= unsigned(target.width())
            && (height + denom - 1) / denom >= unsigned(target.height()))
            return denom;
    }
    return 1;
}

void cmyk_to_rgb32(const JSAMPLE *in, QRgb *out, unsigned int width, bool inverted) {
    for (unsigned int x = 0; x < width; ++x, in += 4) {
        int c = in[0], m = in[1], y = in[2], k = in[3];
        if (!inverted) {
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        }
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

// Huffman-coded data takes at least one bit for each 8×8 block of the first
// component (its DC code); a file shorter than that is cut short, and would
// only make libjpeg paint a large grey picture from a few bytes.
bool too_short_for_size(const jpeg_decompress_struct *cinfo, qint64 file_bytes) {
    if (cinfo->arith_code) // arithmetic coding may take less
        return false;
    const qint64 blocks = qint64((cinfo->image_width + 7) / 8) * qint64((cinfo->image_height + 7) / 8);
    return file_bytes * 8 < blocks;
}

// The decoding proper; false when libjpeg gave up or the picture is refused.
// d->image holds the pixels read (all rows, grey where data was missing).
bool run_jpeg_decode(JpegDecode *d, const QByteArray &bytes, QSize fit) {
    jpeg_decompress_struct *cinfo = &d->cinfo;
    cinfo->err = jpeg_std_error(&d->errors.mgr);
    d->errors.mgr.error_exit = jpeg_fail;
    d->errors.mgr.output_message = jpeg_silent;
    d->errors.mgr.emit_message = jpeg_silent_level;
    if (setjmp(d->errors.jump)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = kMaxJpegMemory;
    d->progress.progress_monitor = jpeg_watch_scans;
    cinfo->progress = &d->progress;
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK || too_many_pixels(cinfo->image_width, cinfo->image_height)
        || too_short_for_size(cinfo, bytes.size())) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    cinfo->scale_num = 1;
    cinfo->scale_denom = jpeg_scale_denominator(cinfo->image_width, cinfo->image_height, fit);
    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    const bool grey = cinfo->jpeg_color_space == JCS_GRAYSCALE;
    cinfo->out_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(cinfo);
    const unsigned int width = cinfo->output_width, height = cinfo->output_height;
    if (cinfo->output_components != (cmyk ? 4 : grey ? 1 : 3) || too_many_pixels(width, height)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    d->image = QImage(int(width), int(height),
                      cmyk   ? QImage::Format_RGB32
                      : grey ? QImage::Format_Grayscale8
                             : QImage::Format_RGB888);
    if (d->image.isNull()) { // no memory for the pixels
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    if (cmyk)
        d->cmyk_row = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, width * 4, 1);
    while (cinfo->output_scanline < height) {
        const unsigned int y = cinfo->output_scanline;
        if (cmyk) {
            if (jpeg_read_scanlines(cinfo, d->cmyk_row, 1) != 1)
                break;
            cmyk_to_rgb32(d->cmyk_row[0], reinterpret_cast<QRgb *>(d->image.scanLine(int(y))), width,
                          cinfo->saw_Adobe_marker);
        } else {
            JSAMPROW row = d->image.scanLine(int(y));
            if (jpeg_read_scanlines(cinfo, &row, 1) != 1)
                break;
        }
    }
    // Not jpeg_finish_decompress: whatever follows the last row does not
    // change the picture, and a fault there must not lose it.
    const bool complete = cinfo->output_scanline == height;
    jpeg_destroy_decompress(cinfo);
    return complete;
}

QImage decode_jpeg(const QByteArray &bytes, QSize fit) {
    auto d = std::make_unique<JpegDecode>();
    if (!run_jpeg_decode(d.get(), bytes, fit))
        return QImage();
    return reduced_to_fit(d->image, fit);
}

bool is_jpeg(const QByteArray &bytes) {
    return bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8;
}

// ---- the other formats through Qt -----------------------------------------

QImage decode_with_qt(const QByteArray &bytes, QSize fit) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    // Only the kinds the program offers; the content decides, never a name.
    const QByteArray format = QImageReader::imageFormat(&buffer);
    static const QList<QByteArray> kFormats = {"bmp", "gif", "png", "ico", "cur"};
    if (!kFormats.contains(format))
        return QImage();
    buffer.seek(0);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (size.isValid() && too_many_pixels(size.width(), size.height()))
        return QImage();
    QImage image;
    if (!reader.read(&image) || image.isNull() || too_many_pixels(image.width(), image.height()))
        return QImage();
    return reduced_to_fit(image, fit);
}

} // namespace

std::optional<QByteArray> read_regular_file(const QString &path, qint64 max_bytes) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    // Opened without blocking and checked again on the open file, so a FIFO
    // or device put in the file's place meanwhile is refused as well.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > max_bytes) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray data;
    data.resize(qsizetype(st.st_size) + 1); // room to see a file that grew
    qsizetype used = 0;
    for (;;) {
        if (used == data.size()) {
            if (used > max_bytes)
                break;
            data.resize(qMin<qint64>(max_bytes + 1, used + 1024 * 1024));
        }
        const ssize_t n = ::read(fd, data.data() + used, size_t(data.size() - used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0)
                used = -1;
            break;
        }
        used += n;
    }
    ::close(fd);
    if (used < 0 || used > max_bytes)
        return std::nullopt;
    data.truncate(used);
    return data;
}

QImage decode(const QByteArray &bytes, QSize fit) {
    if (bytes.isEmpty())
        return QImage();
    return is_jpeg(bytes) ? decode_jpeg(bytes, fit) : decode_with_qt(bytes, fit);
}

QSize jpeg_decoding_size(QSize picture, QSize fit) {
    if (picture.isEmpty())
        return picture;
    const unsigned int w = unsigned(picture.width()), h = unsigned(picture.height());
    const unsigned int denom = jpeg_scale_denominator(w, h, fit);
    return QSize(int((w + denom - 1) / denom), int((h + denom - 1) / denom));
}

QImage read_file(const QString &path, QSize fit) {
    const std::optional<QByteArray> bytes = read_regular_file(path);
    return bytes ? decode(*bytes, fit) : QImage();
}

bool decodes(const QByteArray &bytes) {
    // The smallest reduction is enough to know: a JPEG is then read at 1/8.
    return !decode(bytes, QSize(1, 1)).isNull();
}

bool file_decodes(const QString &path) { return read_picture_file(path).has_value(); }

std::optional<QByteArray> read_picture_file(const QString &path) {
    std::optional<QByteArray> bytes = read_regular_file(path);
    if (!bytes || !decodes(*bytes))
        return std::nullopt;
    return bytes;
}

QImage thumbnail(const QImage &picture) {
    QImage canvas(kThumbnailSize, kThumbnailSize, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    if (!picture.isNull()) {
        const QSize inside(kThumbnailSize - 2, kThumbnailSize - 2);
        const QImage fitted = reduced_to_fit(picture, inside);
        painter.drawImage((kThumbnailSize - fitted.width()) / 2, (kThumbnailSize - fitted.height()) / 2, fitted);
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, kThumbnailSize - 1, kThumbnailSize - 1);
    painter.end();
    return canvas;
}

QImage file_thumbnail(const QString &path) {
    return thumbnail(read_file(path, QSize(kThumbnailSize - 2, kThumbnailSize - 2)));
}

QImage white_transparent(const QImage &image) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((row[x] & 0x00FFFFFF) == 0x00FFFFFF && qAlpha(row[x]) == 255)
                row[x] = 0;
        }
    }
    return out;
}

} // namespace nexalia::picture
