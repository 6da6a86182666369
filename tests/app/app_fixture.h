// A fresh program directory, application state and engine for each test, and
// message boxes answered by the test.
#pragma once

#include "app/about_window.h"
#include "app/main_window.h"
#include "app/settings_page.h"
#include "app/tools_page.h"
#include "db/record_db.h"
#include "platform/ui/message_box.h"
#include "platform/ui/password_box.h"
#include "state/app_state.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace nexalia::app::testing {

using namespace Qt::Literals::StringLiterals;

// A control of a window by the object name the program gives it.
template <class T> T *control(const QWidget &root, const QString &name) {
    T *found = root.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

struct Message {
    ui::MessageKind kind;
    QString text, title;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        program_dir = QDir::cleanPath(dir.path());
        init_global_arrays();
        db::engine().close_all();
        MainWindow::set_screen_size_provider([] { return QSize(1280, 1024); });
        ui::set_message_box_handler([this](ui::MessageKind k, const QString &t, const QString &title) {
            messages.push_back({k, t, title});
            return answer;
        });
    }
    void TearDown() override {
        window.reset();
        db::engine().close_all();
        ui::set_message_box_handler({});
        ui::set_password_box_handler({});
        MainWindow::set_screen_size_provider({});
        free_globals_at_exit();
    }
    // Loads the main window as the program does and lets its first activation run.
    MainWindow &start() {
        window = std::make_unique<MainWindow>(program_dir);
        EXPECT_TRUE(window->on_main_window_created());
        window->resize(1024, 768);
        window->show();
        QCoreApplication::processEvents();
        window->on_main_window_first_activated();
        return *window;
    }
    // Ends the program through the close box and starts it again on the same directory.
    MainWindow &restart() {
        window->close();
        window.reset();
        init_global_arrays();
        return start();
    }
    QString path(const QString &name) const { return program_dir + QLatin1Char('/') + name; }

    QTemporaryDir dir;
    QString program_dir;
    std::unique_ptr<MainWindow> window;
    std::vector<Message> messages;
    int answer = ui::kYes; // kYes, kNo or kCancel (true and false stand for Yes and No)
};

} // namespace nexalia::app::testing
