/*
 * Sets a report tree view over a marked list model: flat rows, one selectable at a time, headings
 * that ignore clicks, and the given widths applied to columns 0, 1, 2 in turn.
 */
#include "customers/ui/list_view.h"

#include "platform/ui/marked_list_model.h"

#include <QHeaderView>
#include <QTreeView>

namespace nexalia::customers {

void show_list_model(QTreeView *view, ui::MarkedListModel *model, std::initializer_list<int> widths) {
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->header()->setSectionsClickable(false); // the headings sort nothing
    int column = 0;
    for (int width : widths)
        view->setColumnWidth(column++, width);
}

} // namespace nexalia::customers
