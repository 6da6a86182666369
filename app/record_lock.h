// The view-mode lock of the record edit boxes: a locked box still shows its
// text but takes no mouse, key, drop or focus; any attempt hands the focus to
// the focus sink.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace nexalia::app {

class RecordLock : public QObject {
public:
    explicit RecordLock(QWidget *focus_sink, QObject *parent = nullptr);

    void lock(const QList<QWidget *> &boxes);
    void unlock();
    bool is_locked(const QWidget *box) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> sink_;
    QList<QPointer<QWidget>> boxes_;
    QList<QPointer<QObject>> watched_; // the boxes and their viewports
};

} // namespace nexalia::app
