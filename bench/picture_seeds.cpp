// Writes the starting inputs of the picture fuzz target into a folder: small
// pictures of every kind the decoder reads (baseline, progressive, grey and
// CMYK JPEGs, BMP, GIF, PNG, ICO, CUR).
//   picture_seeds <folder>
#include "tests/support/test_pictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

using namespace nexalia::test_pictures;

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    QImage image(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 15, (x + y) * 6));
    const struct {
        const char *name;
        QByteArray bytes;
    } seeds[] = {
        {"baseline.jpg", encode_jpeg(image, {JpegKind::Rgb, 75})},
        {"progressive.jpg", encode_jpeg(image, {JpegKind::Rgb, 75, true})},
        {"grey.jpg", encode_jpeg(image, {JpegKind::Grey, 75})},
        {"cmyk.jpg", encode_jpeg(image, {JpegKind::AdobeCmyk, 75})},
        {"grey_progressive.jpg", encode_jpeg(image, {JpegKind::Grey, 50, true})},
        {"picture.bmp", encode_with_qt(image, "BMP")},
        {"picture.png", encode_with_qt(image, "PNG")},
        {"picture.gif", encode_gif(image)},
        {"picture.ico", encode_ico(image.scaled(16, 16))},
        {"pointer.cur", encode_cur(image.scaled(16, 16))},
    };
    for (const auto &s : seeds) {
        QFile f(dir.filePath(QString::fromUtf8(s.name)));
        if (!f.open(QIODevice::WriteOnly) || f.write(s.bytes) != s.bytes.size())
            return 1;
    }
    return 0;
}
