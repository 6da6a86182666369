// Where the program keeps its files: the run directory, the drive it lives
// on ("◎" in stored paths) and the library directory. No widgets.
#pragma once

#include <QString>

namespace nexalia::paths {

// The per-user data folder (~/.local/share/Nexalia), made when missing, so
// that a build folder or a fresh checkout never holds the user's libraries;
// the program's directory instead when it is writable and either already
// holds "SET.DLL" (a portable install) or the program was started with
// --portable. "/" separators, no trailing "/".
QString choose_run_directory(const QString &program_directory, bool portable);

// The mount point of the file system holding dir, without a trailing "/"
// (so the root file system gives the empty text). It stands for "◎".
QString program_drive_of(const QString &dir);

// "\" separators become "/".
QString internal_path(const QString &path);

// The stored library directory resolved against the drive (a leading "◎"
// replaced by program_drive, "\" by "/"; portable_path::from_stored), one
// trailing "/" dropped (the root stays "/").
// Empty for an empty setting: the default directory.
QString resolve_stored_directory(const QString &stored, const QString &program_drive);

// The default library directory: run_directory + "/Nexalia数据库".
QString default_library_directory(const QString &run_directory);

// A folder to store as the library directory: a leading program drive becomes
// "◎" (portable_path::to_stored).
QString portable_directory(const QString &folder, const QString &program_drive);

// dir with one "/" added when it does not end in one.
QString with_trailing_slash(const QString &dir);

} // namespace nexalia::paths
