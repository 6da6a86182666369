// File-system steps of the engine around SQLite: paths, the lock beside a
// library, temporary files, and putting a finished file in place of another.
#pragma once

#include <QString>

namespace nexalia::db {

// The path with links resolved (the absolute path of a file not yet there).
QString canonical(const QString &path);
void fsync_directory_of(const QString &path);

// An flock on "<library>.lock" beside a library: every opener holds it
// (shared or exclusive as it opens), and whoever creates or replaces the
// library holds it exclusively, so that a second process can neither open a
// library while its file is being swapped nor replace a library held open.
// The lock file stays; where none can be made (a read-only folder) the lock
// is held without one and SQLite's own locks remain. A lock file that is
// there but cannot be opened (another user's) counts as held by another.
class FileLock {
public:
    enum Mode { Shared, Exclusive };
    FileLock() = default;
    FileLock(FileLock &&other) noexcept : fd_(other.fd_), held_(other.held_) { other.fd_ = -1, other.held_ = false; }
    FileLock &operator=(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    ~FileLock() { release(); }

    // Does not wait: false when another holder is in the way.
    bool acquire(const QString &library, Mode mode);
    // Turns a held lock into an exclusive one; false when another holds it
    // too (flock may then have let go of the shared lock: it is taken again).
    bool make_exclusive();
    void make_shared();
    void release();
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// A new empty file readable by its owner only, under a name made from
// `target` and `kind` ("tmp", "rekey"); "" on failure.
QString new_private_file(const QString &target, const char *kind);
// Removes the temporary files an interrupted operation left beside
// `library` (only while holding its lock).
void remove_leftovers(const QString &library);

// Atomically puts a finished file in place of target; a failure removes the
// finished file.
bool replace_file(const QString &finished, const QString &target);

namespace testing {
// Makes the next replace_file fail as a failed rename would.
void fail_next_rename();
} // namespace testing

} // namespace nexalia::db
