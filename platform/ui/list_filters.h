// The "clicked" event of a report list as the program means it: a left click
// anywhere in the list, reported after the click has made the row under it
// current or, on empty space, left no current row. Moving the current row
// with the keyboard reports nothing. And a filter that reports a control
// getting the focus.
#pragma once

#include <QObject>

#include <functional>

class QAbstractItemView;
class QWidget;

namespace nexalia::ui {

class ListClickFilter : public QObject {
public:
    // on_click receives the clicked row, -1 for empty space.
    ListClickFilter(QAbstractItemView *list, std::function<void(int row)> on_click);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *list_;
    std::function<void(int)> on_click_;
};

class FocusInFilter : public QObject {
public:
    FocusInFilter(QWidget *target, std::function<void()> on_focus);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> on_focus_;
};

} // namespace nexalia::ui
