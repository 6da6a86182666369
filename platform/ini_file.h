// Settings files with Windows profile rules: section and key names compare
// without regard to letter case, a missing value reads as the given default,
// values are stored as GB18030, lines the program does not touch are kept,
// and every write replaces the file atomically with mode 0600; a read-only
// file is never written.
#pragma once

#include <QString>

namespace nexalia::ini {

QString read_value(const QString &file, const QString &section, const QString &key,
                   const QString &default_value = QString());

// Returns false when the file could not be written (a read-only file is never
// replaced); the old file is then intact.
bool write_value(const QString &file, const QString &section, const QString &key, const QString &value);

// True when file exists and either this user may not write it or its mode
// gives nobody write permission.
bool is_read_only(const QString &file);

} // namespace nexalia::ini
