#include "db/files.h"
#include "db/isolated_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace nexalia::db {

namespace {

bool rename_fails = false; // asked for by a test

QByteArray native(const QString &path) { return QFile::encodeName(path); }

} // namespace

void fsync_directory_of(const QString &path) {
    const int fd = ::open(native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString canonical(const QString &path) {
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

FileLock &FileLock::operator=(FileLock &&other) noexcept {
    if (this != &other) {
        release();
        fd_ = other.fd_;
        held_ = other.held_;
        other.fd_ = -1;
        other.held_ = false;
    }
    return *this;
}

bool FileLock::acquire(const QString &library, Mode mode) {
    release();
    const QByteArray name = native(canonical(library) + u".lock"_s);
    fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0 && errno == EACCES) // flock needs no write permission
        fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        // Without a lock file (a read-only folder) SQLite's own locks remain;
        // one that is there but cannot be opened (another user's) may be
        // held by its owner right now.
        struct stat st = {};
        held_ = ::lstat(name.constData(), &st) != 0 && errno == ENOENT;
        return held_;
    }
    if (::flock(fd_, (mode == Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    held_ = true;
    return true;
}

bool FileLock::make_exclusive() {
    if (!held_ || fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        return held_;
    held_ = ::flock(fd_, LOCK_SH | LOCK_NB) == 0;
    return false;
}

void FileLock::make_shared() {
    if (held_ && fd_ >= 0)
        ::flock(fd_, LOCK_SH);
}

void FileLock::release() {
    if (fd_ >= 0)
        ::close(fd_); // closing the last descriptor ends the flock
    fd_ = -1;
    held_ = false;
}

QString new_private_file(const QString &target, const char *kind) {
    const QString name = target + u'.' + QLatin1String(kind) + u'-' + QUuid::createUuid().toString(QUuid::Id128);
    const int fd = ::open(native(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return QString();
    ::close(fd);
    return name;
}

void remove_leftovers(const QString &library) {
    const QFileInfo fi(library);
    const QString base = fi.fileName();
    const QStringList left = fi.dir().entryList({base + u".tmp-*"_s, base + u".rekey-*"_s}, QDir::Files | QDir::Hidden);
    for (const QString &name : left)
        QFile::remove(fi.dir().filePath(name));
}

// A journal left beside target belongs to the file being replaced and must
// not be applied to the new one.
bool replace_file(const QString &finished, const QString &target) {
    QFile::remove(target + u"-journal"_s);
    const bool renamed = !rename_fails && ::rename(native(finished).constData(), native(target).constData()) == 0;
    rename_fails = false;
    if (!renamed) {
        QFile::remove(finished);
        return false;
    }
    fsync_directory_of(target);
    know_sound(target); // written by this process
    return true;
}

void testing::fail_next_rename() { rename_fails = true; }

} // namespace nexalia::db
