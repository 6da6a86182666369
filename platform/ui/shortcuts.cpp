/*
 * Uses freedesktop .desktop files as shortcuts. create_shortcut writes one with a quoted Exec=
 * line. shortcut_target reads back the unquoted first word of the last Exec= line in the [Desktop
 * Entry] group. shortcut_exists scans a folder for a file whose target equals a given path, so
 * first_exec_word must keep undoing quote_exec.
 */
#include "platform/ui/shortcuts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace nexalia::ui {

namespace {

// Quotes a program path for an Exec= line (desktop entry quoting rules).
QString quote_exec(const QString &path) {
    QString q = path;
    // Backslashes are doubled first, so the backslashes added below for ", ` and $ are not doubled
    // again.
    q.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    q.replace(QLatin1String("\""), QLatin1String("\\\""));
    q.replace(QLatin1String("`"), QLatin1String("\\`"));
    q.replace(QLatin1String("$"), QLatin1String("\\$"));
    // % is doubled rather than backslashed, since % starts a field code in an Exec= value. For
    // example, /opt/a$b becomes "/opt/a\$b".
    q.replace(QLatin1String("%"), QLatin1String("%%"));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The first argument of an Exec= value.
QString first_exec_word(const QString &exec) {
    QString s = exec.trimmed();
    // An unquoted value ends at its first space, so "/usr/bin/app %f" gives /usr/bin/app.
    if (!s.startsWith(QLatin1Char('"')))
        return s.section(QLatin1Char(' '), 0, 0).replace(QLatin1String("%%"), QLatin1String("%"));
    QString out;
    for (int i = 1; i < s.size(); ++i) {
        const QChar c = s[i];
        // A backslash takes the next character as it stands, so an escaped quote does not end the
        // path.
        if (c == QLatin1Char('\\') && i + 1 < s.size()) {
            out += s[++i];
        } else if (c == QLatin1Char('"')) {
            // An unescaped quote ends the argument; with no closing quote, the rest of the line is
            // taken.
            break;
        } else {
            out += c;
        }
    }
    return out.replace(QLatin1String("%%"), QLatin1String("%"));
}

} // namespace

QString shortcut_target(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&f);
    bool in_entry = false, is_desktop_file = false;
    QString exec;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Any other group header ends the entry group, so Exec= lines of later groups are ignored,
        // while a later Exec= in the entry overwrites an earlier one.
        if (line.startsWith(QLatin1Char('['))) {
            in_entry = line == QLatin1String("[Desktop Entry]");
            is_desktop_file = is_desktop_file || in_entry;
        } else if (in_entry && line.startsWith(QLatin1String("Exec="))) {
            exec = line.mid(5);
        }
    }
    // With the header but no Exec=, first_exec_word gets the empty text and returns it.
    return is_desktop_file ? first_exec_word(exec) : QString();
}

bool shortcut_exists(const QString &folder, const QString &target, QString *found) {
    if (folder.isEmpty())
        return false;
    const QDir dir(folder);
    // Hidden files count as well, and with Unsorted the "first" match is whatever the file system
    // lists first.
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted)) {
        if (shortcut_target(fi.absoluteFilePath()) == target) {
            if (found)
                *found = fi.absoluteFilePath();
            return true;
        }
    }
    return false;
}

bool create_shortcut(const QString &folder, const QString &name, const QString &target) {
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return false;
    // QSaveFile replaces the target only on commit(), so a failed write leaves any earlier
    // shortcut as it was.
    QSaveFile f(folder + QLatin1Char('/') + name + QStringLiteral(".desktop"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    // Path= makes the program start in the folder that holds it.
    out << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=" << quote_exec(target)
        << "\nPath=" << QFileInfo(target).absolutePath() << "\nTerminal=false\n";
    out.flush();
    if (!f.commit())
        return false;
    // Adds the owner-execute bit to the file's permissions; the result is ignored, so true only
    // means the file was written.
    QFile::setPermissions(f.fileName(), QFile::permissions(f.fileName()) | QFile::ExeOwner);
    return true;
}

QString desktop_folder() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

QString programs_menu_folder() { return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation); }

} // namespace nexalia::ui
