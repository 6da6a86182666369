#include "db/files.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace nexalia::db {

void fsync_directory_of(const QString &path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString canonical(const QString &path)
{
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

// A journal left beside target belongs to the file being replaced and must
// not be applied to the new one.
bool replace_file(const QString &finished, const QString &target)
{
    QFile::remove(target + u"-journal"_s);
    if (::rename(QFile::encodeName(finished).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(finished);
        return false;
    }
    fsync_directory_of(target);
    return true;
}

} // namespace nexalia::db
