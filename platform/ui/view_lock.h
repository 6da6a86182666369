// View mode's lock of a page's record boxes: a locked box still shows its
// text but takes no mouse, key, drop or focus; any attempt hands the focus to
// the focus sink (焦点框). Each page locks its own boxes.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace nexalia::ui {

class ViewLock : public QObject {
public:
    ViewLock(QWidget *focus_sink, QList<QWidget *> boxes, QObject *parent = nullptr);

    void set_locked(bool locked);
    bool locked() const { return locked_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> sink_;
    QList<QPointer<QWidget>> boxes_;
    bool locked_ = false;
};

// Whether a box is held by a view lock now (for tests and hints).
bool is_view_locked(const QWidget *box);

} // namespace nexalia::ui
