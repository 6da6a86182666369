// The window offered at start: create a new library or open one.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class StartChoiceWindow;
}

namespace nexalia::app {

class StartChoiceWindow : public QDialog {
    Q_OBJECT

public:
    // shown_at_start: the settings show the window at every start.
    explicit StartChoiceWindow(bool shown_at_start, QWidget *parent = nullptr);
    ~StartChoiceWindow() override;

    // True once the window was closed (it is then deleted soon).
    bool closed() const { return closed_; }

signals:
    void new_library_requested();
    void open_library_requested();
    // 不要登录窗选择框 was clicked: the window is not wanted at start any more.
    void start_window_disabled();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::StartChoiceWindow> ui;
    bool closed_ = false;
};

} // namespace nexalia::app
