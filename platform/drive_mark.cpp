/*
 * Swaps a leading program drive in a path for a mark when the path is stored, and back again when
 * it is read, turning backslashes into slashes both ways.
 */
#include "platform/drive_mark.h"

namespace nexalia::text {

namespace {
QString with_slashes(const QString &path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}
} // namespace

QString mark_program_drive(const QString &path, const QString &program_drive, const QString &mark) {
    const QString p = with_slashes(path);
    if (program_drive.isEmpty())
        return p;
    // Requiring "/" after the drive keeps "/media/a" from matching "/media/ab/x", while
    // "/media/a/x" becomes mark + "/x".
    if (p == program_drive || p.startsWith(program_drive + QLatin1Char('/')))
        return mark + p.mid(program_drive.size());
    return p;
}

QString unmark_program_drive(const QString &stored, const QString &program_drive, const QString &mark) {
    // An empty mark never matches, so the path only has its slashes converted.
    if (!mark.isEmpty() && stored.startsWith(mark))
        return with_slashes(program_drive + stored.mid(mark.size()));
    return with_slashes(stored);
}

} // namespace nexalia::text
