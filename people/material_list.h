// A person's related materials: four lists of files (pictures, audio, video,
// others) stored in the record as paths joined by "◆", each path on the
// program's drive written with "◎" in place of the drive (portable_path).
// Only the paths are kept; the files are never copied, moved or deleted.
// The materials page and the print page read and write the lists here. No
// widgets.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <optional>

namespace nexalia::people::materials {

inline constexpr QStringView kSeparator = u"◆";

// The kinds, numbered as the items of 相关资料组合框.
enum class Kind { Pictures = 0, Audio = 1, Video = 2, Other = 3 };
inline constexpr int kKindCount = 4;

struct KindInfo {
    Kind kind;
    QStringView field;        // the person field holding the list
    QStringView dialog_title; // the title of the add dialog
    QStringView filter;       // the add dialog's filter ("描述|*.ext;*.ext|…", see ui::run_file_dialog)
    bool thumbnails;          // listed with a thumbnail (else with the file type's icon)
};

extern const std::array<KindInfo, kKindCount> kKinds;

// The kind of an item number; none outside 0 to 3.
std::optional<Kind> kind_of_item(int item);
inline const KindInfo &kind_info(Kind k) { return kKinds[static_cast<int>(k)]; }

// The full paths of a stored list, in order: split at every "◆" (empty pieces
// between separators kept, an empty piece after a trailing one dropped), each
// piece read through portable_path::from_stored ("\" becomes "/", a leading
// "◎" becomes program_drive). The empty text gives no path.
QStringList read_list(const QString &stored, const QString &program_drive);

// Whether a chosen path can be stored: it holds no "◆" (it would read back as
// two paths) and reads back as itself (no "\", no leading "◎").
bool can_store(const QString &path, const QString &program_drive);

// The stored text of the paths: each through portable_path::to_stored, joined
// by "◆" (none after the last; "" for no path). None when a path cannot be
// stored (can_store), so the caller can refuse it with a message.
std::optional<QString> write_list(const QStringList &paths, const QString &program_drive);

// The paths of `paths` that cannot be stored, in order.
QStringList paths_not_storable(const QStringList &paths, const QString &program_drive);

// The list without the selected rows (0-based; in any order, repeats and rows
// outside the list ignored): the i-th selected row in ascending order ri goes
// at position ri − i, so the paths and the thumbnails, cut alike, stay in
// step with the remaining rows.
template <class T> QList<T> without_rows(QList<T> items, QList<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    qsizetype removed = 0;
    for (int r : rows) {
        if (r < 0 || r >= items.size() + removed)
            continue;
        items.removeAt(r - removed);
        ++removed;
    }
    return items;
}

// The icon that stands for a file of the list, by name (the page turns it into
// a QIcon through the theme, falling back on generic_name, then on the file
// icon provider).
struct FileIcon {
    QString name;         // the type's theme icon name ("audio-mpeg", "inode-directory")
    QString generic_name; // its generic icon name ("audio-x-generic", "folder")
    QString mime_type;    // the type's name ("audio/mpeg")
    // The file is an icon itself (".ico"): show its own picture, read through
    // picture::read_file, and fall back on name when it does not decode.
    bool own_picture = false;
};
FileIcon icon_for_file(const QString &path);

} // namespace nexalia::people::materials
