/*
 * Creates the Qt application, names it, installs font substitutions and Qt translations, then
 * returns program_entry's result as the exit code.
 */
#include "app/program.h"
#include "platform/ui/qt_translations.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nexalia"));
    nexalia::app::install_font_substitutions();
    nexalia::ui::install_qt_translations();
    return nexalia::app::program_entry();
}
