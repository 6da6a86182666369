// Settings files with Windows profile rules: section and key names compare
// without regard to letter case, a missing value reads as the given default,
// values are stored as GB18030, lines the program does not touch are kept,
// and every write replaces the file atomically with mode 0600.
#pragma once

#include <QString>

namespace nexalia::ini {

QString read_value(const QString &file, const QString &section, const QString &key,
                   const QString &default_value = QString());

// Returns false when the file could not be written; the old file is then intact.
bool write_value(const QString &file, const QString &section, const QString &key, const QString &value);

} // namespace nexalia::ini
