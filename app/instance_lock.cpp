#include "app/instance_lock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nexalia::app {

QString InstanceLock::lock_file(const QString &run_directory) {
    return run_directory + QStringLiteral("/Nexalia.lock");
}

bool InstanceLock::acquire(const QString &run_directory) {
    release();
    const QByteArray name = QFile::encodeName(lock_file(run_directory));
    // The holder removes the file when it ends; a lock taken on a file that
    // was removed meanwhile protects nothing, so it is taken again on the new one.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false;
        }
        struct stat held {
        }, named{};
        if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            fd_ = fd;
            path_ = lock_file(run_directory);
            return true;
        }
        ::close(fd);
    }
    return false;
}

void InstanceLock::release() {
    if (fd_ < 0)
        return;
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
    fd_ = -1;
}

} // namespace nexalia::app
