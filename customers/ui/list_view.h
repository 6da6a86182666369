// The customer page's report lists: a tree view over a list model whose first
// column marks the selected row, laid out as the form designs it.
#pragma once

#include <initializer_list>

class QTreeView;

namespace nexalia::ui {
class MarkedListModel;
}

namespace nexalia::customers {

// The view shows the model: flat rows, one selected at a time, the columns
// at the given widths (the mark column's first).
void show_list_model(QTreeView *view, ui::MarkedListModel *model, std::initializer_list<int> widths);

} // namespace nexalia::customers
