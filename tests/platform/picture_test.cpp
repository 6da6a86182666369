/*
 * Checks the picture helpers. decodes and decode judge and decode bytes; file_decodes, read_file,
 * read_picture_file and read_regular_file work on paths; jpeg_decoding_size picks a JPEG's
 * decoding scale; and thumbnail and white_transparent build the framed square used in lists. Test
 * pictures are made in memory from a red-left, blue-right image, so a mirrored, shifted or
 * discoloured decode shows. Broken files are made by cutting, padding or patching encoded bytes.
 * Every path-based helper must give the same verdict as the byte-based one, and file_thumbnail
 * must give a kThumbnailSize square for any input.
 */
#include "platform/picture.h"

#include "tests/support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

// Lets googletest print a QSize as widthxheight in failure messages instead of as raw bytes.
inline void PrintTo(const QSize &s, std::ostream *os) { *os << s.width() << 'x' << s.height(); }

namespace nexalia {
namespace {

using namespace picture;
using namespace test_pictures;

// A picture with a left red and a right blue half, so that a mirrored or
// shifted decode shows.
QImage two_halves(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Columns from w / 2 onward are blue, so for an odd width the middle column is blue.
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

// Noise that compresses badly, so a JPEG of it has plenty of scan data.
QImage noise(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // A fixed seed gives the same noise on every run. s >> 8 keeps the high 24 bits as the pixel's
    // colour.
    quint32 s = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1103515245u + 12345u;
            image.setPixel(x, y, s >> 8);
        }
    return image;
}

// Repeatable pseudo-random bytes for the seed given, each taken from the top byte of a generator
// step.
QByteArray garbage(int n, quint32 seed) {
    QByteArray bytes(n, '\0');
    for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes[i] = char(seed >> 24);
    }
    return bytes;
}

// Writes the value most significant byte first, the order PNG lengths and fields use.
QByteArray be32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char(v >> (24 - 8 * i));
    return b;
}

