// Tree view 2: a copy of tree view 1 from which the mass mailing (tools page)
// and the export page pick persons and groups through the popup menu 右键3.
// The main window connects the chosen command to the panel or page it serves.
#pragma once

#include <QObject>

class QMenu;
class QPoint;
class QTreeWidgetItem;
class QWidget;

namespace nexalia::people {

class PersonTreeWidget;

class SelectionTree : public QObject {
    Q_OBJECT

public:
    // The items of 右键3 in menu order.
    enum Command {
        kAddGroupPrimaryMails,
        kAddGroupAllMails,
        kAddPersonPrimaryMail,
        kAddPersonAllMails,
        kSelectPersonOnly,
        kSelectPersonAndChildren,
        kSelectPersonAndBranches,
        kSelectChildren,
        kSelectBranches,
        kCommandCount
    };
    // Which part of the program the tree serves; it decides the visible items.
    enum class Use { Mailing, Export };

    SelectionTree(PersonTreeWidget *tree, QWidget *menu_parent);

    PersonTreeWidget *tree() const { return tree_; }
    QMenu *menu() const { return menu_; }
    void set_use(Use use) { use_ = use; }

    // Shows a copy of source's items, every group expanded.
    void fill_from(const PersonTreeWidget *source);

    void on_tree2_right_click(const QPoint &global_pos);
    void on_tree2_item_expanded(QTreeWidgetItem *item);
    void on_tree2_item_collapsed(QTreeWidgetItem *item);

signals:
    // An item of 右键3 was chosen on the item at position (pre-order index).
    void command_chosen(int command, int position);

private:
    PersonTreeWidget *tree_;
    QMenu *menu_ = nullptr;
    Use use_ = Use::Mailing;
};

} // namespace nexalia::people
