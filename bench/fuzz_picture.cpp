// libFuzzer target of the picture decoder: every input is decoded from bytes at
// a thumbnail's, a medium and its full size, and made into a thumbnail. Built
// with clang and run by bench/fuzz_picture.sh; any crash, hang, leak or exit
// is a finding.
#include "platform/picture.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char *argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // Qt's image readers as the program has them
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace nexalia::picture;
    // Not copied: a read past the input's end meets the sanitizer at once.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)decode(bytes, QSize(kThumbnailSize, kThumbnailSize));
    (void)decode(bytes, QSize(300, 200));
    const QImage full = decode(bytes);
    (void)white_transparent(thumbnail(full));
    (void)decodes(bytes);
    return 0;
}
