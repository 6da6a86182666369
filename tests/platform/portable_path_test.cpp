#include "platform/portable_path.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace nexalia {
namespace {

using namespace portable_path;

TEST(PortablePath, StoredFormMarksOnlyTheProgramDrive) {
    const struct {
        const char *path, *drive, *stored;
    } cases[] = {
        {"/media/usb/资料/a.jpg", "/media/usb", "◎/资料/a.jpg"},
        {"/media/usb", "/media/usb", "◎"},
        {"/media/usb/", "/media/usb", "◎/"},
        {"/media/usbx/a.jpg", "/media/usb", "/media/usbx/a.jpg"},         // another mount point
        {"/home/media/usb/a.jpg", "/media/usb", "/home/media/usb/a.jpg"}, // drive inside, not leading
        {"/MEDIA/USB/a.jpg", "/media/usb", "/MEDIA/USB/a.jpg"},           // Linux paths differ by case
        {"/home/u/a.jpg", "", "/home/u/a.jpg"},                           // root file system: no mark
        {"\\media\\usb\\a.jpg", "/media/usb", "◎/a.jpg"},                 // "\" read as "/"
        {"", "/media/usb", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(to_stored(QString::fromUtf8(c.path), QString::fromUtf8(c.drive)), QString::fromUtf8(c.stored))
            << c.path << " on " << c.drive;
}

TEST(PortablePath, ReadingReplacesOnlyALeadingMark) {
    const struct {
        const char *stored, *drive, *path;
    } cases[] = {
        {"◎/资料/a.jpg", "/media/usb", "/media/usb/资料/a.jpg"},
        {"◎\\资料\\a.jpg", "", "/资料/a.jpg"}, // a Windows-era entry on the root drive
        {"◎\\资料\\a.jpg", "/media/usb", "/media/usb/资料/a.jpg"},
        {"◎/a◎/b.jpg", "/mnt", "/mnt/a◎/b.jpg"},      // a second mark stays
        {"/home/◎/b.jpg", "/mnt", "/home/◎/b.jpg"},   // a mark not leading stays
        {"D:\\照片\\c.jpg", "/mnt", "D:/照片/c.jpg"}, // another Windows drive keeps its text
        {"◎", "/mnt", "/mnt"},
        {"", "/mnt", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(from_stored(QString::fromUtf8(c.stored), QString::fromUtf8(c.drive)), QString::fromUtf8(c.path))
            << c.stored << " on " << c.drive;
}

TEST(PortablePath, OtherMarksAndRoundTrips) {
    // The goods pictures use their own mark.
    EXPECT_EQ(to_stored("/mnt/p/g.png", "/mnt", u"⊙"), QStringLiteral("⊙/p/g.png"));
    EXPECT_EQ(from_stored(QStringLiteral("⊙/p/g.png"), "/srv", u"⊙"), QStringLiteral("/srv/p/g.png"));
    EXPECT_EQ(from_stored(QStringLiteral("◎/p/g.png"), "/srv", u"⊙"), QStringLiteral("◎/p/g.png"));

    const struct {
        const char *path, *drive;
        bool reads_back;
    } cases[] = {
        {"/media/usb/a.jpg", "/media/usb", true},
        {"/home/u/a.jpg", "/media/usb", true},
        {"/home/u/a.jpg", "", true},
        {"/home/u/a◎b.jpg", "", true},
        {"/home/u/a\\b.jpg", "/media/usb", false}, // "\" would read back as "/"
        {"◎/x.jpg", "", false},                    // a leading mark would read as the drive
        {"◎/x.jpg", "/mnt", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(reads_back(QString::fromUtf8(c.path), QString::fromUtf8(c.drive)), c.reads_back) << c.path;
}

} // namespace
} // namespace nexalia
