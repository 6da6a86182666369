// The tree view of persons and groups. It tells why its selection changed
// (keyboard, mouse or the program), reports right clicks and right-button
// releases, and hands the end of a label edit to a handler that decides
// whether the new label is kept.
#pragma once

#include <QTreeWidget>

#include <functional>

namespace nexalia::people {

class PersonTreeWidget : public QTreeWidget {
    Q_OBJECT

public:
    // Why the selection changed: 0 keyboard, 1 mouse click, 2 anything else.
    enum Reason { kKeyboard = 0, kMouse = 1, kOther = 2 };

    explicit PersonTreeWidget(QWidget *parent = nullptr);

    int selection_reason() const { return reason_; }

    // Pre-order index of an item over all items, collapsed or not; -1 for none.
    int index_of(const QTreeWidgetItem *item) const;
    QTreeWidgetItem *item_at(int index) const;
    int selected_index() const;
    // Selects an item as the program does (reason 2); nullptr clears the selection.
    void select_item(QTreeWidgetItem *item);

    // Opens the label editor on an item. When the edit ends, `handler`
    // receives the item's index and the text the edit ended with (the
    // unchanged label when it was cancelled); true keeps that text as the
    // label, false keeps the present one.
    using LabelEditEnd = std::function<bool(int index, const QString &text)>;
    void set_label_edit_end_handler(LabelEditEnd handler) { label_edit_end_ = std::move(handler); }
    bool edit_label(QTreeWidgetItem *item);
    bool label_editing() const { return editing_.isValid(); }
    // Ends an open label edit with the text typed so far, as Enter would.
    void finish_label_edit();
    // The longest label, in GB18030 bytes, the label editor takes (0: no limit).
    void set_label_byte_limit(int bytes);

signals:
    void selection_changed(int reason);
    void right_clicked(const QPoint &global_pos);  // right button down on an item
    void right_released(const QPoint &global_pos); // right button up anywhere over the tree

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    int reason_ = kOther;
    bool signalled_ = false;        // the selection changed during the current mouse press
    QPersistentModelIndex editing_; // the item whose label is being edited
    QString committed_text_;
    bool committed_ = false;
    LabelEditEnd label_edit_end_;
    int label_byte_limit_ = 0;
};

} // namespace nexalia::people
