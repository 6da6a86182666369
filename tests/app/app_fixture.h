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
#include "platform/ui/view_lock.h"
#include "state/app_state.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethodEvent>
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

// The record boxes that view mode locks, page by page.
inline QStringList record_box_names() {
    return QStringList{// General page.
                       u"姓名编辑框1"_s, u"年龄编辑框"_s, u"家电编辑框1"_s, u"网讯编辑框1"_s, u"移电编辑框1"_s,
                       u"个邮编辑框1"_s, u"单电编辑框1"_s, u"个主编辑框1"_s, u"单邮编辑框1"_s, u"单主编辑框1"_s,
                       u"称呼称谓编辑框"_s, u"与己关系编辑框"_s, u"居住地址编辑框"_s, u"工作地址编辑框"_s,
                       u"通讯地址编辑框"_s, u"常规备注编辑框"_s,
                       // Personal page.
                       u"姓名编辑框2"_s, u"英文名编辑框"_s, u"身高体重编辑框"_s, u"爱好编辑框"_s, u"特长编辑框"_s,
                       u"学历编辑框"_s, u"配偶编辑框"_s, u"毕业院校编辑框"_s, u"家庭成员编辑框"_s, u"家电编辑框2"_s,
                       u"网讯编辑框2"_s, u"移电编辑框2"_s, u"个邮编辑框2"_s, u"家传编辑框"_s, u"个主编辑框2"_s,
                       u"家邮编辑框"_s, u"国家地区编辑框"_s, u"家庭住址编辑框"_s, u"个人备注编辑框"_s,
                       // Occupation page.
                       u"单位名称编辑框"_s, u"单位邮编编辑框"_s, u"单位地址编辑框"_s, u"职业编辑框"_s, u"职位编辑框"_s,
                       u"部门编辑框"_s, u"办公室编辑框"_s, u"领导编辑框"_s, u"同事编辑框"_s, u"工作内容编辑框"_s,
                       u"单电编辑框2"_s, u"单邮编辑框2"_s, u"单传编辑框2"_s, u"单主编辑框2"_s, u"职业备注编辑框"_s,
                       // Interpersonal and customer pages.
                       u"总交往内容编辑框"_s, u"总交往策略编辑框"_s, u"角色内容编辑框"_s, u"角色策略编辑框"_s,
                       u"交往内容编辑框"_s, u"交往策略编辑框"_s, u"客户概况编辑框"_s, u"商品简介编辑框"_s};
}

// View mode on every page: the record boxes locked, and the controls under the
// pages' covers and the list buttons disabled.
inline void expect_view_mode(const QWidget &window, const char *when) {
    for (const QString &name : record_box_names())
        EXPECT_TRUE(ui::is_view_locked(control<QWidget>(window, name))) << when << ": " << name.toStdString();
    for (const QString &name :
         {u"性别组合框1"_s, u"婚姻组合框"_s, u"年龄调节器"_s, u"性别组合框2"_s, u"职业类型组合框"_s, u"交往新增按钮"_s,
          u"角色新增按钮"_s, u"总交往新增按钮"_s, u"需求选择框"_s, u"商品新增按钮"_s, u"订单新增按钮"_s})
        EXPECT_FALSE(control<QWidget>(window, name)->isEnabled()) << when << ": " << name.toStdString();
}

// Every line edit under root whose text is wider than the box shows the start
// of that text (its caret at 0, as after the program filled it). Gives the
// names of those boxes, so that a test can tell it had long texts to look at.
inline QStringList expect_long_texts_from_start(const QWidget &root, const char *when) {
    QStringList long_boxes;
    for (const QLineEdit *box : root.findChildren<QLineEdit *>()) {
        if (box->fontMetrics().horizontalAdvance(box->text()) <= box->width())
            continue;
        long_boxes << box->objectName();
        EXPECT_EQ(box->cursorPosition(), 0) << when << ": " << box->objectName().toStdString();
    }
    return long_boxes;
}

// Text arriving in a box all at once, at its caret (replacing its selection):
// pasted from the clipboard, or committed as a phrase by an input method.
enum class Arrival { Paste, Phrase };
inline void insert_at_once(QLineEdit *box, Arrival how, const QString &text) {
    if (how == Arrival::Paste) {
        QGuiApplication::clipboard()->setText(text);
        box->paste();
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(box, &commit);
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
