/*
 * These helpers work on flat, single-selection QTreeWidget lists whose column 0 carries a "√"
 * mark. ListClicks filters the mouse events of a list's viewport. It adjusts focus and selection
 * itself, then runs its callbacks, so a callback that reads selected_row sees the row under the
 * mouse.
 */
#include "mailing/ui/report_list.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>

namespace nexalia::mailing {

int selected_row(const QTreeWidget *list) {
    const QList<QTreeWidgetItem *> items = list->selectedItems();
    // set_columns allows one selected item at most, so first() is that item; only top-level rows
    // are counted.
    return items.isEmpty() ? -1 : list->indexOfTopLevelItem(items.first());
}

// Every other row's mark is cleared, so at most one row is marked. With no selection, r is -1 and
// all marks are removed.
int mark_selected_row(QTreeWidget *list) {
    const int r = selected_row(list);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setText(0, i == r ? QStringLiteral("√") : QString());
    return r;
}

int first_marked_row(const QTreeWidget *list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == QStringLiteral("√"))
            return i;
    return -1;
}

void set_columns(QTreeWidget *list, const QStringList &titles, const QList<int> &widths) {
    list->setColumnCount(titles.size());
    // A minimum section size of 0 lets any width in widths take effect, down to 0. Columns beyond
    // widths.size() keep their default width.
    list->header()->setMinimumSectionSize(0);
    list->setHeaderLabels(titles);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths[i]);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(true);
}

// The filter is a child of the list, so it is deleted with it. Mouse events reach the viewport
// rather than the list, which is why the filter goes there. NoContextMenu keeps right presses from
// also raising a context menu.
ListClicks::ListClicks(QTreeWidget *list, std::function<void()> left, std::function<void(const QPoint &)> right)
    : QObject(list), list_(list), viewport_(list->viewport()), left_(std::move(left)), right_(std::move(right)) {
    list->viewport()->installEventFilter(this);
    list->setContextMenuPolicy(Qt::NoContextMenu);
}

bool ListClicks::eventFilter(QObject *watched, QEvent *event) {
    if (watched != viewport_) // the list itself may be half destroyed by now
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The event position is in viewport coordinates, which is what itemAt expects.
        QTreeWidgetItem *item = list_->itemAt(mouse->position().toPoint());
        // Focus and selection are set before right_ runs, so the callback acts on the row under
        // the mouse or on none. Returning true keeps the view from handling the same press.
        if (mouse->button() == Qt::RightButton) {
            list_->setFocus(Qt::MouseFocusReason);
            if (item) {
                list_->setCurrentItem(item);
            } else {
                list_->clearSelection();
                list_->setCurrentItem(nullptr);
            }
            right_(mouse->globalPosition().toPoint());
            return true;
        }
        // A left press on an item is passed on, so the view selects that item itself. A press on
        // empty space clears the selection.
        if (mouse->button() == Qt::LeftButton && !item) {
            list_->setFocus(Qt::MouseFocusReason);
            list_->clearSelection();
            list_->setCurrentItem(nullptr);
        }
    } else if (event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // left_ runs on release, after the view has updated the selection from the press.
        left_();
    }
    return false;
}

} // namespace nexalia::mailing
