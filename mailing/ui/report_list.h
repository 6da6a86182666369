// The report lists of the mailing windows: an untitled mark column that
// holds "√" on the selected row, a left click anywhere in the list (after it
// made the clicked row current, or none) and a right press that first
// selects the row under the mouse, or none.
#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QTreeWidget;

namespace nexalia::mailing {

// Index of the selected row, -1 when none.
int selected_row(const QTreeWidget *list);
// "√" in column 0 of the selected row, nothing in the others; returns that row.
int mark_selected_row(QTreeWidget *list);
// The first row marked "√", -1 when none.
int first_marked_row(const QTreeWidget *list);
// Sets the header texts and widths of the columns.
void set_columns(QTreeWidget *list, const QStringList &titles, const QList<int> &widths);

class ListClicks : public QObject {
    Q_OBJECT

public:
    // left runs after a left click, right after a right press (with its global position).
    ListClicks(QTreeWidget *list, std::function<void()> left, std::function<void(const QPoint &)> right);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidget *list_;
    QObject *viewport_;
    std::function<void()> left_;
    std::function<void(const QPoint &)> right_;
};

} // namespace nexalia::mailing
