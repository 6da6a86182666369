/*
 * Helpers behind the settings page. Paths are kept with "/" separators. The settings file is an
 * ini file, read and written section by section under the key "setup". Colours travel as Windows
 * integers. Library directories are stored with the program's drive replaced by "◎".
 */
#include "app/settings.h"

#include "platform/ini_file.h"
#include "platform/text.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace nexalia::app {

namespace {
const QString kSeparator = QStringLiteral("、");
const QString kDrive = QStringLiteral("◎");
} // namespace

QString internal_path(const QString &path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString choose_run_directory(const QString &program_directory) {
    QString dir = QDir::cleanPath(internal_path(program_directory));
    const QFileInfo fi(dir);
    if (fi.isDir() && fi.isWritable())
        return dir;
    // When the program directory is missing or read-only, the per-user data folder is used
    // instead, and it is created here if absent.
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return QDir::cleanPath(data);
}

QString program_drive_of(const QString &dir) {
    QString root = internal_path(QStorageInfo(dir).rootPath());
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

QString settings_file(const QString &run_directory) { return run_directory + QStringLiteral("/SET.DLL"); }

StoredSettings read_stored_settings(const QString &run_directory) {
    const QString file = settings_file(run_directory);
    auto get = [&](const char *section) {
        return ini::read_value(file, QString::fromUtf8(section), QStringLiteral("setup"));
    };
    StoredSettings s;
    s.color = get("color");
    s.zzt_color = get("ZZTcolor");
    s.name = get("name");
    s.login = get("Login");
    s.remind = get("Remind");
    s.tool = get("tool");
    s.print = get("print");
    s.setup = get("setup");
    s.search = get("search");
    s.interpersonal = get("interpersonal");
    s.customers = get("customers");
    s.group = get("group");
    s.contents = get("contents");
    return s;
}

bool write_setting(const QString &run_directory, const QString &section, const QString &value) {
    return ini::write_value(settings_file(run_directory), section, QStringLiteral("setup"), value);
}

int colour_number(const QString &text) {
    const double v = text::text_to_number(text);
    // The negated test also rejects NaN. A value in range is truncated by int(v), so "12.7" gives
    // 12.
    if (!(v >= 0 && v <= 0xFFFFFF))
        return 0;
    return int(v);
}

QColor from_windows_colour(int value) {
    // Example: 255 (0x0000FF) gives red 255, green 0 and blue 0, and to_windows_colour turns that
    // back into 255.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int to_windows_colour(const QColor &c) { return c.blue() * 65536 + c.green() * 256 + c.red(); }

QString normalize_group_list(const QString &input) {
    QString s = text::remove_blanks(input);
    const QString doubled = kSeparator + kSeparator;
    // Example: " 、a、、b、" loses its blank, collapses to "、a、b、", and then drops both ends to become
    // "a、b".
    while (s.contains(doubled))
        s.replace(doubled, kSeparator);
    if (s == kSeparator)
        return QString();
    if (s.startsWith(kSeparator))
        s.remove(0, kSeparator.size());
    if (s.endsWith(kSeparator))
        s.chop(kSeparator.size());
    return s;
}

QString resolve_stored_directory(const QString &stored, const QString &program_drive) {
    if (stored.isEmpty())
        return QString();
    QString dir = stored;
    dir.replace(kDrive, program_drive);
    dir = internal_path(dir);
    // Example with program_drive "/mnt/usb": "◎/data/" becomes "/mnt/usb/data". With an empty
    // drive, "◎/" becomes "/" and is kept, since its size is 1; "◎" alone becomes "" and is
    // returned as "/".
    if (dir.endsWith(QLatin1Char('/')) && dir.size() > 1)
        dir.chop(1);
    return dir.isEmpty() ? QStringLiteral("/") : dir;
}

QString default_library_directory(const QString &run_directory) {
    return run_directory + QStringLiteral("/Nexalia数据库");
}

QString portable_directory(const QString &folder, const QString &program_drive) {
    const QString f = internal_path(folder);
    if (program_drive.isEmpty())
        return f;
    // The test for a following "/" keeps "/mnt/usbx" from matching drive "/mnt/usb", while
    // "/mnt/usb/lib" is stored as "◎/lib".
    if (f == program_drive || f.startsWith(program_drive + QLatin1Char('/')))
        return kDrive + f.mid(program_drive.size());
    return f;
}

QString with_trailing_slash(const QString &dir) {
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

} // namespace nexalia::app
