/*
 * Checks the settings helpers against fixed tables of inputs and expected outputs: splitting and
 * rejoining group lists, turning a stored library directory into a path on the current drive and
 * back, converting colours to and from Windows numbers, and reading and writing entries of the
 * settings file. Each file test starts from an empty QTemporaryDir, so a read there finds no file
 * unless the test has written one.
 */
#include "state/paths.h"
#include "state/settings.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nexalia {
namespace {

using namespace settings;
using namespace paths;

// Items are joined by the ideographic comma. Blanks, including the full-width space, are removed
// and empty items are dropped, so a list of only separators becomes empty.
TEST(GroupList, Normalised) {
    const struct {
        const char *in, *out;
    } cases[] = {
        {"亲人 、 朋友、", "亲人、朋友"},
        {"、亲人、朋友", "亲人、朋友"},
        {"亲人、、、朋友", "亲人、朋友"},
        {"亲人、、朋友、、", "亲人、朋友"},
        {"、", ""},
        {"、、、", ""},
        {"   ", ""},
        {"", ""},
        {"同学", "同学"},
        {"　同 学　", "同学"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(normalize_group_list(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// A leading ◎ stands for the drive, either kind of slash is accepted and a trailing separator is
// dropped; with no drive text, the root "/" remains.
TEST(LibraryDirectory, StoredDirectoryResolvesAgainstTheDrive) {
    const struct {
        const char *stored, *drive, *out;
    } cases[] = {
        {"", "/media/usb", ""},
        {"◎\\data\\", "/media/usb", "/media/usb/data"},
        {"◎\\", "/media/usb", "/media/usb"},
        {"◎\\", "", "/"},
        {"◎/data/x/", "", "/data/x"},
        {"/home/u/lib", "/media/usb", "/home/u/lib"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(resolve_stored_directory(QString::fromUtf8(c.stored), QString::fromUtf8(c.drive)),
                  QString::fromUtf8(c.out))
            << c.stored << " on " << c.drive;
}

TEST(LibraryDirectory, PortableFormReplacesOnlyALeadingDrive) {
    EXPECT_EQ(portable_directory("/media/usb/data", "/media/usb"), QStringLiteral("◎/data"));
    EXPECT_EQ(portable_directory("/media/usb", "/media/usb"), QStringLiteral("◎"));
    // Only a whole leading path part counts as the drive: "/media/usbx" merely starts with the
    // drive's characters.
    EXPECT_EQ(portable_directory("/media/usbx/data", "/media/usb"), QStringLiteral("/media/usbx/data"));
    EXPECT_EQ(portable_directory("/home/media/usb", "/media/usb"), QStringLiteral("/home/media/usb"));
    // The root file system has no drive text: nothing is replaced.
    EXPECT_EQ(portable_directory("/home/u", ""), QStringLiteral("/home/u"));
    // Round trip.
    EXPECT_EQ(resolve_stored_directory(portable_directory("/media/usb/a/b", "/media/usb"), "/media/usb"),
              QStringLiteral("/media/usb/a/b"));
}

// A Windows number holds red in its low byte, so 252 + 252·256 + 254·65536 = 16710908, and 248 +
// 247·256 + 245·65536 = 16119800.
TEST(Colours, WindowsValuesAndNumbers) {
    EXPECT_EQ(from_windows_colour(16710908), QColor(252, 252, 254));
    EXPECT_EQ(to_windows_colour(QColor(248, 247, 245)), 16119800);
    EXPECT_EQ(from_windows_colour(255), QColor(255, 0, 0));
    EXPECT_EQ(colour_number(""), 0);
    EXPECT_EQ(colour_number("abc"), 0);
    EXPECT_EQ(colour_number("16514043"), 16514043);
    // Empty, non-numeric and negative text all read as 0.
    EXPECT_EQ(colour_number("-5"), 0);
}

TEST(SettingsFile, EveryValueHasOnePlaceAndReadsItsFallbackWhenMissing) {
    QSet<QString> places;
    for (const Entry *e : kAllEntries) {
        // Sections and keys are compared in lower case, because the file matches both without
        // regard to letter case.
        const QString place = QString::fromUtf8(e->section).toLower() + u'/' + QString::fromUtf8(e->key).toLower();
        EXPECT_FALSE(places.contains(place)) << e->section << "/" << e->key;
        places.insert(place);
    }
    QTemporaryDir dir;
    for (const Entry *e : kAllEntries)
        EXPECT_EQ(read(dir.path(), *e), QString::fromUtf8(e->fallback)) << e->section;
}

TEST(SettingsFile, ValuesComeBackFromTheirOwnPlaceOnly) {
    QTemporaryDir dir;
    int i = 0;
    for (const Entry *e : kAllEntries)
        ASSERT_TRUE(write(dir.path(), *e, QStringLiteral("值%1").arg(i++)));
    i = 0;
    for (const Entry *e : kAllEntries)
        EXPECT_EQ(read(dir.path(), *e), QStringLiteral("值%1").arg(i++)) << e->section << "/" << e->key;
    const QByteArray file = [&] {
        QFile f(settings_file(dir.path()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_TRUE(file.contains("[Print]")) << "written as the print page has always written it";
}

TEST(SettingsFile, SectionNamesIgnoreLetterCase) {
    QTemporaryDir dir;
    QFile f(settings_file(dir.path()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A lower-case section, an upper-case key and CRLF line ends must all still be found.
    f.write("[print]\r\nsetup=1\r\n[LOGIN]\r\nSETUP=1\r\n");
    f.close();
    EXPECT_EQ(read(dir.path(), kShowPrintPage), QStringLiteral("1"));
    EXPECT_EQ(read(dir.path(), kNoStartWindow), QStringLiteral("1"));
    EXPECT_EQ(read(dir.path(), kNoAutoRemind), QString());
}

} // namespace
} // namespace nexalia
