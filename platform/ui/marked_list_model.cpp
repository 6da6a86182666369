/*
 * Serves a flat table. Column 0 holds "√" on the row whose 1-based number equals selected_row(),
 * the other columns come from text(), and the headers come from the captions given at
 * construction. refresh() resets the whole model, while redraw_marks() only signals column 0 as
 * changed.
 */
#include "platform/ui/marked_list_model.h"

namespace nexalia::ui {

MarkedListModel::MarkedListModel(QStringList headers, QObject *parent)
    : QAbstractTableModel(parent), headers_(std::move(headers)) {}

int MarkedListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows(); }

int MarkedListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant MarkedListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    if (index.column() == 0)
        return index.row() + 1 == selected_row() ? QStringLiteral("√") : QString();
    return text(index.row(), index.column());
}

QVariant MarkedListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headers_.size())
        return {};
    return headers_[section];
}

void MarkedListModel::refresh() {
    beginResetModel();
    endResetModel();
}

void MarkedListModel::redraw_marks() {
    if (const int rows = rowCount(); rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, 0), {Qt::DisplayRole});
}

} // namespace nexalia::ui
