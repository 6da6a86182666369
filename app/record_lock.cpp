/*
 * Locks edit boxes by installing this object as their event filter. lock records each box, and for
 * a scroll area also the viewport that receives its mouse events, so eventFilter can swallow input
 * and send focus to the sink. unlock removes every filter and turns input methods back on. The
 * QPointer lists let unlock skip widgets that were already destroyed.
 */
#include "app/record_lock.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QWidget>

namespace nexalia::app {

RecordLock::RecordLock(QWidget *focus_sink, QObject *parent) : QObject(parent), sink_(focus_sink) {}

void RecordLock::lock(const QList<QWidget *> &boxes) {
    // Starting with unlock means a new lock replaces the old set instead of adding to it.
    unlock();
    for (QWidget *box : boxes) {
        if (!box)
            continue;
        boxes_ << box;
        watched_ << box;
        box->installEventFilter(this);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(box)) {
            watched_ << area->viewport();
            area->viewport()->installEventFilter(this);
        }
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        if (box->hasFocus() && sink_)
            sink_->setFocus(Qt::OtherFocusReason);
    }
}

void RecordLock::unlock() {
    for (const QPointer<QObject> &o : watched_)
        if (o)
            o->removeEventFilter(this);
    for (const QPointer<QWidget> &box : boxes_)
        if (box)
            box->setAttribute(Qt::WA_InputMethodEnabled, true);
    watched_.clear();
    boxes_.clear();
}

// Viewports are not in boxes_, so only the boxes themselves count as locked.
bool RecordLock::is_locked(const QWidget *box) const {
    for (const QPointer<QWidget> &b : boxes_)
        if (b == box)
            return true;
    return false;
}

bool RecordLock::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (sink_)
            sink_->setFocus(Qt::OtherFocusReason);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // A mere mouse move is swallowed without taking the focus away from where it is, so
        // hovering over a locked box changes nothing.
        if (event->type() != QEvent::MouseMove && sink_)
            sink_->setFocus(Qt::OtherFocusReason);
        return true;
    default: return QObject::eventFilter(watched, event);
    }
}

} // namespace nexalia::app
