// A spinner: two small arrow buttons, up over down, that report presses.
// It holds no value; whoever listens decides what a press changes.
#pragma once

#include <QWidget>

class QToolButton;

namespace nexalia::ui {

class Spinner : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(QWidget *parent = nullptr);

    QToolButton *up_button() const { return up_; }
    QToolButton *down_button() const { return down_; }

signals:
    void pressed(bool up);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *up_;
    QToolButton *down_;
};

} // namespace nexalia::ui
