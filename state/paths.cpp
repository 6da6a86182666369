/*
 * Works out the directories the program uses, all with "/" separators: the run directory, the
 * mount point that stands for the program drive, and the library directory resolved from or stored
 * into settings through portable_path. It also adds or drops trailing slashes.
 */
#include "state/paths.h"

#include "platform/portable_path.h"
#include "state/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace nexalia::paths {

QString internal_path(const QString &path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString choose_run_directory(const QString &program_directory, bool portable) {
    const QString dir = QDir::cleanPath(internal_path(program_directory));
    const QFileInfo fi(dir);
    // The program directory is kept when the portable flag is set or its settings file already
    // exists, and then only if it is a writable directory.
    const bool kept_here = portable || QFileInfo::exists(settings::settings_file(dir));
    if (kept_here && fi.isDir() && fi.isWritable())
        return dir;
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // mkpath makes the per-user folder when it is missing.
    QDir().mkpath(data);
    return QDir::cleanPath(data);
}

QString program_drive_of(const QString &dir) {
    QString root = internal_path(QStorageInfo(dir).rootPath());
    // Every trailing "/" is removed, so the root mount point "/" becomes the empty text.
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

QString resolve_stored_directory(const QString &stored, const QString &program_drive) {
    if (stored.isEmpty())
        return QString();
    QString dir = portable_path::from_stored(stored, program_drive);
    // Only one slash is dropped, and a lone "/" is kept.
    if (dir.endsWith(QLatin1Char('/')) && dir.size() > 1)
        dir.chop(1);
    // A stored value that resolves to nothing reads as the root.
    return dir.isEmpty() ? QStringLiteral("/") : dir;
}

QString default_library_directory(const QString &run_directory) {
    return run_directory + QStringLiteral("/Nexalia数据库");
}

QString portable_directory(const QString &folder, const QString &program_drive) {
    return portable_path::to_stored(folder, program_drive);
}

QString with_trailing_slash(const QString &dir) {
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

} // namespace nexalia::paths
