// A table model over a list of records whose first column marks the selected
// row with "√", as the program's list views show it. Subclasses give the
// rows' texts; the view only shows what the model holds.
#pragma once

#include "platform/selected_list.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

namespace nexalia::ui {

class MarkedListModel : public QAbstractTableModel {
public:
    // headers: one caption per column, the mark column's first.
    explicit MarkedListModel(QStringList headers, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The list behind the model changed: the view shows it anew.
    void refresh();
    // The selection moved among the same rows: only the marks are drawn
    // again, so the view keeps the row the user clicked current.
    void redraw_marks();

protected:
    virtual int rows() const = 0;
    virtual int selected_row() const = 0; // 1-based, 0 for none
    // The text of a data column (1 = the first after the mark).
    virtual QString text(int row, int column) const = 0;

private:
    QStringList headers_;
};

// The model of a SelectedList: each column after the mark is one text of the
// record. The list is not owned; refresh() after it changed.
template <class T> class SelectedListModel : public MarkedListModel {
public:
    using Column = std::function<QString(const T &)>;
    SelectedListModel(const SelectedList<T> *list, QStringList headers, QList<Column> columns,
                      QObject *parent = nullptr)
        : MarkedListModel(std::move(headers), parent), list_(list), columns_(std::move(columns)) {}

    // Shows another list (the page switched between lists).
    void show_list(const SelectedList<T> *list) {
        list_ = list;
        refresh();
    }
    const SelectedList<T> *list() const { return list_; }

protected:
    int rows() const override { return list_ ? int(list_->items.size()) : 0; }
    int selected_row() const override { return list_ ? list_->selected : 0; }
    QString text(int row, int column) const override {
        return column - 1 < columns_.size() ? columns_[column - 1](list_->items[row]) : QString();
    }

private:
    const SelectedList<T> *list_;
    QList<Column> columns_;
};

} // namespace nexalia::ui
