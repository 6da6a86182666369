// File-system steps of the engine around SQLite: paths, and putting a
// finished file in place of another.
#pragma once

#include <QString>

namespace nexalia::db {

// The path with links resolved (the absolute path of a file not yet there).
QString canonical(const QString &path);
void fsync_directory_of(const QString &path);
// Atomically puts a finished file in place of target; a failure removes the
// finished file.
bool replace_file(const QString &finished, const QString &target);

} // namespace nexalia::db
