// Writing an export without risking the file it replaces: the new content
// goes to a temporary file beside the target, which then takes the target's
// name in one rename. On any failure the temporary file is removed and an
// earlier file stays as it was.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace nexalia::exchange {

// `write` fills the temporary file at the path it is given.
bool replace_file(const QString &target, const std::function<bool(const QString &temporary)> &write);
bool replace_file(const QString &target, const QByteArray &bytes);

// For tests: the rename from the temporary file to the target (empty: the real one).
using RenameHook = std::function<bool(const QString &from, const QString &to)>;
void set_rename_hook(RenameHook hook);

} // namespace nexalia::exchange
