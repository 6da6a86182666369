// One running copy of the program per run directory: its scratch libraries
// have fixed names there. The lock is a file in the run directory held with
// flock, so the system drops it when the process ends, however. Beside it the
// holder listens on a local socket, through which a later start asks it to
// bring its window back (a window hidden where there is no tray could
// otherwise never be found again).
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QLocalServer;

namespace nexalia::app {

class InstanceLock {
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // False when another running copy holds the lock of this directory (or
    // the lock file cannot be made).
    bool acquire(const QString &run_directory);
    // While the lock is held: every later start that knocks calls
    // on_request (on this thread, from the event loop). False when the socket
    // cannot be made; the lock holds all the same.
    bool listen(std::function<void()> on_request);
    // Removes the socket and the lock file and lets the lock go.
    void release();
    bool held() const { return fd_ >= 0; }

    // A later start: asks the copy that holds the lock of run_directory to
    // show its window. False when no copy listens there.
    static bool ask_holder_to_show(const QString &run_directory);

    static QString lock_file(const QString &run_directory); // run_directory + "/Nexalia.lock"
    // run_directory + "/Nexalia.socket"; a path too long for a socket address
    // is replaced by one in the user's runtime folder named after its hash.
    static QString socket_name(const QString &run_directory);

private:
    int fd_ = -1;
    QString run_directory_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace nexalia::app
