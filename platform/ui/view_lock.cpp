/*
 * Makes a set of boxes unusable by the user while locked. An event filter on each box, and on a
 * scroll area's viewport, swallows mouse, key, input-method, context-menu and drop events and
 * sends the focus to the sink widget instead. Locking also sets a property that is_view_locked
 * reads, and turns input methods off. Boxes are held by QPointer, so deleted ones are skipped.
 */
#include "platform/ui/view_lock.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QWidget>

namespace nexalia::ui {

namespace {

// The property that marks a locked box.
constexpr char kLockedProperty[] = "nexalia_view_locked";

// The box and, for a scrolled box, the viewport that takes its mouse events.
QList<QObject *> watched_parts(QWidget *box) {
    QList<QObject *> parts{box};
    if (auto *area = qobject_cast<QAbstractScrollArea *>(box))
        parts << area->viewport();
    return parts;
}

} // namespace

ViewLock::ViewLock(QWidget *focus_sink, QList<QWidget *> boxes, QObject *parent) : QObject(parent), sink_(focus_sink) {
    for (QWidget *box : boxes)
        if (box)
            boxes_ << box;
}

void ViewLock::set_locked(bool locked) {
    // Returning early on an unchanged state keeps each install paired with one removal.
    if (locked == locked_)
        return;
    locked_ = locked;
    for (const QPointer<QWidget> &box : boxes_) {
        if (!box)
            continue;
        for (QObject *part : watched_parts(box)) {
            if (locked)
                part->installEventFilter(this);
            else
                part->removeEventFilter(this);
        }
        box->setProperty(kLockedProperty, locked);
        box->setAttribute(Qt::WA_InputMethodEnabled, !locked);
        // Only a box focused at the moment of locking is moved off here; later focus-ins are
        // bounced by the filter.
        if (locked && box->hasFocus() && sink_)
            sink_->setFocus(Qt::OtherFocusReason);
    }
}

bool ViewLock::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (sink_)
            sink_->setFocus(Qt::OtherFocusReason);
        // Consumed after the focus has moved on, so the box never acts on its focus-in.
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
        // Mouse moves are swallowed but leave the focus where it is; every other blocked event
        // also pulls the focus to the sink.
        if (event->type() != QEvent::MouseMove && sink_)
            sink_->setFocus(Qt::OtherFocusReason);
        return true;
    default: return QObject::eventFilter(watched, event);
    }
}

bool is_view_locked(const QWidget *box) { return box && box->property(kLockedProperty).toBool(); }

} // namespace nexalia::ui
