// Creating and opening libraries from the main window: the file dialog, the
// reset of the window, the new library's password, the loading window and
// the password of an encrypted library.
#include "app/main_window.h"

#include "app/app_state.h"
#include "app/loading_window.h"
#include "app/new_library_password_window.h"
#include "app/settings.h"
#include "people/library_files.h"
#include "library/person_schema.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/password_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>

namespace nexalia::app {

namespace {

const QString kTip = QStringLiteral("提示");
const QString kLibrarySuffix = QStringLiteral(".edb");

QString open_failure_text(library::LibraryError error) {
    switch (error) {
    case library::LibraryError::WrongPassword: return QStringLiteral("密码错误，无法打开此人际库。");
    case library::LibraryError::InUse: return QStringLiteral("此人际库正在被其他程序使用，无法打开。");
    case library::LibraryError::Missing: return QStringLiteral("找不到此人际库文件。");
    case library::LibraryError::Damaged:
    case library::LibraryError::None: break;
    }
    return QStringLiteral("此文件已损坏或不是人际库，无法打开。");
}

} // namespace

// The dialog as both routines prepare it; nothing when it is cancelled.
std::optional<QString> MainWindow::choose_library_file(bool create) {
    AppState &s = app_state();
    s.development_intention = 0;
    const QString folder = s.initial_library_directory.isEmpty() ? default_library_directory(s.run_directory)
                                                                 : s.initial_library_directory;
    status_part(0)->setText(QStringLiteral(" 默认目录：") + with_trailing_slash(folder));
    const QStringList chosen = ui::run_file_dialog(
        this, {create ? ui::FileDialogKind::Save : ui::FileDialogKind::Open,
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

void MainWindow::reset_for_library(const QString &path) {
    AppState &s = app_state();
    db::engine().close(library::kLibraryAlias);                          // 1
    clear_record_pages();                                                // 2
    s.current_record_id = 0;
    s.library_open = 0;
    tabs()->setCurrentIndex(kGeneralPage);                               // 3
    status_part(0)->clear();
    status_part(1)->clear();
    s.pending_tree_action.clear();                                       // 4
    s.pending_tree_item = -1;
    tree1()->clear();
    show_tree_one();
    interpersonal.关系能量按钮->setText(QStringLiteral("显示我的关系能量"));  // 5
    for (QWidget *w : {static_cast<QWidget *>(interpersonal.我的权力能量透明标签),
                       static_cast<QWidget *>(interpersonal.我的商业能量透明标签),
                       static_cast<QWidget *>(interpersonal.我的人际能量透明标签),
                       static_cast<QWidget *>(interpersonal.我的技术能量透明标签),
                       static_cast<QWidget *>(interpersonal.我的债务风险透明标签),
                       static_cast<QWidget *>(interpersonal.我的违法风险透明标签),
                       static_cast<QWidget *>(interpersonal.目前趋向透明标签),
                       static_cast<QWidget *>(interpersonal.我的发展意向透明标签),
                       static_cast<QWidget *>(interpersonal.意向组合框),
                       static_cast<QWidget *>(interpersonal.交往级别设置按钮),
                       static_cast<QWidget *>(interpersonal.人际交往建议透明标签),
                       static_cast<QWidget *>(interpersonal.建议超级编辑框)})
        w->hide();
    settings.数据库加密透明标签->show();                                  // 6
    s.library_path = path;                                               // 7
    settings.数据库全路径标签->setText(path);
    if (s.start_window_visible == 1 && start_choice_)                    // 8
        start_choice_->hide();
    // 9: the relationship-level window closes here once it exists.
}

// A failed creation or opening: no library is open, the start choice comes back.
void MainWindow::library_failed(const QString &message) {
    AppState &s = app_state();
    s.library_open = 0;
    if (s.start_window_visible == 1 && start_choice_)
        start_choice_->show();
    if (!message.isEmpty())
        ui::show_message(this, message, kTip);
}

// The tree built, its first item selected and shown; the settings page's
// password frame usable.
void MainWindow::show_loaded_library() {
    rebuild_tree();
    tree1()->select_item(tree1()->item_at(0));
    settings.数据库加密透明标签->hide();
    show_person_record(0);
}

void MainWindow::create_new_library() {
    const std::optional<QString> path = choose_library_file(true);
    if (!path)
        return;
    AppState &s = app_state();
    reset_for_library(*path);
    if (!library::create_library(db::engine(), *path, s.custom_default_groups)) {
        library_failed(QStringLiteral("无法创建此人际库文件。"));
        return;
    }
    // A clipboard filled before belongs to another library: its records get new numbers.
    clipboard_.source_library.clear();
    s.library_open = 1;
    s.library_password.clear();
    show_loaded_library();
    NewLibraryPasswordWindow password(this);
    password.exec();
    if (s.start_window_visible == 1 && start_choice_) {
        s.start_window_visible = 0;
        start_choice_->close();
    }
}

void MainWindow::open_library() {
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
        if (!password) {  // cancelled: nothing to try, nothing to tell
            loading->close();
            library_failed(QString());
            return;
        }
        s.library_password = *password;
    }
    const library::LibraryError error =
        library::open_library_file(db::engine(), *path, s.library_password, s.custom_default_groups);
    if (error != library::LibraryError::None) {
        s.library_password.clear();
        loading->close();
        library_failed(open_failure_text(error));
        return;
    }
    if (s.start_window_visible == 1 && start_choice_) {
        s.start_window_visible = 0;
        start_choice_->close();
    }
    s.library_open = 1;
    show_loaded_library();
    loading->close();
    load_reminder_window();
}

} // namespace nexalia::app
