/*
 * Tests the people::materials helpers: reading and writing a stored list of material file paths,
 * where "◆" separates entries and a leading "◎" stands for the current drive; cutting selected
 * rows from a list; mapping combo items to material kinds; and naming icons by file type. Each
 * test runs a table of cases through the function under test, and the writing cases also read each
 * result back to check the round trip.
 */
#include "library/person_schema.h"
#include "people/material_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

// Lets gtest print a QString in a failure message as quoted UTF-8 text; gtest finds this overload
// by argument-dependent lookup.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace nexalia {
namespace {

using namespace people::materials;

// Converts each literal with fromUtf8, so the Chinese paths in the tables become the intended
// QStrings.
QStringList utf8_list(std::initializer_list<const char *> items) {
    QStringList out;
    for (const char *i : items)
        out << QString::fromUtf8(i);
    return out;
}

// An empty stored text gives no paths. A trailing "◆" adds no entry, but two in a row keep an
// empty path between them. With the empty drive, "◎\\资料\\a.jpg" reads "/资料/a.jpg".
TEST(MaterialList, ReadingAStoredList) {
    const struct {
        const char *stored, *drive;
        QStringList paths;
    } cases[] = {
        {"", "/media/usb", {}},
        {"/home/u/a.jpg", "/media/usb", utf8_list({"/home/u/a.jpg"})},
        {"◎/资料/a.jpg◆/home/u/b.jpg", "/media/usb", utf8_list({"/media/usb/资料/a.jpg", "/home/u/b.jpg"})},
        // Windows-era entries: "\" reads "/", a leading "◎" the current drive.
        {"◎\\资料\\a.jpg◆D:\\照片\\b.jpg", "/media/usb", utf8_list({"/media/usb/资料/a.jpg", "D:/照片/b.jpg"})},
        {"◎\\资料\\a.jpg", "", utf8_list({"/资料/a.jpg"})},
        {"◎/a◎/b.jpg", "/mnt", utf8_list({"/mnt/a◎/b.jpg"})}, // a second mark stays
        {"/x/a.jpg◆◆/x/b.jpg", "", utf8_list({"/x/a.jpg", "", "/x/b.jpg"})},
        {"/x/a.jpg◆", "", utf8_list({"/x/a.jpg"})},
    };
    // The stored text follows a failure, so the failing row shows.
    for (const auto &c : cases)
        EXPECT_EQ(read_list(QString::fromUtf8(c.stored), QString::fromUtf8(c.drive)), c.paths) << c.stored;
}

// A path under the drive is stored with "◎" in place of the drive, but only when a "/" follows the
// drive ("/media/usbx" stays whole), and the match is case-sensitive. The root drive "" marks
// nothing. A path that would read back as something else gives nullopt.
TEST(MaterialList, WritingAList) {
    const struct {
        QStringList paths;
        const char *drive;
        std::optional<const char *> stored;
    } cases[] = {
        {{}, "/media/usb", ""},
        {utf8_list({"/media/usb/资料/a.jpg", "/home/u/b.mp3"}), "/media/usb", "◎/资料/a.jpg◆/home/u/b.mp3"},
        {utf8_list({"/media/usbx/a.jpg"}), "/media/usb", "/media/usbx/a.jpg"},
        {utf8_list({"/Media/USB/a.jpg"}), "/media/usb", "/Media/USB/a.jpg"}, // case-sensitive drive
        {utf8_list({"/home/u/a.jpg"}), "", "/home/u/a.jpg"},                 // root drive marks nothing
        {utf8_list({"/x/a.jpg", "/x/a.jpg"}), "", "/x/a.jpg◆/x/a.jpg"},      // the same file twice
        {utf8_list({"/x/a◆b.jpg"}), "", std::nullopt},                       // would read as two paths
        {utf8_list({"/x/ok.jpg", "/x/a\\b.jpg"}), "/x", std::nullopt},       // would read with "/"
        {utf8_list({"◎/x.jpg"}), "", std::nullopt},                          // would read as the drive
    };
    for (const auto &c : cases) {
        const std::optional<QString> stored = write_list(c.paths, QString::fromUtf8(c.drive));
        SCOPED_TRACE(c.paths.join(u'|').toStdString());
        // Whether a text was produced must match first; a refused list has nothing to compare or
        // read back.
        ASSERT_EQ(stored.has_value(), c.stored.has_value());
        if (!stored)
            continue;
        EXPECT_EQ(*stored, QString::fromUtf8(*c.stored));
        // Each stored text must read back to exactly the paths written, under the same drive.
        EXPECT_EQ(read_list(*stored, QString::fromUtf8(c.drive)), c.paths); // round trip
    }
    // paths_not_storable keeps, in their order, just the paths that write_list would refuse.
    EXPECT_EQ(paths_not_storable(utf8_list({"/a.jpg", "/b◆.jpg", "/c\\d.jpg"}), ""),
              utf8_list({"/b◆.jpg", "/c\\d.jpg"}));
    EXPECT_TRUE(can_store(QStringLiteral("/home/u/照片 1.jpg"), "/home"));
}

// Rows may come in any order. A repeated row removes once, and rows outside 0..4 are ignored.
TEST(MaterialList, RemovingSelectedRows) {
    const QStringList five = utf8_list({"/a", "/b", "/c", "/d", "/e"});
    const struct {
        QList<int> rows;
        QStringList left;
    } cases[] = {
        {{1, 3}, utf8_list({"/a", "/c", "/e"})}, // the second and the fourth file
        {{3, 1}, utf8_list({"/a", "/c", "/e"})}, // in any order
        {{0, 1, 2, 3, 4}, {}},
        {{4}, utf8_list({"/a", "/b", "/c", "/d"})},
        {{}, five},
        {{2, 2}, utf8_list({"/a", "/b", "/d", "/e"})},
        {{-1, 5, 0}, utf8_list({"/b", "/c", "/d", "/e"})},
    };
    for (const auto &c : cases)
        EXPECT_EQ(without_rows(five, c.rows), c.left) << c.rows.size();
    // Thumbnails are cut alike, so each keeps its path.
    EXPECT_EQ(without_rows(QList<int>{10, 11, 12, 13, 14}, {1, 3}), (QList<int>{10, 12, 14}));
    // Removing the only file stores the empty text.
    EXPECT_EQ(write_list(without_rows(utf8_list({"/x/a.jpg"}), {0}), ""), QString());
}

// Items 0 to 3 are the combo's kinds. Only the picture kind has thumbnails.
TEST(MaterialList, KindsAreTheComboItems) {
    const struct {
        int item;
        const char *field, *title;
        bool thumbnails;
    } rows[] = {
        {0, "图片资料", "添加图片资料：", true},
        {1, "声音资料", "添加音频资料：", false},
        {2, "视频资料", "添加视频资料：", false},
        {3, "其它资料", "添加其他资料：", false},
    };
    for (const auto &r : rows) {
        const std::optional<Kind> k = kind_of_item(r.item);
        ASSERT_TRUE(k.has_value());
        const KindInfo &info = kind_info(*k);
        EXPECT_EQ(info.field, QString::fromUtf8(r.field));
        EXPECT_EQ(info.dialog_title, QString::fromUtf8(r.title));
        EXPECT_EQ(info.thumbnails, r.thumbnails);
        bool memo_field = false;
        // The kind's field must exist in the person schema as a Memo field, since the stored list
        // is long text.
        for (const db::FieldDef &d : library::person_fields())
            memo_field = memo_field || (d.name == info.field && d.type == db::FieldType::Memo);
        EXPECT_TRUE(memo_field) << r.field;
        // Filters come in description|patterns pairs and end with every file.
        const QStringList parts = info.filter.toString().split(u'|');
        // The filter splits into description and pattern pairs, so the part count is even, and the
        // last pattern "*" admits every file.
        EXPECT_EQ(parts.size() % 2, 0);
        EXPECT_EQ(parts.last(), u"*");
    }
    // Items outside 0..3 have no kind.
    EXPECT_FALSE(kind_of_item(-1).has_value());
    EXPECT_FALSE(kind_of_item(4).has_value());
}

// The icon name is the MIME type with "/" turned to "-". own_picture is set only for the icon-file
// case.
TEST(MaterialIcons, IconNamesByFileType) {
    QTemporaryDir dir;
    const auto make = [&dir](const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    // A directory named like a JPEG must still come out as inode/directory, so the file system,
    // not only the name, decides.
    QDir(dir.path()).mkdir("照片.jpg");
    const QString fifo = dir.filePath("pipe.mp3");
    // A FIFO named like an MP3: reading it would block, so the case expects the type from its name
    // alone.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        const char *mime, *name, *generic;
        bool own_picture;
    } cases[] = {
        {dir.filePath("照片.jpg"), "inode/directory", "inode-directory", "folder", false},
        {make("notes.txt", "hello\n"), "text/plain", "text-plain", "text-x-generic", false},
        {make("song.mp3", QByteArray("ID3\x03\x00", 5) + QByteArray(64, '\0')), "audio/mpeg", "audio-mpeg",
         "audio-x-generic", false},
        {dir.filePath("missing.avi"), "video/x-msvideo", "video-x-msvideo", "video-x-generic", false},
        {fifo, "audio/mpeg", "audio-mpeg", "audio-x-generic", false}, // by its name, never opened
        {dir.filePath("ICON.ICO"), "image/vnd.microsoft.icon", "image-vnd.microsoft.icon", "image-x-generic", true},
        {dir.filePath("no_such_type.qqzz"), "application/octet-stream", "application-octet-stream",
         "application-x-generic", false},
    };
    // Missing files and unknown extensions also get a type; an unknown one falls back to
    // application/octet-stream.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const FileIcon icon = icon_for_file(c.path);
        EXPECT_EQ(icon.mime_type, QString::fromUtf8(c.mime));
        EXPECT_EQ(icon.name, QString::fromUtf8(c.name));
        EXPECT_EQ(icon.generic_name, QString::fromUtf8(c.generic));
        EXPECT_EQ(icon.own_picture, c.own_picture);
    }
}

} // namespace
} // namespace nexalia
