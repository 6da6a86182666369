/*
 * Keeps the outbox password in the desktop secret store through QtKeychain, and falls back to a
 * file that only the owner can read when a store job fails or times out. store_mail_password tries
 * the store first and, when that works, deletes any fallback file so the store entry is the only
 * copy. load_mail_password reads the file first when it exists, because that file holds the later
 * save. Each store job runs synchronously in a local event loop, and make_secret_store_fail sets a
 * process-wide flag that makes every job fail before it starts.
 */
#include "mailing/password_store.h"

#include "state/settings.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace nexalia::mailing {

namespace {

const QString kService = QStringLiteral("Nexalia");
// Set by make_secret_store_fail and read by run_job before each job; being atomic, it may be set
// on one thread and read on another.
std::atomic<bool> store_fails{false};

// The key holds the settings file's path, so each run directory gets its own entry under the one
// service.
QString store_key(const QString &run_directory) {
    return QStringLiteral("mail/") + settings::settings_file(run_directory);
}

// Runs a job to its end (or gives up after ten seconds); true on success.
bool run_job(QKeychain::Job *job) {
    // With the flag set no job starts, and callers take their fallback path.
    if (store_fails)
        return false;
    // The job lives on the caller's stack, so it must not delete itself when it finishes.
    job->setAutoDelete(false);
    // QtKeychain's own plain-text fallback is turned off; the only fallback is write_private_file.
    job->setInsecureFallback(false);
    QEventLoop loop;
    bool done = false;
    // The connection's context is the loop, so it ends with the loop, and the captured references
    // stay valid while it exists.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    // Ten-second limit: the timer quits the loop even if finished never comes; done then stays
    // false and the job counts as failed.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    job->start();
    // finished may already have come inside start(); the loop is then skipped rather than waiting
    // for the timer. User input is held back while waiting.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done && job->error() == QKeychain::NoError;
}

// Writes to path + ".tmp" and renames that over path, so a reader sees either the old file or the
// whole new one. Mode 0600 is given at creation and set again with fchmod, because open's mode is
// masked by the umask and ignored when the temp file already exists.
bool write_private_file(const QString &path, const QByteArray &data) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0;
    // Repeats partial writes until all bytes are out; a write that returns 0 or -1 ends the loop
    // with failure.
    for (qsizetype done = 0; ok && done < data.size();) {
        const ssize_t n = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    // fsync and close run even after a write error, so the descriptor is always closed, and ok
    // keeps any earlier failure.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = std::rename(temp.constData(), target.constData()) == 0;
    // On any failure the temp file is removed and the target keeps its old content.
    if (!ok)
        ::unlink(temp.constData());
    return ok;
}

} // namespace

QString mail_password_file(const QString &run_directory) {
    return settings::settings_file(run_directory) + QStringLiteral(".mailpass");
}

PasswordKept store_mail_password(const QString &run_directory, const QString &password) {
    QKeychain::WritePasswordJob job(kService);
    job.setKey(store_key(run_directory));
    job.setTextData(password);
    const QString file = mail_password_file(run_directory);
    // After the store accepts the password, an older fallback file must go, or load would keep
    // returning its stale password; when it cannot be removed the result is Failed.
    if (run_job(&job))
        return !QFile::exists(file) || QFile::remove(file) ? PasswordKept::InStore : PasswordKept::Failed;
    return write_private_file(file, password.toUtf8()) ? PasswordKept::InFile : PasswordKept::Failed;
}

QString load_mail_password(const QString &run_directory) {
    QFile f(mail_password_file(run_directory));
    // A readable file wins over the store, since it holds the password saved last.
    if (f.open(QIODevice::ReadOnly))
        return QString::fromUtf8(f.readAll());
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(store_key(run_directory));
    // Empty text when the store has no entry, fails or times out.
    return run_job(&job) ? job.textData() : QString();
}

void make_secret_store_fail(bool fail) { store_fails = fail; }

} // namespace nexalia::mailing
