/*
 * Drives a second tree used to choose persons. fill_from copies the main tree into it. A right
 * click opens a menu whose visible entries depend on use_ and on whether the selected item is a
 * person or a group. The chosen entry goes out as command_chosen, carrying the command number and
 * the selected item's pre-order index. Expanding and collapsing a group swaps its closed and open
 * images.
 */
#include "people/ui/selection_tree.h"

#include "people/tree_store.h"
#include "people/ui/library_tree.h"
#include "people/ui/person_tree_widget.h"
#include "people/ui/tree_images.h"

#include <QMenu>

namespace nexalia::people {

namespace {
// Indexed by command number, so the order must match SelectionTree's command constants; that
// number is what command_chosen carries.
const char *const kCommandTexts[SelectionTree::kCommandCount] = {
    "添加分组人员个人主邮箱", "添加分组人员全部个人邮箱", "添加个人主邮箱", "添加全部个人邮箱",  "仅选择此人",
    "选择此人及子项人员",     "选择此人及所有分枝人员",   "选择其子项人员", "选择其所有分枝人员"};
} // namespace

SelectionTree::SelectionTree(PersonTreeWidget *tree, QWidget *menu_parent) : QObject(menu_parent), tree_(tree) {
    menu_ = new QMenu(menu_parent);
    menu_->setObjectName(QStringLiteral("右键3"));
    for (int command = 0; command < kCommandCount; ++command) {
        QAction *a = menu_->addAction(QString::fromUtf8(kCommandTexts[command]));
        a->setObjectName(a->text());
        connect(a, &QAction::triggered, this, [this, command] {
            // The selection is read when the entry is triggered; with nothing selected, nothing is
            // emitted.
            const QList<QTreeWidgetItem *> selected = tree_->selectedItems();
            if (!selected.isEmpty())
                emit command_chosen(command, tree_->index_of(selected.first()));
        });
    }
    tree->setIconSize(QSize(kTreeImageSize, kTreeImageSize));
    connect(tree, &PersonTreeWidget::right_clicked, this, &SelectionTree::on_tree2_right_click);
    connect(tree, &QTreeWidget::itemExpanded, this, &SelectionTree::on_tree2_item_expanded);
    connect(tree, &QTreeWidget::itemCollapsed, this, &SelectionTree::on_tree2_item_collapsed);
}

void SelectionTree::fill_from(const PersonTreeWidget *source) {
    tree_->clear();
    for (int i = 0; i < source->topLevelItemCount(); ++i)
        tree_->addTopLevelItem(source->topLevelItem(i)->clone());
    tree_->expandAll();
}

void SelectionTree::on_tree2_right_click(const QPoint &global_pos) {
    const QList<QTreeWidgetItem *> selected = tree_->selectedItems();
    if (selected.isEmpty())
        return;
    // Images below kClosedGroupImage mark persons; the group images start there.
    const bool person = item_image(selected.first()) < kClosedGroupImage;
    const QList<QAction *> items = menu_->actions();
    auto show = [&](int first, int last, bool visible) {
        for (int i = first; i <= last; ++i)
            items[i]->setVisible(visible);
    };
    // The ranges are inclusive and rely on the command order: mailing use shows the group or
    // person mail entries, any other use shows the select entries.
    if (use_ == Use::Mailing) {
        show(kSelectPersonOnly, kSelectBranches, false);
        show(kAddGroupPrimaryMails, kAddGroupAllMails, !person);
        show(kAddPersonPrimaryMail, kAddPersonAllMails, person);
    } else {
        show(kAddGroupPrimaryMails, kAddPersonAllMails, false);
        show(kSelectPersonOnly, kSelectPersonAndBranches, person);
        show(kSelectChildren, kSelectBranches, !person);
    }
    menu_->popup(tree_menu_position(tree_, global_pos, 5));
}

void SelectionTree::on_tree2_item_expanded(QTreeWidgetItem *item) {
    // Only an item showing the closed group image is switched, so person items are left alone.
    if (item_image(item) == kClosedGroupImage)
        set_item_images(item, kOpenGroupImage, kOpenGroupImage + 1);
}

void SelectionTree::on_tree2_item_collapsed(QTreeWidgetItem *item) {
    if (item_image(item) == kOpenGroupImage)
        set_item_images(item, kClosedGroupImage, kClosedGroupImage + 1);
}

} // namespace nexalia::people
