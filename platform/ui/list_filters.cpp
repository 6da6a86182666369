/*
 * Turns each left press or double press on a list's viewport into a row report (-1 for empty
 * space), after focusing the list and setting its current row. FocusInFilter calls back on every
 * focus-in and lets the event pass. Each filter is a child of the object it watches, so it is
 * deleted with it.
 */
#include "platform/ui/list_filters.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace nexalia::ui {

ListClickFilter::ListClickFilter(QAbstractItemView *list, std::function<void(int)> on_click)
    : QObject(list), list_(list), on_click_(std::move(on_click)) {
    list->viewport()->installEventFilter(this);
}

bool ListClickFilter::eventFilter(QObject *, QEvent *event) {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    // The filter sits on the viewport, so the press position is already in the coordinates indexAt
    // expects.
    const QModelIndex index = list_->indexAt(mouse->position().toPoint());
    list_->setFocus(Qt::MouseFocusReason);
    list_->setCurrentIndex(index); // empty space: no current row
    if (!index.isValid())
        list_->clearSelection();
    on_click_(index.isValid() ? index.row() : -1);
    // Consumed, so the view never handles the press itself.
    return true;
}

FocusInFilter::FocusInFilter(QWidget *target, std::function<void()> on_focus)
    : QObject(target), on_focus_(std::move(on_focus)) {
    target->installEventFilter(this);
}

bool FocusInFilter::eventFilter(QObject *, QEvent *event) {
    if (event->type() == QEvent::FocusIn)
        on_focus_();
    return false;
}

} // namespace nexalia::ui
