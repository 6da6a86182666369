// Small event filters that give plain widgets the behaviour the program
// needs: a label or frame that acts on a left press, a mask label whose
// controls underneath are disabled while it is shown, a widget that reports
// double clicks and mouse moves.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>

#include <functional>

class QLineEdit;
class QTextEdit;
class QWidget;

namespace nexalia::ui {

// Calls back on a left press of a control; used for labels and frames that
// act like buttons.
class PressFilter : public QObject {
public:
    PressFilter(QWidget *target, std::function<void(const QPoint &)> on_press);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void(const QPoint &)> on_press_;
};

// A mask label covering controls: while it is shown they cannot be used
// (not even from the keyboard).
class MaskFilter : public QObject {
public:
    MaskFilter(QWidget *mask, QList<QWidget *> covered);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply(bool masked);
    QList<QWidget *> covered_;
};

// Calls back on a left double click of a control.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QWidget *target, std::function<void()> on_double_click);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> on_double_click_;
};

// A left double click empties the box while `editing` says the record is
// being edited.
void clear_on_double_click(QLineEdit *box, const std::function<bool()> &editing);
void clear_on_double_click(QTextEdit *box, const std::function<bool()> &editing);

// Calls back whenever the mouse moves over a control.
class MouseMoveFilter : public QObject {
public:
    MouseMoveFilter(QWidget *target, std::function<void()> on_move);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> on_move_;
};

} // namespace nexalia::ui
