/*
 * Converts the material lists between their stored text and full paths, decides which chosen paths
 * may be stored, and picks the icon that stands for a listed file. read_list and write_list pass
 * each path through portable_path in opposite directions. write_list refuses the whole list when
 * any path fails can_store, the same test paths_not_storable uses to name the paths a caller must
 * refuse. kind_info indexes kKinds by the Kind's number, so the table's entries have to stay in
 * the enum's order.
 */
#include "people/material_list.h"

#include "platform/portable_path.h"
#include "platform/text.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace nexalia::people::materials {

// "所有文件" is "*": on Linux many files have no extension, which "*.*" leaves out.
const std::array<KindInfo, kKindCount> kKinds = {{
    {Kind::Pictures, u"图片资料", u"添加图片资料：",
     u"所有图片文件|*.JFIF;*.JPG;*.JPEG;*.JPE;*.BMP;*.GIF;*.ICO|JPEG 图像文件|*.JFIF;*.JPG;*.JPEG;*.JPE|"
     u"BMP 位图文件|*.BMP|GIF 动画文件|*.GIF|ICO 图标文件|*.ICO|所有文件|*",
     true},
    {Kind::Audio, u"声音资料", u"添加音频资料：",
     u"所有音频文件|*.mp3;*.wav;*.wma;*.mid;*.rmi|MP3文件|*.mp3|WAV文件|*.wav|WMA文件|*.wma|MID文件|*.mid|"
     u"RMI文件|*.rmi|所有文件|*",
     false},
    {Kind::Video, u"视频资料", u"添加视频资料：",
     u"所有视频文件|*.avi;*.wmv;*.rm;*.rmvb;*.mov;*.asf;*.asx;*.swf|AVI文件|*.avi|WMV文件|*.wmv|"
     u"RM文件|*.rm;*.rmvb|MOV文件|*.mov|ASF文件|*.asf|ASX文件|*.asx|FLASH文件|*.swf|所有文件|*",
     false},
    {Kind::Other, u"其它资料", u"添加其他资料：", u"所有文件|*", false},
}};

// Item numbers outside 0 to 3, such as -1 or 4, give no kind; inside, the cast works because each
// Kind's value is its item number, so item 2 gives Kind::Video.
std::optional<Kind> kind_of_item(int item) {
    if (item < 0 || item >= kKindCount)
        return std::nullopt;
    return static_cast<Kind>(item);
}

// Each piece, empty ones included, becomes one path, so a stored "a◆◆b" gives three paths with an
// empty one in the middle.
QStringList read_list(const QString &stored, const QString &program_drive) {
    QStringList paths;
    for (const QString &piece : text::split_keep_empty(stored, kSeparator.toString()))
        paths.append(portable_path::from_stored(piece, program_drive));
    return paths;
}

bool can_store(const QString &path, const QString &program_drive) {
    return !path.contains(kSeparator) && portable_path::reads_back(path, program_drive);
}

QStringList paths_not_storable(const QStringList &paths, const QString &program_drive) {
    QStringList refused;
    for (const QString &p : paths) {
        if (!can_store(p, program_drive))
            refused.append(p);
    }
    return refused;
}

// Stops at the first path that cannot be stored, so a caller never gets a list with some paths
// left out.
std::optional<QString> write_list(const QStringList &paths, const QString &program_drive) {
    QStringList stored;
    for (const QString &p : paths) {
        if (!can_store(p, program_drive))
            return std::nullopt;
        stored.append(portable_path::to_stored(p, program_drive));
    }
    return stored.join(kSeparator);
}

FileIcon icon_for_file(const QString &path) {
    // Built once and kept for every later call.
    static const QMimeDatabase db;
    const QFileInfo info(path);
    QMimeType type;
    // A folder is named by its type directly, a regular file is matched by name and content, and
    // anything else only by its extension, so no file is opened to look inside.
    if (info.isDir()) {
        type = db.mimeTypeForName(QStringLiteral("inode/directory"));
    } else if (info.isFile()) {
        type = db.mimeTypeForFile(info, QMimeDatabase::MatchDefault);
    } else {
        // Missing, or not a regular file (a FIFO is never opened to look inside).
        type = db.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }
    FileIcon icon{type.iconName(), type.genericIconName(), type.name(), false};
    // A folder called "x.ico" is not an icon file, so only a non-folder with that suffix, in any
    // letter case, shows its own picture.
    icon.own_picture = !info.isDir() && info.suffix().compare(u"ico", Qt::CaseInsensitive) == 0;
    return icon;
}

} // namespace nexalia::people::materials
