// One running copy of the program per program directory: its scratch
// libraries have fixed names there. The lock is a file in the run directory
// held with flock, so the system drops it when the process ends, however.
#pragma once

#include <QString>

namespace nexalia::app {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock() { release(); }
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // False when another running copy holds the lock of this directory (or
    // the lock file cannot be made).
    bool acquire(const QString &run_directory);
    // Removes the lock file and lets it go.
    void release();
    bool held() const { return fd_ >= 0; }

    static QString lock_file(const QString &run_directory); // run_directory + "/Nexalia.lock"

private:
    int fd_ = -1;
    QString path_;
};

} // namespace nexalia::app
