/*
 * Event filters that install themselves on a widget and take it as their QObject parent, so each
 * is deleted with it; the press and double-click filters consume the left-button event they act
 * on, the move filter passes every event on.
 */
#include "platform/ui/event_filters.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTextEdit>
#include <QWidget>

namespace nexalia::ui {

PressFilter::PressFilter(QWidget *target, std::function<void(const QPoint &)> on_press)
    : QObject(target), on_press_(std::move(on_press)) {
    target->installEventFilter(this);
}

bool PressFilter::eventFilter(QObject *, QEvent *event) {
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    auto *e = static_cast<QMouseEvent *>(event);
    if (e->button() != Qt::LeftButton)
        return false;
    on_press_(e->position().toPoint());
    // Returning true keeps the press from the target's own handling.
    return true;
}

MaskFilter::MaskFilter(QWidget *mask, QList<QWidget *> covered) : QObject(mask), covered_(std::move(covered)) {
    mask->installEventFilter(this);
    // The current state is applied at once, since the filter only sees show and hide events that
    // come later.
    apply(!mask->isHidden());
}

bool MaskFilter::eventFilter(QObject *watched, QEvent *event) {
    // These events follow an explicit show or hide of the mask itself, not of its window.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        apply(event->type() == QEvent::ShowToParent);
    return QObject::eventFilter(watched, event);
}

void MaskFilter::apply(bool masked) {
    for (QWidget *w : covered_)
        w->setEnabled(!masked);
}

DoubleClickFilter::DoubleClickFilter(QWidget *target, std::function<void()> on_double_click)
    : QObject(target), on_double_click_(std::move(on_double_click)) {
    target->installEventFilter(this);
}

bool DoubleClickFilter::eventFilter(QObject *, QEvent *event) {
    if (event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        on_double_click_();
        return true;
    }
    return false;
}

void clear_on_double_click(QLineEdit *box, const std::function<bool()> &editing) {
    // The filter is parented to the box, which deletes it.
    new DoubleClickFilter(box, [box, editing] {
        if (editing())
            box->clear();
    });
}

// A text box gets the mouse through its viewport.
void clear_on_double_click(QTextEdit *box, const std::function<bool()> &editing) {
    new DoubleClickFilter(box->viewport(), [box, editing] {
        if (editing())
            box->clear();
    });
}

MouseMoveFilter::MouseMoveFilter(QWidget *target, std::function<void()> on_move)
    : QObject(target), on_move_(std::move(on_move)) {
    // Without mouse tracking, moves arrive only while a button is held.
    target->setMouseTracking(true);
    target->installEventFilter(this);
}

bool MouseMoveFilter::eventFilter(QObject *, QEvent *event) {
    if (event->type() == QEvent::MouseMove)
        on_move_();
    // Returning false lets the control handle the move as well.
    return false;
}

} // namespace nexalia::ui
