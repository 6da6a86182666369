// Renders the main window with each of its eleven pages current, the start
// choice and about windows, the new-library password window and the window
// with a new library open, and saves one PNG each: app_screenshots <output folder> [width height]. Works
// offscreen and under a virtual X server; the program runs in a scratch folder.
#include "app/about_window.h"
#include "state/app_state.h"
#include "app/main_window.h"
#include "app/new_library_password_window.h"
#include "people/ui/person_tree_widget.h"
#include "app/program.h"
#include "db/record_db.h"
#include "platform/ui/file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace nexalia::app;

// Runs `act` on the modal NewLibraryPasswordWindow once it is up, looking again every
// 10 ms. Each look is a timer of its own holding a copy of `act`, so nothing outlives the last.
static void when_password_window(std::function<void(NewLibraryPasswordWindow *)> act, int delay = 0) {
    QTimer::singleShot(delay, [act] {
        if (auto *p = qobject_cast<NewLibraryPasswordWindow *>(QApplication::activeModalWidget()))
            act(p);
        else
            when_password_window(act, 10);
    });
}

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    install_font_substitutions();
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        fprintf(stderr, "usage: app_screenshots <output folder> [width height]\n");
        return 2;
    }
    const QString out = args[1];
    const QSize size = args.size() >= 4 ? QSize(args[2].toInt(), args[3].toInt()) : QSize(1024, 768);
    QDir().mkpath(out);
    QTemporaryDir run;
    nexalia::init_global_arrays();
    MainWindow::set_screen_size_provider([] { return QSize(1280, 1024); });
    int saved = 0;
    {
        MainWindow w(run.path());
        w.on_main_window_created();
        w.setWindowState(Qt::WindowNoState);
        w.resize(size);
        w.show();
        QApplication::processEvents();
        w.on_main_window_first_activated();
        if (w.start_choice_window())
            w.start_choice_window()->hide();
        for (int page = 0; page < kPageCount; ++page) {
            w.tabs()->setTabVisible(page, true);
            w.tabs()->setCurrentIndex(page);
            QApplication::processEvents();
            const QString file = QStringLiteral("%1/page-%2.png").arg(out).arg(page, 2, 10, QLatin1Char('0'));
            if (w.grab().save(file))
                ++saved;
        }
        // The two small windows.
        if (w.start_choice_window() && w.start_choice_window()->grab().save(out + QStringLiteral("/start-choice.png")))
            ++saved;
        AboutWindow about(&w);
        about.show();
        QApplication::processEvents();
        if (about.grab().save(out + QStringLiteral("/about.png")))
            ++saved;
        about.hide();

        // A new library: the password window, then the tree with the root and the default groups.
        nexalia::ui::set_file_dialog_handler([&](const nexalia::ui::FileDialogRequest &) {
            return QStringList{run.filePath(QStringLiteral("示例.edb"))};
        });
        when_password_window([&](NewLibraryPasswordWindow *p) {
            if (p->grab().save(out + QStringLiteral("/new-password.png")))
                ++saved;
            p->ui.按钮1->click();
        });
        w.toolbar_action(1)->trigger();
        w.tabs()->setCurrentIndex(0);
        QApplication::processEvents();
        if (w.grab().save(out + QStringLiteral("/library.png")))
            ++saved;
        nexalia::db::engine().close_all();
    }
    nexalia::free_globals_at_exit();
    printf("%d pages saved in %s\n", saved, qPrintable(out));
    return saved == kPageCount + 4 ? 0 : 1;
}
