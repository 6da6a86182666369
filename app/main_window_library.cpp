// Creating and opening libraries from the main window: the file dialog, the
// reset of the window, the new library's password, the loading window and
// the password of an encrypted library.
#include "app/main_window.h"

#include "app/loading_window.h"
#include "app/new_library_password_window.h"
#include "app/settings_page.h"
#include "exchange/ui/export_page.h"
#include "library/person_schema.h"
#include "people/library_files.h"
#include "people/ui/library_tree.h"
#include "people/ui/record_session.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/password_box.h"
#include "platform/ui/path_label.h"
#include "relations/ui/interpersonal_page.h"
#include "relations/ui/relation_windows.h"
#include "state/app_state.h"
#include "state/paths.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QTabWidget>

namespace nexalia::app {

namespace {

const QString kTip = QStringLiteral("提示");
const QString kLibrarySuffix = QStringLiteral(".edb");

} // namespace

// The dialog as both routines prepare it; nothing when it is cancelled.
std::optional<QString> MainWindow::choose_library_file(bool create) {
    AppState &s = app_state();
    interpersonal_page_->reset_intention(); // even when the dialog is then cancelled
    const QString folder = settings_.initial_library_directory.isEmpty()
                               ? paths::default_library_directory(s.run_directory)
                               : settings_.initial_library_directory;
    ui::show_path(status_part(0), QStringLiteral(" 默认目录：") + paths::with_trailing_slash(folder));
    const QStringList chosen =
        ui::run_file_dialog(this, {create ? ui::FileDialogKind::Save : ui::FileDialogKind::Open,
                                   create ? QStringLiteral("新建人际数据库") : QStringLiteral("打开人际数据库"), folder,
                                   QStringLiteral("数据库文件（*.edb 、*.edt）|*.edb")});
    if (chosen.isEmpty())
        return std::nullopt;
    QString path = chosen.first();
    if (create && !path.endsWith(kLibrarySuffix, Qt::CaseInsensitive)) {
        // The dialog asked about the name as typed; the name with the suffix is asked about here.
        path += kLibrarySuffix;
        if (QFileInfo::exists(path)
            && !ui::ask_yes_no(this, QFileInfo(path).fileName() + QStringLiteral(" 已存在。\r\n要替换它吗？"),
                               QStringLiteral("询问")))
            return std::nullopt;
    }
    return path;
}

// The window as it is before any library: the old library closed, the
// pages emptied, tree view 1 empty, the library's path shown on the
// settings page, the start choice out of the way.
void MainWindow::reset_for_library(const QString &path) {
    AppState &s = app_state();
    library_tree_->finish_label_edit(); // a name being typed goes to the library it was typed in
    db::engine().close(library::kLibraryAlias);
    session_->clear_record_pages();
    s.current_record_id = 0;
    s.library_open = false;
    export_page()->clear_export_selection();
    tabs()->setCurrentIndex(kGeneralPage);
    status_part(0)->clear();
    status_part(1)->clear();
    library_tree_->reset();
    show_tree_one();
    interpersonal_page_->hide_my_relation_energy();
    settings_page_->set_library_usable(false);
    s.library_path = path;
    settings_page_->show_library(path);
    if (start_choice_window())
        start_choice_->hide();
    relation_windows_->close_windows(); // their rows belong to the old library
}

// A failed creation or opening: no library is open, the start choice comes back.
void MainWindow::library_failed(const QString &message) {
    AppState &s = app_state();
    s.library_open = false;
    if (start_choice_window())
        start_choice_->show();
    if (!message.isEmpty())
        ui::show_message(this, message, kTip);
}

// The tree built, its first item selected and shown; the settings page's
// password frame usable.
void MainWindow::show_loaded_library() {
    settings_page_->set_library_usable(true);
    library_tree_->show_loaded_library();
}

void MainWindow::create_new_library() {
    if (!session_->confirm_leave_edit_mode()) // the edits of the shown person first
        return;
    const std::optional<QString> path = choose_library_file(true);
    if (!path)
        return;
    AppState &s = app_state();
    reset_for_library(*path);
    if (!library::create_library(db::engine(), *path, settings_.custom_default_groups)) {
        library_failed(QStringLiteral("无法创建此人际库文件。"));
        return;
    }
    // A clipboard filled before belongs to another library: its records get new numbers.
    library_tree_->forget_clipboard_library();
    s.library_open = true;
    s.library_password.clear();
    show_loaded_library();
    NewLibraryPasswordWindow password(this);
    password.exec();
    if (start_choice_window())
        start_choice_->close();
}

void MainWindow::open_library() {
    if (!session_->confirm_leave_edit_mode()) // the edits of the shown person first
        return;
    const std::optional<QString> path = choose_library_file(false);
    if (!path)
        return;
    AppState &s = app_state();
    reset_for_library(*path);
    auto *loading = new LoadingWindow(this);
    loading->setAttribute(Qt::WA_DeleteOnClose);
    loading->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    s.library_password.clear();
    if (db::Engine::is_encrypted(*path)) {
        const std::optional<QString> password = ui::ask_password(this);
        if (!password) { // cancelled: nothing to try, nothing to tell
            loading->close();
            library_failed(QString());
            return;
        }
        s.library_password = *password;
    }
    bool unsorted = false;
    const library::LibraryError error =
        library::open_library_file(db::engine(), *path, s.library_password, settings_.custom_default_groups, &unsorted);
    if (error != library::LibraryError::None) {
        s.library_password.clear();
        loading->close();
        library_failed(library::open_failure_text(error, *path));
        return;
    }
    if (start_choice_window())
        start_choice_->close();
    s.library_open = true;
    show_loaded_library();
    loading->close();
    if (unsorted)
        ui::show_message(this, library::unsorted_notice_text(*path), kTip);
    load_reminder_window();
}

void MainWindow::load_reminder_window() { relation_windows_->load_reminder_window(); }

} // namespace nexalia::app
