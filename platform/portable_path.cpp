/*
 * Turns paths into their stored form and back; both directions first change backslashes to
 * slashes, and reads_back chains the two to check that a path survives the round trip.
 */
#include "platform/portable_path.h"

namespace nexalia::portable_path {

namespace {
QString with_slashes(const QString &path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}
} // namespace

QString to_stored(const QString &path, const QString &program_drive, QStringView mark) {
    const QString p = with_slashes(path);
    if (program_drive.isEmpty())
        return p;
    // The slash check keeps drive /media/usb from matching /media/usb2, while /media/usb/a.jpg
    // stores as ◎/a.jpg.
    if (p == program_drive || p.startsWith(program_drive + QLatin1Char('/')))
        return mark.toString() + p.mid(program_drive.size());
    return p;
}

QString from_stored(const QString &stored, const QString &program_drive, QStringView mark) {
    const QString p = with_slashes(stored);
    if (!mark.isEmpty() && p.startsWith(mark))
        return program_drive + p.mid(mark.size());
    return p;
}

bool reads_back(const QString &path, const QString &program_drive, QStringView mark) {
    return from_stored(to_stored(path, program_drive, mark), program_drive, mark) == path;
}

} // namespace nexalia::portable_path
