// Where a start keeps its files, and a second start while the program runs.
#include "app/instance_lock.h"
#include "app/program.h"
#include "app_fixture.h"
#include "tests/support/when_modal.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace nexalia::app::testing {
namespace {

// The user's files live in the per-user data folder, never by chance in a
// writable program folder such as a build folder; a portable install (one
// that holds "SET.DLL") and a start with --portable keep them beside the program.
TEST(RunDirectory, PerUserDataFolderUnlessPortable) {
    const QString data = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const QStringList plain{u"nexalia"_s}, portable{u"nexalia"_s, u"--portable"_s};
    const struct {
        const char *what;
        bool holds_settings;
        QStringList arguments;
        bool beside_the_program;
    } cases[] = {
        {"writable folder without SET.DLL", false, plain, false},
        {"writable folder holding SET.DLL", true, plain, true},
        {"started with --portable", false, portable, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString program = QDir::cleanPath(dir.path());
        if (c.holds_settings) {
            QFile settings(program + u"/SET.DLL"_s);
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        }
        const QString chosen = run_directory_for(program, c.arguments);
        EXPECT_EQ(chosen, c.beside_the_program ? program : data);
        EXPECT_TRUE(QFileInfo(chosen).isDir());
        // Nothing is made in the program folder when the data folder is chosen.
        if (!c.beside_the_program) {
            EXPECT_TRUE(QDir(program).isEmpty());
        }
    }
}

// The holder of the lock hears every later start, also where the run
// directory's path is too long for a socket address beside the lock.
TEST(InstanceLockSocket, AKnockReachesTheHolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString deep = dir.path() + u"/很长的文件夹名称很长的文件夹名称/很长的文件夹名称很长的文件夹名称"_s;
    for (const QString &run : {dir.path(), deep}) {
        SCOPED_TRACE(run.toStdString());
        ASSERT_TRUE(QDir().mkpath(run));
        InstanceLock holder, later;
        ASSERT_TRUE(holder.acquire(run));
        int knocks = 0;
        ASSERT_TRUE(holder.listen([&knocks] { ++knocks; }));
        EXPECT_FALSE(later.acquire(run));
        EXPECT_TRUE(InstanceLock::ask_holder_to_show(run));
        const QDeadlineTimer deadline(5000);
        while (knocks == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(knocks, 1);
        holder.release();
        EXPECT_FALSE(InstanceLock::ask_holder_to_show(run)); // nobody listens any more
    }
}

using SecondStart = AppFixture;

// A second start says why it ends in a message above every window, then asks
// the running copy to bring back its window (here minimised, as hiding leaves
// it where there is no tray) and ends. Nothing calls the running window up
// while the message waits for its OK, so nothing can hide it. The running copy
// listens even where a killed one left its socket.
TEST_F(SecondStart, SaysWhyAboveEveryWindowThenBringsTheRunningWindowBackAndEnds) {
    {
        QFile left(path(u"Nexalia.socket"_s)); // by a copy that was killed
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    }
    MainWindow &first = start();
    first.hide_to_tray(true);
    ASSERT_TRUE(first.hidden_to_tray());
    ui::set_message_box_handler({}); // the real box
    bool said = false, on_top = false, first_still_hidden = false;
    nexalia::testing::when_modal<QMessageBox>([&](QMessageBox *box) {
        said = box->text() == u"本程序已经在运行，不能重复启动。"_s && box->windowTitle() == u"提示"_s;
        on_top = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        const QDeadlineTimer settle(500);
        while (!settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        first_still_hidden = first.hidden_to_tray();
        box->button(QMessageBox::Ok)->click();
    });
    {
        MainWindow second(program_dir);
        EXPECT_FALSE(second.on_main_window_created());
    }
    EXPECT_TRUE(said);
    EXPECT_TRUE(on_top);
    EXPECT_TRUE(first_still_hidden);
    // The running copy takes the request from its event loop.
    const QDeadlineTimer deadline(5000);
    while (first.hidden_to_tray() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(first.hidden_to_tray());
    EXPECT_TRUE(first.isVisible());
    EXPECT_FALSE(first.isMinimized());
    EXPECT_TRUE(first.start_choice_window() && first.start_choice_window()->isVisible());
}

} // namespace
} // namespace nexalia::app::testing
