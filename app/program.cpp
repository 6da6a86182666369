/*
 * Prepares the process around the main window: it maps the forms' Windows font names onto an
 * installed CJK font, picks the run directory from the arguments, and runs the window between
 * creating and releasing the global state.
 */
#include "app/program.h"

#include "app/main_window.h"
#include "state/app_state.h"
#include "state/paths.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace nexalia::app {

void install_font_substitutions() {
    const QStringList installed = QFontDatabase::families();
    QString cjk;
    // The first installed family in this order wins; when none is installed, the fonts and
    // substitutions stay untouched.
    for (const char *family : {"Noto Sans CJK SC", "Noto Serif CJK SC", "WenQuanYi Micro Hei", "AR PL UMing CN"})
        if (installed.contains(QString::fromUtf8(family))) {
            cjk = QString::fromUtf8(family);
            break;
        }
    if (cjk.isEmpty())
        return;
    for (const char *windows_font : {"宋体", "SimSun", "新宋体", "NSimSun"})
        QFont::insertSubstitution(QString::fromUtf8(windows_font), cjk);
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    QApplication::setFont(font);
}

QString run_directory_for(const QString &program_directory, const QStringList &arguments) {
    // mid(1) skips the program's own name, so only the arguments after it can ask for portable
    // mode.
    return paths::choose_run_directory(program_directory, arguments.mid(1).contains(QStringLiteral("--portable")));
}

int program_entry() {
    init_global_arrays();
    int code = 0;
    {
        MainWindow window;
        if (window.on_main_window_created()) {
            window.show();
            QApplication::exec();
        }
    }
    free_globals_at_exit();
    return code;
}

} // namespace nexalia::app
