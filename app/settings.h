// The settings file "SET.DLL" beside the program, the installation paths and
// the group-list and library-directory rules of the settings page. No widgets.
#pragma once

#include <QColor>
#include <QString>

namespace nexalia::app {

inline const QString kDefaultTitle = QStringLiteral("Nexalia V2.1");

// The program's directory when it is writable, else the per-user data folder
// (an installed program). "/" separators, no trailing "/".
QString choose_run_directory(const QString &program_directory);

// The mount point of the file system holding dir, without a trailing "/"
// (so the root file system gives the empty text). It stands for "◎".
QString program_drive_of(const QString &dir);

// "\" separators become "/".
QString internal_path(const QString &path);

QString settings_file(const QString &run_directory);  // run_directory + "/SET.DLL"

// Every section the program reads at start-up, key "setup" each.
struct StoredSettings {
    QString color, zzt_color, name, login, remind, tool, print, setup, search, interpersonal,
        customers, group, contents;
};
StoredSettings read_stored_settings(const QString &run_directory);

// Writes section / "setup" := value. False when the file could not be written.
bool write_setting(const QString &run_directory, const QString &section, const QString &value);

// A colour setting as a number: the empty text and any non-number give 0.
int colour_number(const QString &text);

// Windows colour values (blue × 65536 + green × 256 + red).
QColor from_windows_colour(int value);
int to_windows_colour(const QColor &colour);

// The default group list: spaces removed, runs of "、" made one, one leading
// and one trailing "、" dropped; a list of nothing but separators is empty.
QString normalize_group_list(const QString &text);

// The stored library directory ("contents") resolved against the drive: "◎"
// replaced by program_drive, "\" by "/", one trailing "/" dropped (the root
// stays "/"). Empty for an empty setting: the default directory.
QString resolve_stored_directory(const QString &stored, const QString &program_drive);

// The default library directory: run_directory + "/Nexalia数据库".
QString default_library_directory(const QString &run_directory);

// A folder to store as "contents": a leading program drive becomes "◎".
QString portable_directory(const QString &folder, const QString &program_drive);

// dir with one "/" added when it does not end in one.
QString with_trailing_slash(const QString &dir);

} // namespace nexalia::app
