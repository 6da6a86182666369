// Shown while a library is read: a caption, a line of text and a small busy
// animation of eight frames.
#pragma once

#include <QDialog>

#include <memory>

class QTimer;

namespace Ui {
class LoadingWindow;
}

namespace nexalia::app {

class LoadingWindow : public QDialog {
    Q_OBJECT

public:
    explicit LoadingWindow(QWidget *parent = nullptr);
    ~LoadingWindow() override;

private:
    std::unique_ptr<Ui::LoadingWindow> ui;
    void next_frame();
    QTimer *timer_ = nullptr;
    int frame_ = 0;
};

} // namespace nexalia::app
