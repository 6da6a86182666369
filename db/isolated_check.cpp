#include "db/isolated_check.h"

#include "db/files.h"
#include "db/schema.h"

#include <QFile>
#include <QSet>

#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace nexalia::db {

namespace {

QSet<QString> known; // fingerprints of files known sound
bool in_this_process = false;
// The child's answers, apart from any code a dying process may give.
constexpr int kAnswer = 100;

// A file as it is now: path, inode, size and time of the last change.
QString fingerprint(const QString &path) {
    struct stat st = {};
    const QString c = canonical(path);
    if (::stat(QFile::encodeName(c).constData(), &st) != 0)
        return QString();
    return c + u'|' + QString::number(st.st_ino) + u'|' + QString::number(st.st_size) + u'|'
           + QString::number(st.st_mtim.tv_sec) + u'.' + QString::number(st.st_mtim.tv_nsec);
}

FileCheck check(sqlite3 *conn) {
    // The first statement parses the whole schema.
    if (!exec(conn, "SELECT count(*) FROM sqlite_master")) {
        const int rc = latest_failure();
        return rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? FileCheck::InUse : FileCheck::Damaged;
    }
    return schema_is_sound(conn) ? FileCheck::Sound : FileCheck::Damaged;
}

} // namespace

FileCheck check_before_first_open(const QString &path, sqlite3 *conn) {
    const QString print = fingerprint(path);
    if (print.isEmpty())
        return FileCheck::Damaged;
    if (known.contains(print))
        return FileCheck::Sound;
    FileCheck result = FileCheck::Damaged;
    if (in_this_process) {
        result = check(conn);
    } else {
        const pid_t child = ::fork();
        // The child has the connection as it is here, key derived, and
        // leaves it open: no exit handlers of the program run there.
        if (child == 0)
            ::_exit(kAnswer + int(check(conn)));
        if (child < 0)
            return FileCheck::Damaged;
        // A schema crafted to loop is a hang: ten seconds is ample for the
        // key derivation and the schema of any real library.
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        pid_t done = 0;
        while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (done == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        } else if (done == child && WIFEXITED(status) && WEXITSTATUS(status) >= kAnswer
                   && WEXITSTATUS(status) <= kAnswer + int(FileCheck::InUse)) {
            result = FileCheck(WEXITSTATUS(status) - kAnswer);
        }
    }
    if (result == FileCheck::Sound)
        known.insert(print);
    return result;
}

void know_sound(const QString &path) {
    const QString print = fingerprint(path);
    if (!print.isEmpty())
        known.insert(print);
}

void testing::check_in_this_process(bool yes) { in_this_process = yes; }

} // namespace nexalia::db
