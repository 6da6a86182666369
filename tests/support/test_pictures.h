// Pictures made by tests and benchmarks: JPEGs written through libjpeg (RGB,
// grey, CMYK, progressive), a GIF writer and a cursor made from an icon.
// Header only; a user links libjpeg (JPEG::JPEG) and Qt Gui.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace nexalia::test_pictures {

enum class JpegKind { Rgb, Grey, AdobeCmyk };

struct JpegOptions {
    JpegKind kind = JpegKind::Rgb;
    int quality = 90;
    bool progressive = false;
};

// The picture as a JPEG. For AdobeCmyk each pixel's colour is written as
// inverted CMYK (Adobe's convention): red, green and blue become the
// inverted cyan, magenta and yellow, black none.
inline QByteArray encode_jpeg(const QImage &picture, const JpegOptions &options = {}) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *out = nullptr;
    unsigned long out_size = 0;
    jpeg_mem_dest(&cinfo, &out, &out_size);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    const int components = options.kind == JpegKind::Grey ? 1 : options.kind == JpegKind::AdobeCmyk ? 4 : 3;
    cinfo.input_components = components;
    cinfo.in_color_space = options.kind == JpegKind::Grey        ? JCS_GRAYSCALE
                           : options.kind == JpegKind::AdobeCmyk ? JCS_CMYK
                                                                 : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    QByteArray row(rgb.width() * components, '\0');
    while (cinfo.next_scanline < cinfo.image_height) {
        const uchar *in = rgb.constScanLine(int(cinfo.next_scanline));
        auto *o = reinterpret_cast<uchar *>(row.data());
        for (int x = 0; x < rgb.width(); ++x) {
            const uchar r = in[3 * x], g = in[3 * x + 1], b = in[3 * x + 2];
            if (components == 1) {
                o[x] = uchar((r * 299 + g * 587 + b * 114) / 1000);
            } else if (components == 3) {
                o[3 * x] = r, o[3 * x + 1] = g, o[3 * x + 2] = b;
            } else {
                // Inverted CMYK without black: stored value = 255 - ink = the RGB value.
                o[4 * x] = r, o[4 * x + 1] = g, o[4 * x + 2] = b, o[4 * x + 3] = 255;
            }
        }
        JSAMPROW p = o;
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(out_size));
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return bytes;
}

// A GIF of the picture's pixels in a palette of at most four colours (the
// first four distinct colours met; others take colour 0). Its LZW data holds
// only literal codes, with a clear code before every two of them.
inline QByteArray encode_gif(const QImage &picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> palette;
    QList<uchar> indexes;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) | 0xFF000000;
            qsizetype i = palette.indexOf(c);
            if (i < 0 && palette.size() < 4) {
                palette.append(c);
                i = palette.size() - 1;
            }
            indexes.append(uchar(i < 0 ? 0 : i));
        }
    }
    while (palette.size() < 4)
        palette.append(qRgb(0, 0, 0));
    QByteArray g("GIF89a");
    auto word = [&g](int v) { g.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    word(image.width());
    word(image.height());
    g.append(char(0x81)).append('\0').append('\0'); // global table of 4 colours
    for (QRgb c : palette)
        g.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    g.append(',');
    word(0), word(0), word(image.width()), word(image.height());
    g.append('\0');
    g.append(char(2)); // minimum code size: codes are 3 bits wide
    QByteArray data;
    quint32 acc = 0;
    int bits = 0;
    auto put = [&](int code) {
        acc |= quint32(code) << bits;
        bits += 3;
        while (bits >= 8) {
            data.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        if (i % 2 == 0)
            put(4); // clear
        put(indexes[i]);
    }
    put(5); // end of information
    if (bits > 0)
        data.append(char(acc & 0xFF));
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        g.append(char(block.size())).append(block);
    }
    g.append('\0').append(';');
    return g;
}

// The picture in a format Qt writes ("BMP", "PNG", "ICO").
inline QByteArray encode_with_qt(const QImage &picture, const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// The picture as a Windows icon (Qt's writer) and as a cursor: the same file
// with the resource type 2 and a hot spot in place of planes and bit count.
inline QByteArray encode_ico(const QImage &picture) { return encode_with_qt(picture, "ICO"); }

inline QByteArray encode_cur(const QImage &picture) {
    QByteArray bytes = encode_ico(picture);
    if (bytes.size() >= 6 + 16) {
        bytes[2] = 2;                       // type: cursor
        bytes[6 + 4] = 1, bytes[6 + 5] = 0; // hot spot x
        bytes[6 + 6] = 1, bytes[6 + 7] = 0; // hot spot y
    }
    return bytes;
}

} // namespace nexalia::test_pictures