quint32 crc32_of(const QByteArray &data) {
    // A bitwise CRC-32 over the bytes, which a PNG chunk needs over its type and data for the
    // header to count as valid.
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header declares width × height (with a valid checksum) and
// whose data is a few bytes of nothing.
QByteArray png_declaring(quint32 width, quint32 height) {
    // Each chunk is a 4-byte length, the type, the data and a CRC over type and data. IHDR carries
    // 13 bytes of data, the declared size among them.
    QByteArray ihdr = QByteArray("IHDR") + be32(width) + be32(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += be32(13) + ihdr + be32(crc32_of(ihdr));
    const QByteArray idat = QByteArray("IDAT") + QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
    png += be32(8) + idat + be32(crc32_of(idat));
    const QByteArray iend("IEND");
    png += be32(0) + iend + be32(crc32_of(iend));
    return png;
}

// The JPEG with the frame header's height and width replaced.
QByteArray jpeg_declaring(QByteArray jpeg, int width, int height) {
    // Gives an empty array when no frame header marker is found. Otherwise it patches the first
    // one.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        return {};
    // Height, then width, each two bytes most significant first, at offsets 5 to 8 from the
    // marker. For example, 600 is written as 0x02, 0x58.
    jpeg[sof + 5] = char(height >> 8), jpeg[sof + 6] = char(height);
    jpeg[sof + 7] = char(width >> 8), jpeg[sof + 8] = char(width);
    return jpeg;
}

// Allows per-channel differences up to the tolerance, since JPEG loses some colour precision.
bool near(QRgb a, QRgb b, int tolerance = 24) {
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
           && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

class PictureFiles : public ::testing::Test {
protected:
    // Uses EXPECT rather than ASSERT because an ASSERT cannot be used in a function that returns a
    // value.
    QString write(const QString &name, const QByteArray &bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

struct Case {
    const char *what;
    const char *file_name;
    QByteArray bytes;
    bool decodes;
    QSize size; // when it decodes
};

QList<Case> verdict_cases() {
    // One encoded photo is shared by several cases, so the patched and cut variants differ from
    // the good file only where they were changed.
    const QByteArray photo = encode_jpeg(two_halves(120, 80));
    const QByteArray noisy = encode_jpeg(noise(256, 256));
    const QByteArray text = QByteArray("这不是图片，只是一段文字。\nJust some text.\n").repeated(20);
    // The first 40 bytes of a valid PNG, enough for its header but not its image data.
    QByteArray small_png_header = encode_with_qt(two_halves(30, 20), "PNG").left(40);
    return {
        {"baseline JPEG", "photo.jpg", photo, true, QSize(120, 80)},
        {"progressive JPEG", "progressive.jpg", encode_jpeg(two_halves(120, 80), {JpegKind::Rgb, 90, true}), true,
         QSize(120, 80)},
        {"grey JPEG", "grey.jpg", encode_jpeg(two_halves(120, 80), {JpegKind::Grey}), true, QSize(120, 80)},
        {"Adobe CMYK JPEG", "cmyk.jpg", encode_jpeg(two_halves(120, 80), {JpegKind::AdobeCmyk}), true, QSize(120, 80)},
        {"JPEG followed by other bytes", "trailing.jpg", photo + garbage(500, 7), true, QSize(120, 80)},
        // Cut in the scan data: the rows read and grey below, as viewers show it.
        {"JPEG cut in its scan data", "cut_scan.jpg", noisy.left(noisy.size() * 6 / 10), true, QSize(256, 256)},
        {"progressive JPEG cut after its first scans", "cut_progressive.jpg",
         [] {
             // Cutting at half the length keeps the first scans, which the decoder still shows.
             const QByteArray p = encode_jpeg(noise(256, 256), {JpegKind::Rgb, 90, true});
             return p.left(p.size() / 2);
         }(),
         true, QSize(256, 256)},
        {"JPEG cut in its tables", "cut_header.jpg", photo.left(100), false, {}},
        {"JPEG cut before its scan",
         "cut_before_scan.jpg",
         photo.left(photo.indexOf(QByteArray("\xFF\xDA", 2))),
         false,
         {}},
        {"JPEG signature then garbage", "garbage.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4) + garbage(4000, 1), false, {}},
        {"JPEG signature then zeros", "zeros.jpg", QByteArray("\xFF\xD8\xFF", 3) + QByteArray(4000, '\0'), false, {}},
        {"JPEG signature alone", "signature.jpg", QByteArray("\xFF\xD8", 2), false, {}},
        {"JPEG declaring 60000 × 60000", "huge.jpg", jpeg_declaring(photo, 60000, 60000), false, {}},
        // Within the pixel limit, but a few KB cannot hold 100 million pixels.
        {"JPEG of 2 KB declaring 10000 × 10000", "short.jpg", jpeg_declaring(photo, 10000, 10000), false, {}},
        {"JPEG declaring 600 × 400", "enlarged.jpg", jpeg_declaring(photo, 600, 400), true, QSize(600, 400)},
        {"empty file", "empty.jpg", QByteArray(), false, {}},
        {"text saved as .jpg", "text.jpg", text, false, {}},
        {"text saved as .bmp", "text.bmp", text, false, {}},
        {"BMP", "picture.bmp", encode_with_qt(two_halves(30, 20), "BMP"), true, QSize(30, 20)},
        {"GIF", "picture.gif", encode_gif(two_halves(30, 20)), true, QSize(30, 20)},
        {"PNG", "picture.png", encode_with_qt(two_halves(30, 20), "PNG"), true, QSize(30, 20)},
        {"ICO", "picture.ico", encode_ico(two_halves(32, 32)), true, QSize(32, 32)},
        {"CUR", "pointer.cur", encode_cur(two_halves(32, 32)), true, QSize(32, 32)},
        {"BMP named .jpg", "bmp_named.jpg", encode_with_qt(two_halves(30, 20), "BMP"), true, QSize(30, 20)},
        {"PNG cut after its header", "cut.png", small_png_header, false, {}},
        {"PNG declaring 100000 × 100000", "huge.png", png_declaring(100000, 100000), false, {}},
        {"GIF signature then garbage", "garbage.gif", QByteArray("GIF89a") + garbage(300, 3), false, {}},
    };
}

TEST_F(PictureFiles, EachFileGetsTheRightVerdict) {
    for (const Case &c : verdict_cases()) {
        SCOPED_TRACE(c.what);
        const QString path = write(QString::fromUtf8(c.file_name), c.bytes);
        EXPECT_EQ(decodes(c.bytes), c.decodes);
        EXPECT_EQ(file_decodes(path), c.decodes);
        EXPECT_EQ(read_picture_file(path).has_value(), c.decodes);
        // Without a fit, read_file gives the full size. A null image's size is 0x0, which the
        // failed cases expect.
        const QImage full = read_file(path);
        EXPECT_EQ(!full.isNull(), c.decodes);
        EXPECT_EQ(full.size(), c.decodes ? c.size : QSize(0, 0));
        // Decoding the bytes directly must give the same size as reading the file.
        EXPECT_EQ(decode(c.bytes).size(), full.size());
        // The thumbnail is always the framed square, empty or not.
        const QImage thumb = file_thumbnail(path);
        EXPECT_EQ(thumb.size(), QSize(kThumbnailSize, kThumbnailSize));
        // The corner is part of the black frame even when nothing decoded.
        EXPECT_EQ(thumb.pixel(0, 0), qRgb(0, 0, 0));
        if (!c.decodes) {
            // A file that does not decode leaves the middle of the frame white.
            EXPECT_EQ(thumb.pixel(32, 32), qRgb(255, 255, 255));
        }
    }
}

TEST_F(PictureFiles, ImportGivesTheFileBytesUnchanged) {
    const QByteArray photo = encode_jpeg(two_halves(40, 30));
    // The import hands back the bytes exactly as they were, with no re-encoding.
    const std::optional<QByteArray> read = read_picture_file(write("a.jpg", photo));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, photo);
    // A JPEG cut to 50 bytes is refused on import.
    EXPECT_FALSE(read_picture_file(write("b.jpg", photo.left(50))).has_value());
}

TEST_F(PictureFiles, OnlyRegularFilesUpTo64MBAreRead) {
    const QByteArray photo = encode_jpeg(two_halves(40, 30));
    // A picture padded to exactly the limit is read; one byte more is not.
    const QString at_limit = write("limit.jpg", photo);
    const QString above_limit = write("above.jpg", photo);
    {
        QFile f(at_limit);
        // Resizing grows the files past the JPEG's end. The one at the limit still decodes,
        // because bytes after the picture are accepted.
        ASSERT_TRUE(f.resize(kMaxFileBytes));
        QFile g(above_limit);
        ASSERT_TRUE(g.resize(kMaxFileBytes + 1));
    }
    const QString fifo = dir.filePath("pipe.jpg");
    // A FIFO, named directly or through a link, must be refused like any other file that is not
    // regular.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link_to_fifo = dir.filePath("link.jpg");
    ASSERT_TRUE(QFile::link(fifo, link_to_fifo));
    const QString link_to_photo = dir.filePath("link_photo.jpg");
    // A link to a regular picture is followed and read like the file itself.
    ASSERT_TRUE(QFile::link(write("linked.jpg", photo), link_to_photo));
    // A folder named like a picture is refused.
    QDir(dir.path()).mkdir("folder.jpg");

    const struct {
        const char *what;
        QString path;
        bool read;
    } cases[] = {
        {"file of exactly 64 MB", at_limit, true},
        {"link to a picture", link_to_photo, true},
        {"file one byte above 64 MB", above_limit, false},
        {"FIFO", fifo, false},
        {"link to a FIFO", link_to_fifo, false},
        {"character device", "/dev/zero", false},
        {"directory", dir.filePath("folder.jpg"), false},
        {"missing file", dir.filePath("missing.jpg"), false},
        {"empty path", QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read_regular_file(c.path).has_value(), c.read);
        EXPECT_EQ(file_decodes(c.path), c.read);
        // The reduced read must follow the same rules as the full one.
        EXPECT_EQ(!read_file(c.path, QSize(64, 64)).isNull(), c.read);
        EXPECT_EQ(file_thumbnail(c.path).size(), QSize(kThumbnailSize, kThumbnailSize));
    }
    // At the limit the whole file is returned, not a truncated part.
    EXPECT_EQ(read_regular_file(at_limit)->size(), kMaxFileBytes);
    // The second argument lowers the limit: 5 bytes pass at limit 5, and 6 bytes do not.
    EXPECT_TRUE(read_regular_file(write("small.txt", "12345"), 5).has_value());
    EXPECT_FALSE(read_regular_file(write("small2.txt", "123456"), 5).has_value());
}

TEST(PictureDecode, InputsKeptFromFuzzRunsEndWell) {
    // The folder comes from the PICTURE_FIXTURES macro. It must not be empty, so the test cannot
    // pass with nothing to check.
    const QDir fixtures(QStringLiteral(PICTURE_FIXTURES));
    const QStringList names = fixtures.entryList(QDir::Files);
    EXPECT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = fixtures.filePath(name);
        const std::optional<QByteArray> bytes = read_regular_file(path);
        ASSERT_TRUE(bytes.has_value());
        // Whatever the full decode says, the check, the reduced decode and the thumbnail must
        // agree with it for each stored input.
        const bool whole = !decode(*bytes).isNull();
        EXPECT_EQ(decodes(*bytes), whole);
        EXPECT_EQ(!decode(*bytes, QSize(64, 64)).isNull(), whole);
        EXPECT_EQ(file_thumbnail(path).size(), QSize(kThumbnailSize, kThumbnailSize));
    }
}

TEST(PictureDecode, JpegColoursSurvive) {
    const struct {
        const char *what;
        JpegKind kind;
        bool progressive;
        QRgb left, right;
    } cases[] = {
        {"RGB", JpegKind::Rgb, false, qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"progressive RGB", JpegKind::Rgb, true, qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"grey", JpegKind::Grey, false, qRgb(76, 76, 76), qRgb(29, 29, 29)},
        {"Adobe CMYK", JpegKind::AdobeCmyk, false, qRgb(255, 0, 0), qRgb(0, 0, 255)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray jpeg = encode_jpeg(two_halves(64, 32), {c.kind, 95, c.progressive});
        // Each encoding is checked decoded at full size and reduced to fit 16x16.
        for (QSize fit : {QSize(), QSize(16, 16)}) {
            const QImage image = decode(jpeg, fit);
            ASSERT_FALSE(image.isNull());
            // Samples at 1/8 and 7/8 of the width on the middle row, away from the centre where
            // JPEG blends the two halves.
            const int y = image.height() / 2;
            EXPECT_TRUE(near(image.pixel(image.width() / 8, y), c.left))
                << std::hex << image.pixel(image.width() / 8, y);
            EXPECT_TRUE(near(image.pixel(image.width() * 7 / 8, y), c.right))
                << std::hex << image.pixel(image.width() * 7 / 8, y);
        }
    }
}

TEST(PictureDecode, ReducedToFitKeepingProportions) {
    const QByteArray big_jpeg = encode_jpeg(two_halves(1600, 1200), {JpegKind::Rgb, 75});
    const QByteArray thin_jpeg = encode_jpeg(two_halves(1000, 4));
    const QByteArray png = encode_with_qt(two_halves(300, 100), "PNG");
    const struct {
        const char *what;
        QByteArray bytes;
        QSize fit, result;
    } cases[] = {
        {"JPEG to a thumbnail", big_jpeg, QSize(64, 64), QSize(64, 48)},
        {"JPEG to a half", big_jpeg, QSize(800, 800), QSize(800, 600)},
        {"JPEG, fit larger: not enlarged", big_jpeg, QSize(2000, 2000), QSize(1600, 1200)},
        {"JPEG, no fit: full size", big_jpeg, QSize(), QSize(1600, 1200)},
        {"JPEG, tall fit", big_jpeg, QSize(100, 1000), QSize(100, 75)},
        {"thin JPEG keeps one pixel", thin_jpeg, QSize(64, 64), QSize(64, 1)},
        {"PNG to a thumbnail", png, QSize(64, 64), QSize(64, 21)},
        {"PNG, fit larger", png, QSize(640, 640), QSize(300, 100)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = decode(c.bytes, c.fit);
        EXPECT_EQ(image.size(), c.result);
        // Colours are checked only for images that decoded.
        if (!image.isNull()) {
            EXPECT_TRUE(near(image.pixel(image.width() / 8, image.height() / 2), qRgb(255, 0, 0)));
            EXPECT_TRUE(near(image.pixel(image.width() * 7 / 8, image.height() / 2), qRgb(0, 0, 255)));
        }
    }
}

// Palette PNGs keep their colours when reduced, as in the thumbnails of the
// materials list.
TEST(PictureDecode, PalettePngKeepsItsColoursInAThumbnail) {
    const struct {
        const char *what;
        QImage::Format format;
        QSize size;
    } cases[] = {
        {"two colours, 1 bit, reduced", QImage::Format_Mono, QSize(200, 100)},
        {"two colours, 1 bit, kept", QImage::Format_Mono, QSize(40, 20)},
        {"eight bits, reduced", QImage::Format_Indexed8, QSize(200, 100)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QImage indexed(c.size, c.format);
        // Two colours are set for both formats, so the 8-bit case also uses only palette entries 0
        // and 1.
        indexed.setColorCount(2);
        indexed.setColor(0, qRgb(255, 0, 0));
        indexed.setColor(1, qRgb(0, 0, 255));
        for (int y = 0; y < c.size.height(); ++y)
            for (int x = 0; x < c.size.width(); ++x)
                indexed.setPixel(x, y, x < c.size.width() / 2 ? 0 : 1);
        const QByteArray png = encode_with_qt(indexed, "PNG");
        // Confirms the encoder kept the palette, so the decode path under test really reads a
        // palette PNG.
        ASSERT_EQ(QImage::fromData(png).format(), c.format); // the file holds a palette
        // Decodes to fit kThumbnailSize - 2 so the picture fits inside the one-pixel frame.
        const QImage thumb = thumbnail(decode(png, QSize(kThumbnailSize - 2, kThumbnailSize - 2)));
        // w is the drawn width and left its first column: 200 wide gives w 62 and left 1, while 40
        // wide stays at 40 with left 12.
        const int w = qMin(c.size.width(), kThumbnailSize - 2), left = (kThumbnailSize - w) / 2;
        // Rows 28, 32 and 36 lie within the picture's band in each case.
        for (int y = 28; y <= 36; y += 4) {
            EXPECT_TRUE(near(thumb.pixel(left + w / 8, y), qRgb(255, 0, 0), 8))
                << std::hex << thumb.pixel(left + w / 8, y);
            EXPECT_TRUE(near(thumb.pixel(left + w * 7 / 8, y), qRgb(0, 0, 255), 8))
                << std::hex << thumb.pixel(left + w * 7 / 8, y);
        }
    }
}

TEST(PictureDecode, JpegIsDecodedAtTheSmallestScaleThatCoversTheResult) {
    const struct {
        QSize picture, fit, decoded;
    } cases[] = {
        {QSize(4000, 3000), QSize(64, 64), QSize(500, 375)},
        {QSize(3000, 4000), QSize(64, 64), QSize(375, 500)},
        {QSize(4000, 3000), QSize(600, 600), QSize(1000, 750)},
        {QSize(4000, 3000), QSize(1500, 1500), QSize(2000, 1500)},
        {QSize(4000, 3000), QSize(2001, 2001), QSize(4000, 3000)},
        {QSize(4000, 3000), QSize(), QSize(4000, 3000)},
        {QSize(100, 100), QSize(64, 64), QSize(100, 100)},
        {QSize(129, 129), QSize(64, 64), QSize(65, 65)},
        {QSize(63, 63), QSize(1, 1), QSize(8, 8)},
        {QSize(1, 1), QSize(1, 1), QSize(1, 1)},
        {QSize(1000, 4), QSize(64, 64), QSize(125, 1)},
    };
    // The decoding scale is 1, 1/2, 1/4 or 1/8, and sizes round up. The smallest scale whose size
    // still covers the fitted result wins. 4000x3000 into 600 gives 1000x750, because 1/8 would
    // give only 500. 100x100 into 64 stays full, because 1/2 gives 50. 129 into 64 gives 65.
    for (const auto &c : cases)
        EXPECT_EQ(jpeg_decoding_size(c.picture, c.fit), c.decoded) << c.picture.width() << "x" << c.picture.height();
}

TEST(PictureThumbnail, FramedOnWhite) {
    const struct {
        const char *what;
        QImage picture;
        QRgb centre, above; // above: (32, 5)
    } cases[] = {
        {"wide picture", two_halves(200, 100), qRgb(0, 0, 255), qRgb(255, 255, 255)},
        {"tiny picture kept small", two_halves(4, 4), qRgb(0, 0, 255), qRgb(255, 255, 255)},
        {"square picture fills the frame", two_halves(300, 300), qRgb(0, 0, 255), qRgb(0, 0, 255)},
        {"no picture", QImage(), qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {"transparent picture shows white",
         [] {
             QImage t(40, 40, QImage::Format_ARGB32);
             t.fill(Qt::transparent);
             return t;
         }(),
         qRgb(255, 255, 255), qRgb(255, 255, 255)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QImage thumb = thumbnail(c.picture);
        ASSERT_EQ(thumb.size(), QSize(64, 64));
        // The one-pixel black frame runs along all four edges.
        for (int i = 0; i < 64; ++i) {
            EXPECT_EQ(thumb.pixel(i, 0), qRgb(0, 0, 0));
            EXPECT_EQ(thumb.pixel(i, 63), qRgb(0, 0, 0));
            EXPECT_EQ(thumb.pixel(0, i), qRgb(0, 0, 0));
            EXPECT_EQ(thumb.pixel(63, i), qRgb(0, 0, 0));
        }
        // (33, 32) lies just right of the centre, in the blue half of the centred picture.
        EXPECT_TRUE(near(thumb.pixel(33, 32), c.centre, 8)) << std::hex << thumb.pixel(33, 32);
        // Row 5 lies above a wide picture's band, so it is white there. Only the square picture
        // reaches it, showing blue.
        EXPECT_TRUE(near(thumb.pixel(40, 5), c.above, 8)) << std::hex << thumb.pixel(40, 5);
    }
}

TEST(PictureThumbnail, WhiteBecomesTransparent) {
    // The white ground becomes transparent, while the black frame and the picture stay opaque.
    const QImage t = white_transparent(thumbnail(two_halves(200, 100)));
    EXPECT_EQ(qAlpha(t.pixel(40, 5)), 0);          // white ground
    EXPECT_EQ(t.pixel(0, 0), qRgba(0, 0, 0, 255)); // frame
    EXPECT_EQ(qAlpha(t.pixel(33, 32)), 255);       // picture
    // Only pure white turns transparent: 255, 255, 254 stays opaque.
    QImage almost(2, 1, QImage::Format_RGB32);
    almost.setPixel(0, 0, qRgb(255, 255, 254));
    almost.setPixel(1, 0, qRgb(255, 255, 255));
    const QImage a = white_transparent(almost);
    EXPECT_EQ(qAlpha(a.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(a.pixel(1, 0)), 0);
}

} // namespace
} // namespace nexalia

int main(int argc, char **argv) {
    // Sets the offscreen platform before the QGuiApplication is built, so the tests run without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
