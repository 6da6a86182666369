// The window offered at start: create a new library or open one.
#pragma once

#include "ui_start_choice_window.h"

#include <QDialog>

namespace nexalia::app {

class StartChoiceWindow : public QDialog {
    Q_OBJECT

public:
    explicit StartChoiceWindow(QWidget *parent = nullptr);
    ~StartChoiceWindow() override;

    // True once the window was closed (it is then deleted soon).
    bool closed() const { return closed_; }

    Ui::StartChoiceWindow ui;

signals:
    void new_library_requested();
    void open_library_requested();
    // 不要登录窗选择框 was clicked: the window is not wanted at start any more.
    void start_window_disabled();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool closed_ = false;
};

} // namespace nexalia::app
