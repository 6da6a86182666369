// Shown while a library is read: a caption, a line of text and a small busy
// animation of eight frames.
#pragma once

#include "ui_loading_window.h"

#include <QDialog>

class QTimer;

namespace nexalia::app {

class LoadingWindow : public QDialog {
    Q_OBJECT

public:
    explicit LoadingWindow(QWidget *parent = nullptr);

    Ui::LoadingWindow ui;

private:
    void next_frame();
    QTimer *timer_ = nullptr;
    int frame_ = 0;
};

} // namespace nexalia::app
