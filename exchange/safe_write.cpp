/*
 * Replaces a file through a temporary file created beside it: the caller's write fills the
 * temporary by path, it takes the target's permissions, and a rename, replaceable through a hook,
 * moves it over the target.
 */
#include "exchange/safe_write.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <QDir>

#include <cstdio>
#include <unistd.h>

namespace nexalia::exchange {

namespace {
RenameHook &rename_hook() {
    static RenameHook hook;
    return hook;
}
} // namespace

void set_rename_hook(RenameHook hook) { rename_hook() = std::move(hook); }

bool replace_file(const QString &target, const std::function<bool(const QString &)> &write) {
    const QFileInfo info(target);
    if (!info.dir().exists() || info.isDir())
        return false;
    QString temporary;
    {
        // Creating it in the target's directory keeps the rename on one file system; it is closed
        // at the end of this block but kept, and write reopens it by path.
        QTemporaryFile file(info.absoluteFilePath() + QStringLiteral(".XXXXXX"));
        file.setAutoRemove(false);
        if (!file.open())
            return false;
        temporary = file.fileName();
    }
    // The new file keeps the permissions of the one it replaces; a new one gets the usual ones.
    const QFile::Permissions permissions =
        info.exists() ? QFile::permissions(target)
                      : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    bool ok = write(temporary) && QFile::setPermissions(temporary, permissions);
    if (ok) {
        const RenameHook &hook = rename_hook();
        ok = hook ? hook(temporary, target)
                  : std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) == 0;
    }
    if (!ok)
        QFile::remove(temporary);
    return ok;
}

bool replace_file(const QString &target, const QByteArray &bytes) {
    return replace_file(target, [&bytes](const QString &temporary) {
        QFile file(temporary);
        // fsync puts the bytes on disk before the rename gives them the target's name.
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
               && file.flush() && file.handle() >= 0 && ::fsync(file.handle()) == 0;
    });
}

} // namespace nexalia::exchange
