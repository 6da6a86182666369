#include "app/program.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nexalia"));
    nexalia::app::install_font_substitutions();
    return nexalia::app::program_entry();
}
