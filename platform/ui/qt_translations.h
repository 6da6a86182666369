// Qt's own texts (standard buttons, file dialogs, the edit boxes' context
// menus) in Chinese, from the translations Qt installs (Debian package
// qt6-translations-l10n).
#pragma once

namespace nexalia::ui {

// Loads Qt's qtbase_zh_CN translation into the application, once. Call after
// the QApplication exists; false when the translation is not installed.
bool install_qt_translations();

} // namespace nexalia::ui
