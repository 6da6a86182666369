/*
 * Wraps a QTreeWidget so that each selection change is reported together with its cause, and label
 * edits pass through a handler. Each input handler sets reason_ before calling the base class and
 * resets it to kOther afterwards. The itemSelectionChanged lambda therefore emits
 * selection_changed with the reason of the event that caused it, and any other change reports
 * kOther. A label edit opens with edit_label. commitData captures the typed text, and closeEditor
 * hands the index and text to the handler, which decides whether setText runs.
 */
#include "people/ui/person_tree_widget.h"

#include "platform/ui/byte_length_validator.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>

namespace nexalia::people {

PersonTreeWidget::PersonTreeWidget(QWidget *parent) : QTreeWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers); // labels are edited only from the menus
    setSelectionMode(QAbstractItemView::SingleSelection);
    // signalled_ lets mousePressEvent tell whether the base press changed the selection; it is set
    // on every change, not only during a press.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        signalled_ = true;
        emit selection_changed(reason_);
    });
}

// Walks every item in pre-order, collapsed or not, counting until it meets the item, so the cost
// grows with its position; e.g. a top item A with children B and C, then a top item D, gives D the
// index 3.
int PersonTreeWidget::index_of(const QTreeWidgetItem *item) const {
    if (!item)
        return -1;
    int i = 0;
    // The const_cast is needed because QTreeWidgetItemIterator takes a non-const tree.
    for (QTreeWidgetItemIterator it(const_cast<PersonTreeWidget *>(this)); *it; ++it, ++i)
        if (*it == item)
            return i;
    return -1;
}

// The same pre-order walk as index_of, stopping at the index-th item; an index past the last item
// gives nullptr.
QTreeWidgetItem *PersonTreeWidget::item_at(int index) const {
    if (index < 0)
        return nullptr;
    int i = 0;
    for (QTreeWidgetItemIterator it(const_cast<PersonTreeWidget *>(this)); *it; ++it, ++i)
        if (i == index)
            return *it;
    return nullptr;
}

int PersonTreeWidget::selected_index() const {
    const QList<QTreeWidgetItem *> items = selectedItems();
    // Only the first selected item counts; with SingleSelection there is at most one.
    return items.isEmpty() ? -1 : index_of(items.first());
}

void PersonTreeWidget::select_item(QTreeWidgetItem *item) {
    // Saving and restoring reason_, rather than resetting it to kOther, leaves the reason of an
    // input handler that is still running in place for the rest of its event.
    const int saved = reason_;
    reason_ = kOther;
    if (item)
        setCurrentItem(item);
    else
        clearSelection();
    reason_ = saved;
}

bool PersonTreeWidget::edit_label(QTreeWidgetItem *item) {
    if (!item)
        return false;
    // editItem opens an editor only on items with ItemIsEditable; closeEditor takes the flag off
    // again so the item does not stay editable.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    scrollToItem(item);
    // A persistent index stays valid if rows move while the editor is open; closeEditor,
    // finish_label_edit and label_editing read it.
    editing_ = indexFromItem(item);
    committed_ = false;
    editItem(item, 0);
    // The editor widget exists only after editItem, so the validator is attached here, parented to
    // the line edit; a limit of 0 or less adds none.
    if (auto *line = qobject_cast<QLineEdit *>(indexWidget(editing_)); line && label_byte_limit_ > 0)
        line->setValidator(new ui::ByteLengthValidator(label_byte_limit_, line));
    return true;
}

void PersonTreeWidget::finish_label_edit() {
    QWidget *editor = editing_.isValid() ? indexWidget(editing_) : nullptr;
    if (!editor)
        return;
    // commitData records the typed text first, so closeEditor treats the edit as accepted, as
    // Enter would.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
}

void PersonTreeWidget::set_label_byte_limit(int bytes) { label_byte_limit_ = bytes; }

void PersonTreeWidget::mousePressEvent(QMouseEvent *event) {
    // Only a left press marks a coming selection change as a mouse choice; a change made during
    // any other press reports kOther.
    reason_ = event->button() == Qt::LeftButton ? kMouse : kOther;
    // Cleared here so the check below sees only changes made by this press.
    signalled_ = false;
    QTreeWidget::mousePressEvent(event);
    // A click on the item that is already selected (say, by the keyboard)
    // counts as the user choosing it.
    if (event->button() == Qt::LeftButton && !signalled_ && itemAt(event->position().toPoint())
        && itemAt(event->position().toPoint())->isSelected())
        emit selection_changed(kMouse);
    // Reset before right_clicked goes out, so selection changes made by its slots are not reported
    // as mouse choices.
    reason_ = kOther;
    if (event->button() == Qt::RightButton && itemAt(event->position().toPoint()))
        emit right_clicked(event->globalPosition().toPoint());
}

// Dragging with the left button held moves the selection from item to item:
// the user's mouse chose it as much as a click does.
void PersonTreeWidget::mouseMoveEvent(QMouseEvent *event) {
    // buttons() gives the buttons held during the move; button() is NoButton for move events.
    reason_ = event->buttons() & Qt::LeftButton ? kMouse : kOther;
    QTreeWidget::mouseMoveEvent(event);
    reason_ = kOther;
}

void PersonTreeWidget::mouseReleaseEvent(QMouseEvent *event) {
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit right_released(event->globalPosition().toPoint());
}

void PersonTreeWidget::keyPressEvent(QKeyEvent *event) {
    // Arrow keys and the like change the selection inside the base handler, which therefore
    // reports kKeyboard.
    reason_ = kKeyboard;
    QTreeWidget::keyPressEvent(event);
    reason_ = kOther;
}

// The typed text is kept here; the label changes only if the handler accepts it.
void PersonTreeWidget::commitData(QWidget *editor) {
    // Only line edits are captured; with any other editor committed_ stays false and closeEditor
    // falls back to the present label.
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        committed_text_ = line->text();
        committed_ = true;
    }
}

void PersonTreeWidget::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    Q_UNUSED(hint);
    // editing_ is read and cleared before the base closeEditor, so label_editing() is already
    // false for anything it sets off; with no recorded label edit only the base class closes the
    // editor.
    QTreeWidgetItem *item = editing_.isValid() ? itemFromIndex(editing_) : nullptr;
    editing_ = QPersistentModelIndex();
    // Because commitData is overridden, the delegate never writes the item, and NoHint keeps the
    // base class from opening an editor elsewhere.
    QTreeWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (!item)
        return;
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    // With no committed text (Escape, or a non-line editor) the handler receives the unchanged
    // label.
    const QString text = committed_ ? committed_text_ : item->text(0);
    committed_ = false;
    const int index = index_of(item);
    // With no handler set, every edit is kept.
    if (!label_edit_end_ || label_edit_end_(index, text))
        item->setText(0, text);
}

} // namespace nexalia::people
