// Renders the main window with each of its eleven pages current, the start
// choice and about windows, the new-library password window and the window
// with a new library open, a person with long texts on the record pages in
// view and edit mode and on the print page, a person born on the unknown date,
// the preview of the person's data sheet, the settings page and the status bar
// showing long paths, and the mass mail panel, and saves one PNG each:
// app_screenshots <output folder> [width height]. Works offscreen and under a
// virtual X server; the program runs in a scratch folder whose path is too
// long for the labels that show it.
#include "app/about_window.h"
#include "app/main_window.h"
#include "app/new_library_password_window.h"
#include "app/program.h"
#include "db/record_db.h"
#include "people/ui/person_tree_widget.h"
#include "people/ui/record_session.h"
#include "platform/dates.h"
#include "platform/ui/file_dialogs.h"
#include "printing/ui/print_page.h"
#include "state/app_state.h"
#include "tests/support/library_builder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QGraphicsView>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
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
    QTemporaryDir scratch;
    const QString name = QStringLiteral("为了看清长路径怎样显示而特意起得很长很长的文件夹名称𠀀");
    const QDir run(scratch.filePath(name + QStringLiteral("/第二层") + name));
    QDir().mkpath(run.path());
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
        AboutWindow about(w.shell_settings().window_title, &w);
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
            p->findChild<QAbstractButton *>(QStringLiteral("按钮1"))->click();
        });
        w.toolbar_action(1)->trigger();
        w.tabs()->setCurrentIndex(0);
        QApplication::processEvents();
        if (w.grab().save(out + QStringLiteral("/library.png")))
            ++saved;

        // A person on the record pages, in view mode and in edit mode.
        const QString people = run.filePath(QStringLiteral("人物.edb"));
        {
            nexalia::db::Engine engine;
            nexalia::testing::make_library(
                engine, people,
                {{u"我", 0, -1, 1}, {u"朋友", 1, 0, 2, 4, true}, {u"张三", 2, 1, 3}, {u"李四", 3, 1, 4}});
            engine.go_to(3);
            // A photo as tall as the printed sheet's photo cell.
            QImage photo(120, 160, QImage::Format_RGB32);
            photo.fill(QColor(0x6a, 0x8c, 0xb8));
            QByteArray photo_bytes;
            QBuffer buffer(&photo_bytes);
            buffer.open(QIODevice::WriteOnly);
            photo.save(&buffer, "PNG");
            const QList<QPair<QString, QVariant>> fields = {
                {QStringLiteral("姓名"), QStringLiteral("张三")},
                {QStringLiteral("性别"), 1},
                {QStringLiteral("婚姻"), 2},
                {QStringLiteral("出生日"), nexalia::dates::from_ymd(1990, 2, 4)},
                {QStringLiteral("生日准确"), true},
                {QStringLiteral("网名"), QStringLiteral("三儿")},
                {QStringLiteral("称呼称谓"), QStringLiteral("老张")},
                {QStringLiteral("居住地址"),
                 QStringLiteral(
                     "北京市海淀区中关村南大街甲十二号院三号楼二单元一千二百零三室往东一直走到头右手边的小院子里面")},
                {QStringLiteral("通讯地址"), QStringLiteral("北京市海淀区中关村南大街甲十二号院三号楼二单元一千二百零三"
                                                            "室往东一直走到头右手边的小院子里面再往里走")},
                {QStringLiteral("个人电邮2"),
                 QStringLiteral("zhangsan.very.long.address.for.testing@example-company-name.com.cn")},
                {QStringLiteral("家庭传真"), QStringLiteral("010-62345678-8888-9999-0000")},
                {QStringLiteral("家庭电话"), QStringLiteral("010-62345678")},
                {QStringLiteral("移动电话1"), QStringLiteral("13800138000")},
                {QStringLiteral("个人电邮1"), QStringLiteral("zhangsan@example.com")},
                {QStringLiteral("QQ1"), QStringLiteral("123456")},
                {QStringLiteral("职业类型"), 2},
                {QStringLiteral("单位名称"), QStringLiteral("某某科技有限公司")},
                {QStringLiteral("职位"), QStringLiteral("经理")},
                {QStringLiteral("常规备注"), QStringLiteral("大学同学，爱好围棋。")},
                {QStringLiteral("照片"), photo_bytes}};
            for (const auto &f : fields)
                engine.write(f.first, f.second);
        }
        // The status bar names the default folder while the open dialog is up.
        nexalia::ui::set_file_dialog_handler([&](const nexalia::ui::FileDialogRequest &) {
            if (w.grab().save(out + QStringLiteral("/open-dialog.png")))
                ++saved;
            return QStringList{people};
        });
        w.toolbar_action(2)->trigger();
        QApplication::processEvents();
        nexalia::people::PersonTreeWidget *tree = w.tree1();
        tree->select_item(tree->item_at(2));
        w.session()->show_person_record(2);
        for (const char *mode : {"view", "edit"}) {
            if (QByteArray(mode) == "edit")
                w.session()->toggle_edit_mode();
            for (int page = 0; page < 4; ++page) {
                w.tabs()->setCurrentIndex(page);
                QApplication::processEvents();
                if (w.grab().save(QStringLiteral("%1/person-%2-%3.png").arg(out, QString::fromLatin1(mode)).arg(page)))
                    ++saved;
            }
        }
        w.session()->cancel_editing();
        // 李四, born on the unknown date: the age and the lunar date unknown.
        tree->select_item(tree->item_at(3));
        w.session()->show_person_record(3);
        w.tabs()->setCurrentIndex(0);
        QApplication::processEvents();
        if (w.grab().save(QStringLiteral("%1/unknown-view-0.png").arg(out)))
            ++saved;
        w.session()->toggle_edit_mode();
        for (int page = 0; page < 2; ++page) {
            w.tabs()->setCurrentIndex(page);
            QApplication::processEvents();
            if (w.grab().save(QStringLiteral("%1/unknown-edit-%2.png").arg(out).arg(page)))
                ++saved;
        }
        w.session()->cancel_editing();
        tree->select_item(tree->item_at(2));
        w.session()->show_person_record(2);
        // The same person on the print page.
        w.tabs()->setTabVisible(nexalia::people::kPrintPage, true);
        w.tabs()->setCurrentIndex(nexalia::people::kPrintPage);
        QApplication::processEvents();
        if (w.grab().save(QStringLiteral("%1/person-print.png").arg(out)))
            ++saved;
        // The preview of the person's data sheet.
        auto *print_page = qobject_cast<nexalia::printing::PrintPage *>(w.page(nexalia::people::kPrintPage));
        QPrinter printer(QPrinter::HighResolution);
        print_page->set_printer_for_tests(&printer);
        print_page->set_preview_handler_for_tests([&](QPrintPreviewDialog &dialog) {
            dialog.resize(size);
            dialog.show();
            QApplication::processEvents();
            if (dialog.grab().save(out + QStringLiteral("/person-preview.png")))
                ++saved;
            // At 90 %, where a line on the printable area's edge rounds into the margin.
            dialog.findChild<QPrintPreviewWidget *>()->setZoomFactor(0.9);
            QApplication::processEvents();
            dialog.findChild<QGraphicsView *>()->verticalScrollBar()->setValue(0);
            QApplication::processEvents();
            if (dialog.grab().save(out + QStringLiteral("/person-preview-90.png")))
                ++saved;
        });
        print_page->findChild<QAbstractButton *>(QStringLiteral("资料打印预览按钮"))->click();
        print_page->set_preview_handler_for_tests({});
        print_page->set_printer_for_tests(nullptr);
        // The settings page with the open library's path.
        w.tabs()->setTabVisible(nexalia::people::kSettingsPage, true);
        w.tabs()->setCurrentIndex(nexalia::people::kSettingsPage);
        QApplication::processEvents();
        if (w.grab().save(QStringLiteral("%1/person-settings.png").arg(out)))
            ++saved;
        // The mass mail panel of the tools page.
        w.tabs()->setTabVisible(nexalia::people::kToolsPage, true);
        w.tabs()->setCurrentIndex(nexalia::people::kToolsPage);
        w.findChild<QAbstractButton *>(QStringLiteral("邮件群发单选框"))->click();
        QApplication::processEvents();
        if (w.grab().save(QStringLiteral("%1/mass-mail.png").arg(out)))
            ++saved;
        nexalia::db::engine().close_all();
    }
    nexalia::free_globals_at_exit();
    printf("%d pages saved in %s\n", saved, qPrintable(out));
    return saved == kPageCount + 4 + 8 + 3 + 1 + 5 ? 0 : 1;
}
