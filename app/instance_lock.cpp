#include "app/instance_lock.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace nexalia::app {

namespace {
// How long a later start waits for the holder's socket to take its call.
constexpr int kConnectMilliseconds = 2000;
} // namespace

InstanceLock::InstanceLock() = default;

InstanceLock::~InstanceLock() { release(); }

QString InstanceLock::lock_file(const QString &run_directory) {
    return run_directory + QStringLiteral("/Nexalia.lock");
}

QString InstanceLock::socket_name(const QString &run_directory) {
    const QString beside = run_directory + QStringLiteral("/Nexalia.socket");
    if (QFile::encodeName(beside).size() < qsizetype(sizeof(sockaddr_un::sun_path)))
        return beside;
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(run_directory), QCryptographicHash::Sha256);
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/Nexalia-")
           + QString::fromLatin1(hash.toHex().left(16)) + QStringLiteral(".socket");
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
            run_directory_ = run_directory;
            return true;
        }
        ::close(fd);
    }
    return false;
}

bool InstanceLock::listen(std::function<void()> on_request) {
    if (!held())
        return false;
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that was killed: the lock says no copy uses it.
    const QString name = socket_name(run_directory_);
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) {
        server_.reset();
        return false;
    }
    // The call itself is the request; nothing is read from it. Calls that
    // came together make one request.
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(),
                     [server = server_.get(), on_request = std::move(on_request)] {
                         while (QLocalSocket *caller = server->nextPendingConnection()) {
                             caller->abort();
                             caller->deleteLater();
                         }
                         on_request();
                     });
    return true;
}

bool InstanceLock::ask_holder_to_show(const QString &run_directory) {
    QLocalSocket socket;
    socket.connectToServer(socket_name(run_directory));
    if (!socket.waitForConnected(kConnectMilliseconds))
        return false;
    socket.disconnectFromServer();
    return true;
}

void InstanceLock::release() {
    server_.reset(); // closing the server removes its socket
    if (fd_ < 0)
        return;
    ::unlink(QFile::encodeName(lock_file(run_directory_)).constData());
    ::close(fd_);
    fd_ = -1;
}

} // namespace nexalia::app
