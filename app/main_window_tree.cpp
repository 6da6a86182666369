// Tree view 1 of the main window over the open library: the rebuild, adding
// and renaming nodes through the label editor, cut, copy, paste and delete,
// expanding and collapsing, the gender menus, and the popup menus of both
// tree views. The records are changed by people/tree_edit; this file keeps
// the tree items in step with them.
#include "app/main_window.h"

#include "app/app_state.h"
#include "app/tree_images.h"
#include "library/person_schema.h"
#include "people/tree_store.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>

#include <cmath>
#include <vector>

namespace nexalia::app {

namespace {

using people::NodeKind;

// The wait cursor for the length of a tree action.
struct WaitCursor {
    // The cursor is set on construction and restored by the destructor, so every return path of a
    // tree action, early or not, gives it back.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The label a new item carries while its editor is open; on_tree1_label_edit_end treats a label of
// blanks only as unnamed.
const QString kNewItemLabel = QStringLiteral("   ");  // three half-width blanks until the label is typed

// Add codes are A (sibling or first item) or B (child) followed by 1, 2 or 3; "B2" passes, while
// the rename code "C1" and "A4" do not.
bool is_add_code(const QString &code) {
    return code.size() == 2 && (code[0] == u'A' || code[0] == u'B') && code[1] >= u'1' && code[1] <= u'3';
}

QString code_of(QChar place, NodeKind kind) {
    // Male gives 1, Female 2 and any other kind 3, so (u'B', Female) makes "B2".
    const int digit = kind == NodeKind::Male ? 1 : kind == NodeKind::Female ? 2 : 3;
    return QString(place) + QString::number(digit);
}

QAction *menu_item(QMenu *menu, const QString &text, const QString &prefix = QString()) {
    QAction *a = menu->addAction(text);
    // With a prefix the object name becomes prefix_text, for example "添加子级项目_男性", so the same text
    // under both add submenus gets distinct names.
    a->setObjectName(prefix.isEmpty() ? text : prefix + u'_' + text);
    return a;
}

QMenu *submenu(QMenu *menu, const QString &text) {
    QMenu *sub = menu->addMenu(text);
    sub->setObjectName(text);
    return sub;
}

} // namespace

// ---- menus and connections -------------------------------------------------------------

void MainWindow::build_tree_menus() {
    tree1_item_menu_ = new QMenu(this);
    tree1_item_menu_->setObjectName(QStringLiteral("右键1"));
    const QString child = QStringLiteral("添加子级项目"), sibling = QStringLiteral("添加同级项目");
    QMenu *add_child = submenu(tree1_item_menu_, child);
    connect(menu_item(add_child, QStringLiteral("男性"), child), &QAction::triggered, this, [this] { on_add_child(NodeKind::Male); });
    connect(menu_item(add_child, QStringLiteral("女性"), child), &QAction::triggered, this, [this] { on_add_child(NodeKind::Female); });
    connect(menu_item(add_child, QStringLiteral("分组"), child), &QAction::triggered, this, [this] { on_add_child(NodeKind::Group); });
    // The common groups item, the gender submenu action and the separator before it are kept as
    // members so on_tree1_right_click can show or hide them for the clicked item.
    common_groups_action_ = menu_item(add_child, QStringLiteral("通用组"), child);
    connect(common_groups_action_, &QAction::triggered, this, &MainWindow::on_add_common_groups);
    QMenu *add_sibling = submenu(tree1_item_menu_, sibling);
    connect(menu_item(add_sibling, QStringLiteral("男性"), sibling), &QAction::triggered, this, [this] { on_add_sibling(NodeKind::Male); });
    connect(menu_item(add_sibling, QStringLiteral("女性"), sibling), &QAction::triggered, this, [this] { on_add_sibling(NodeKind::Female); });
    connect(menu_item(add_sibling, QStringLiteral("分组"), sibling), &QAction::triggered, this, [this] { on_add_sibling(NodeKind::Group); });
    gender_separator_ = tree1_item_menu_->addSeparator();
    QMenu *gender = submenu(tree1_item_menu_, QStringLiteral("改性别"));
    gender_menu_action_ = gender->menuAction();
    connect(menu_item(gender, QStringLiteral("设为男性")), &QAction::triggered, this, &MainWindow::on_set_male);
    connect(menu_item(gender, QStringLiteral("设为女性")), &QAction::triggered, this, &MainWindow::on_set_female);
    connect(menu_item(tree1_item_menu_, QStringLiteral("重命名")), &QAction::triggered, this, &MainWindow::on_rename_item);
    tree1_item_menu_->addSeparator();
    connect(menu_item(tree1_item_menu_, QStringLiteral("复制此项及子项")), &QAction::triggered, this, &MainWindow::on_copy_subtree);
    connect(menu_item(tree1_item_menu_, QStringLiteral("剪切此项及子项")), &QAction::triggered, this, &MainWindow::on_cut_subtree);
    tree1_item_menu_->addSeparator();
    connect(menu_item(tree1_item_menu_, QStringLiteral("粘贴到子项")), &QAction::triggered, this, &MainWindow::on_paste_as_child);
    connect(menu_item(tree1_item_menu_, QStringLiteral("粘贴到此项前")), &QAction::triggered, this, &MainWindow::on_paste_before);
    connect(menu_item(tree1_item_menu_, QStringLiteral("粘贴到此项后")), &QAction::triggered, this, &MainWindow::on_paste_after);
    tree1_item_menu_->addSeparator();
    connect(menu_item(tree1_item_menu_, QStringLiteral("删除此项及子项")), &QAction::triggered, this, &MainWindow::on_delete_subtree);

    // The popup for tree view 1 when it has no items: it only offers the first item.
    tree1_empty_menu_ = new QMenu(this);
    tree1_empty_menu_->setObjectName(QStringLiteral("右键2"));
    const QString first = QStringLiteral("添加项目");
    QMenu *add_first = submenu(tree1_empty_menu_, first);
    connect(menu_item(add_first, QStringLiteral("男性"), first), &QAction::triggered, this, [this] { on_add_first(NodeKind::Male); });
    connect(menu_item(add_first, QStringLiteral("女性"), first), &QAction::triggered, this, [this] { on_add_first(NodeKind::Female); });
    connect(menu_item(add_first, QStringLiteral("分组"), first), &QAction::triggered, this, [this] { on_add_first(NodeKind::Group); });

    // Tree view 2's items belong to the mass mailing and the export: they connect them.
    tree2_menu_ = new QMenu(this);
    tree2_menu_->setObjectName(QStringLiteral("右键3"));
    // These nine items are not connected here; on_tree2_right_click shows and hides them by their
    // index in this order, so the order must not change.
    for (const char *text : {"添加分组人员个人主邮箱", "添加分组人员全部个人邮箱", "添加个人主邮箱", "添加全部个人邮箱",
                             "仅选择此人", "选择此人及子项人员", "选择此人及所有分枝人员", "选择其子项人员",
                             "选择其所有分枝人员"})
        menu_item(tree2_menu_, QString::fromUtf8(text));
}

void MainWindow::connect_trees() {
    for (PersonTreeWidget *tree : {tree1(), tree2()})
        tree->setIconSize(QSize(kTreeImageSize, kTreeImageSize));
    PersonTreeWidget *t1 = tree1();
    connect(t1, &PersonTreeWidget::selection_changed, this, &MainWindow::on_tree1_selection_changed);
    connect(t1, &PersonTreeWidget::right_clicked, this, &MainWindow::on_tree1_right_click);
    connect(t1, &PersonTreeWidget::right_released, this, &MainWindow::on_tree1_right_released);
    // The rebuild expands items itself; those events are not the user's and cost no index lookup.
    connect(t1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        // While tree_rebuilding is 1 the expand and collapse signals come from the rebuild and are
        // dropped before any index lookup.
        if (app_state().tree_rebuilding != 1)
            on_tree1_item_expanded(tree1()->index_of(item));
    });
    connect(t1, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (app_state().tree_rebuilding != 1)
            on_tree1_item_collapsed(tree1()->index_of(item));
    });
    // The handler's bool result goes back to the tree widget when label editing ends.
    t1->set_label_edit_end_handler([this](int n, const QString &text) { return on_tree1_label_edit_end(n, text); });
    connect(tree2(), &PersonTreeWidget::right_clicked, this, &MainWindow::on_tree2_right_click);
    connect(tree2(), &QTreeWidget::itemExpanded, this, &MainWindow::on_tree2_item_expanded);
    connect(tree2(), &QTreeWidget::itemCollapsed, this, &MainWindow::on_tree2_item_collapsed);
}

// ---- record pages (filled in by the record display) -----------------------------------

void MainWindow::show_person_record(int n) {
    AppState &s = app_state();
    db::Engine &engine = db::engine();
    // The current record id, item name and path change only when position n is reached and its
    // record shows a person image; otherwise the previous path stays in the status bar.
    if (people::go_to_position(engine, n) && people::is_person_image(engine.read(people::field::kImage).toInt())) {
        s.current_record_id = engine.read(people::field::kNumber).toInt();
        s.current_item_name = engine.read(people::field::kLabel).toString();
        s.current_person_path = people::tree_item_path(engine, n);
    }
    tabs()->show();
    status_part(0)->setText(QStringLiteral(" 当前资料人物路径：") + s.current_person_path);
}

void MainWindow::clear_record_pages() {
    // The record display empties every record page here.
}

void MainWindow::load_reminder_window() {
    // The reminders compute and show their window here.
}

// ---- rebuild ---------------------------------------------------------------------------

void MainWindow::rebuild_tree() {
    AppState &s = app_state();
    PersonTreeWidget *tree = tree1();
    // Repaints are off and tree_rebuilding is 1 for the whole rebuild, so the setExpanded calls
    // below do not reach on_tree1_item_expanded.
    tree->setUpdatesEnabled(false);
    s.tree_rebuilding = 1;
    tree->clear();
    const QList<people::TreeNode> nodes = people::load_tree_nodes(db::engine());
    // The items are put together off the view and handed over in one step.
    std::vector<QTreeWidgetItem *> items;
    items.reserve(nodes.size());
    QList<QTreeWidgetItem *> top_level;
    for (const people::TreeNode &node : nodes) {
        // items is indexed by order in nodes, so every node's parent must come before it in the
        // list; a parent index not yet in items would read past the end.
        auto *item = node.parent >= 0 ? new QTreeWidgetItem(items[node.parent]) : new QTreeWidgetItem;
        item->setText(0, node.label);
        set_item_images(item, node.image, node.selected_image);
        if (node.parent < 0)
            top_level << item;
        items.push_back(item);
    }
    // Children are already attached to their parents, so one call brings the whole tree into the
    // view.
    tree->addTopLevelItems(top_level);
    // Expansion is applied only once the items belong to the view, and items[node.position]
    // assumes each node's position equals its place in the list.
    for (const people::TreeNode &node : nodes)
        if (node.expanded)
            items[node.position]->setExpanded(true);
    s.tree_rebuilding = 0;
    tree->setUpdatesEnabled(true);
}

// ---- selection, expanding, collapsing --------------------------------------------------

void MainWindow::on_tree1_selection_changed(int reason) {
    // Only a mouse selection of an existing item shows its record; selection changes for other
    // reasons show nothing.
    const int n = tree1()->selected_index();
    if (reason == PersonTreeWidget::kMouse && n >= 0)
        show_person_record(n);
}

void MainWindow::on_tree1_item_expanded(int n) {
    if (app_state().tree_rebuilding == 1 || n < 0)
        return;
    // set_item_expanded stores the state and returns the image to show (negative for none); the
    // item takes that image and the next one as its selected image.
    const int shown = people::set_item_expanded(db::engine(), n, true);
    if (shown >= 0)
        set_item_images(tree1()->item_at(n), shown, shown + 1);
}

void MainWindow::on_tree1_item_collapsed(int n) {
    if (app_state().tree_rebuilding == 1 || n < 0)
        return;
    const int shown = people::set_item_expanded(db::engine(), n, false);
    if (shown >= 0)
        set_item_images(tree1()->item_at(n), shown, shown + 1);
    // The selected item is hidden now: the selection goes to n, which is shown.
    const int selected = tree1()->selected_index();
    // When the collapsed item n is an ancestor of the selected item, the selection moves to n and
    // its record is shown.
    if (selected >= 0 && people::is_ancestor_item(db::engine(), n, selected)) {
        tree1()->select_item(tree1()->item_at(n));
        show_person_record(n);
    }
}

// ---- adding and renaming ---------------------------------------------------------------

// A new item with a blank label as the last child of the item at
// parent_index (-1: the top level), its label editor open.
bool MainWindow::begin_add(int parent_index, NodeKind kind, const QString &code) {
    AppState &s = app_state();
    PersonTreeWidget *tree = tree1();
    // Adding needs library_open to be 1.
    if (s.library_open != 1)
        return false;
    QTreeWidgetItem *parent = tree->item_at(parent_index);
    // parent_index -1 means the top level; any other index without an item fails before anything
    // is added.
    if (parent_index >= 0 && !parent)
        return false;
    auto *item = new QTreeWidgetItem(QStringList{kNewItemLabel});
    const int image = people::image_of(kind);
    set_item_images(item, image, image + 1);
    if (parent)
        parent->addChild(item);
    else
        tree->addTopLevelItem(item);
    // Only child adds (codes starting with B) expand the parent, so the new item is visible while
    // its label is typed.
    if (parent && code.startsWith(u'B'))
        parent->setExpanded(true);
    // n is looked up after insertion, so it is the new item's own position in the tree.
    const int n = tree->index_of(item);
    if (n < 0)
        return false;
    tree->select_item(item);
    tree->edit_label(item);
    // The pending code and item tell on_tree1_label_edit_end what to do with the typed label;
    // until then a right click only reselects this item.
    s.pending_tree_action = code;
    s.pending_tree_item = n;
    return true;
}

void MainWindow::on_add_child(NodeKind kind) {
    const int n = tree1()->selected_index();
    if (n >= 0)
        begin_add(n, kind, code_of(u'B', kind));
}

void MainWindow::on_add_sibling(NodeKind kind) {
    QTreeWidgetItem *item = tree1()->item_at(tree1()->selected_index());
    // The sibling is added as the last child of the selected item's parent.
    if (item)
        begin_add(tree1()->index_of(item->parent()), kind, code_of(u'A', kind));
}

void MainWindow::on_add_first(NodeKind kind) {
    // The first item can be added only while the tree is empty.
    if (tree1()->topLevelItemCount() == 0)
        begin_add(-1, kind, code_of(u'A', kind));
}

void MainWindow::on_rename_item() {
    AppState &s = app_state();
    const int n = tree1()->selected_index();
    if (n < 0)
        return;
    tree1()->edit_label(tree1()->item_at(n));
    // "C1" marks a pending rename rather than an add.
    s.pending_tree_action = QStringLiteral("C1");
    s.pending_tree_item = n;
}

bool MainWindow::on_tree1_label_edit_end(int n, const QString &text) {
    AppState &s = app_state();
    const QString code = s.pending_tree_action;
    // The pending action is cleared before any check, so every return below leaves nothing
    // pending.
    s.pending_tree_action.clear();
    s.pending_tree_item = -1;
    PersonTreeWidget *tree = tree1();
    QTreeWidgetItem *item = tree->item_at(n);
    if (!item)
        return false;
    db::Engine &engine = db::engine();
    if (is_add_code(code)) {
        const int parent = tree->index_of(item->parent());
        const bool unnamed = text::remove_blanks(text).isEmpty();
        // A result of 0 means no record was created; the new item is then removed from the tree
        // and false is returned.
        if (people::create_item_record(engine, people::new_item_label(text), n, parent, item_image(item)) == 0) {
            delete item;  // not stored: the item must not pretend it is
            return false;
        }
        if (unnamed)
            item->setText(0, QStringLiteral("未命名"));
        show_person_record(n);
        // An unnamed item is stored and labelled 未命名, but false is returned for it.
        return !unnamed;
    }
    if (code == QStringLiteral("C1")) {
        // rename_item returns whether the new label is accepted and the positions of every item
        // that shows the same record; all of them except n get the new text here.
        const people::RenameResult renamed = people::rename_item(engine, n, text, item->text(0));
        if (!renamed.accepted)
            return false;
        for (int position : renamed.positions)
            if (position != n)
                if (QTreeWidgetItem *copy = tree->item_at(position))
                    copy->setText(0, text);
        show_person_record(n);
    }
    return true;
}

void MainWindow::on_add_common_groups() {
    const int n = tree1()->selected_index();
    if (n < 0)
        return;
    WaitCursor wait;
    // The groups are inserted into the records and the tree is rebuilt to show them.
    people::insert_common_groups(db::engine(), n, app_state().custom_default_groups);
    rebuild_tree();
}

// ---- cut, copy, paste, delete ----------------------------------------------------------

void MainWindow::on_copy_subtree() {
    const int n = tree1()->selected_index();
    if (n < 0)
        return;
    WaitCursor wait;
    // A tree_clipboard_cut of 0 marks the clipboard as holding a copy, set only when the copy
    // succeeded.
    if (people::copy_subtree_to_clipboard(db::engine(), clipboard_, n))
        app_state().tree_clipboard_cut = 0;
}

// After the subtree of a node went: the pages of a removed person cleared,
// the tree rebuilt, the node that took its place (or the one before) shown.
void MainWindow::finish_subtree_removal(const people::DeleteResult &result) {
    AppState &s = app_state();
    // The record pages are cleared when the removed node is a person or when the shown person was
    // inside the removed subtree.
    if (result.was_person || result.shown_person_removed) {
        s.current_person_path = QStringLiteral("无");
        clear_record_pages();
    }
    if (result.shown_person_removed)  // no later save may reach a copy of that person
        s.current_record_id = 0;
    rebuild_tree();
    // show_position is the node that took the removed node's place, or the one before it.
    tree1()->select_item(tree1()->item_at(result.show_position));
    show_person_record(result.show_position);
}

void MainWindow::on_cut_subtree() {
    const int n = tree1()->selected_index();
    if (n < 0)
        return;
    WaitCursor wait;
    const people::DeleteResult result = people::cut_subtree(db::engine(), clipboard_, n, app_state().current_record_id);
    if (!result.deleted)  // the user's own root, or nothing could be moved
        return;
    finish_subtree_removal(result);
    // After the second rebuild the selection is cleared, so no item stays selected after a cut.
    rebuild_tree();
    tree1()->clearSelection();
    // A tree_clipboard_cut of 1 marks the clipboard as holding cut content.
    app_state().tree_clipboard_cut = 1;
}

void MainWindow::paste(people::PastePlace place) {
    const int n = tree1()->selected_index();
    if (n < 0)
        return;
    WaitCursor wait;
    // The tree is rebuilt after every paste; the result of paste_subtree is not checked.
    people::paste_subtree(db::engine(), clipboard_, n, place);
    rebuild_tree();
    // For a paste as child, the item at position n after the rebuild is expanded to show the
    // pasted items.
    if (place == people::PastePlace::AsChild)
        if (QTreeWidgetItem *item = tree1()->item_at(n))
            item->setExpanded(true);
    app_state().tree_clipboard_cut = 0;
}

void MainWindow::on_paste_after() { paste(people::PastePlace::After); }
void MainWindow::on_paste_before() { paste(people::PastePlace::Before); }
void MainWindow::on_paste_as_child() { paste(people::PastePlace::AsChild); }

void MainWindow::on_delete_subtree() {
    const int n = tree1()->selected_index();
    if (n < 0)
        return;
    db::Engine &engine = db::engine();
    // The protected root, the user's own record, is refused with a message and nothing is deleted.
    if (people::is_protected_root(engine, n)) {
        ui::show_message(this, QStringLiteral("“我”是您本人的资料，不能删除。"), QStringLiteral("提示"));
        return;
    }
    WaitCursor wait;
    const people::DeleteResult result = people::delete_subtree(engine, n, app_state().current_record_id);
    if (result.deleted)
        finish_subtree_removal(result);
}

// ---- gender ----------------------------------------------------------------------------

void MainWindow::set_gender(int gender) {
    const int n = tree1()->selected_index();
    if (n < 0)
        return;
    WaitCursor wait;
    // Gender 2 takes the female image; any other value takes the male image.
    const int image = gender == 2 ? people::kFemaleImage : people::kMaleImage;
    const QList<int> positions = people::set_person_gender(db::engine(), n, gender);
    // An empty list means no item changed, and the gender boxes on the record pages are left as
    // they are.
    if (positions.isEmpty())
        return;
    for (int position : positions)
        set_item_images(tree1()->item_at(position), image, image + 1);
    // Both gender boxes are set to the gender's index with their signals blocked, so the change
    // does not come back as an edit.
    for (QComboBox *box : {general.性别组合框1, personal.性别组合框2}) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(gender);
    }
}

void MainWindow::on_set_male() { set_gender(1); }
void MainWindow::on_set_female() { set_gender(2); }

// ---- popup menus -----------------------------------------------------------------------

// Menus open 22 pixels below the top of the 30-pixel row band the mouse is in.
QPoint MainWindow::tree_menu_position(QWidget *tree, const QPoint &global_pos, int dx) const {
    const int top = tree->mapToGlobal(QPoint(0, 0)).y();
    // With the tree's top at 100 and the mouse at 165, (165 - 100) / 30 floors to band 2 and the
    // menu opens at y 100 + 60 + 22 = 182; dx only shifts x.
    const int band = int(std::floor((global_pos.y() - top) / 30.0));
    return QPoint(global_pos.x() + dx, top + band * 30 + 22);
}

void MainWindow::on_tree1_right_click(const QPoint &global_pos) {
    AppState &s = app_state();
    PersonTreeWidget *tree = tree1();
    // While a label edit is pending, a right click only reselects the pending item and opens no
    // menu.
    if (!s.pending_tree_action.isEmpty()) {
        tree->select_item(tree->item_at(s.pending_tree_item));
        return;
    }
    const int n = tree->selected_index();
    if (n < 0)
        return;
    // Any image below kClosedGroupImage counts as a person; the common groups and gender items are
    // shown only for persons.
    const bool person = item_image(tree->item_at(n)) < people::kClosedGroupImage;
    show_person_record(n);
    common_groups_action_->setVisible(person);
    gender_menu_action_->setVisible(person);
    gender_separator_->setVisible(person);
    tree1_item_menu_->popup(tree_menu_position(tree, global_pos, 0));
}

void MainWindow::on_tree1_right_released(const QPoint &global_pos) {
    // The release matters only on an empty tree: with a library open it offers the first item,
    // otherwise the start choice window is loaded.
    if (tree1()->topLevelItemCount() != 0)
        return;
    if (app_state().library_open == 1)
        tree1_empty_menu_->popup(global_pos);
    else
        load_start_choice_window();
}

void MainWindow::on_tree2_right_click(const QPoint &global_pos) {
    PersonTreeWidget *tree = tree2();
    const QList<QTreeWidgetItem *> selected = tree->selectedItems();
    if (selected.isEmpty())
        return;
    const bool person = item_image(selected.first()) < people::kClosedGroupImage;
    const int page = tabs()->currentIndex();
    const QList<QAction *> items = tree2_menu_->actions();  // the nine items in menu order
    auto show = [&](int first, int last, bool visible) {
        for (int i = first; i <= last; ++i)
            items[i]->setVisible(visible);
    };
    // On the tools page the group mailing items (0–1) show for groups and the personal ones (2–3)
    // for persons; on the export page items 4–6 show for persons and 7–8 for groups; on any other
    // page the visibility left from the last popup stays.
    if (page == kToolsPage) {
        show(4, 8, false);
        show(0, 1, !person);
        show(2, 3, person);
    } else if (page == kExportPage) {
        show(0, 3, false);
        show(4, 6, person);
        show(7, 8, !person);
    }
    tree2_menu_->popup(tree_menu_position(tree, global_pos, 5));
}

void MainWindow::on_tree2_item_expanded(QTreeWidgetItem *item) {
    // Only group images are swapped between closed and open; person items keep their images.
    if (item_image(item) == people::kClosedGroupImage)
        set_item_images(item, people::kOpenGroupImage, people::kOpenGroupImage + 1);
}

void MainWindow::on_tree2_item_collapsed(QTreeWidgetItem *item) {
    if (item_image(item) == people::kOpenGroupImage)
        set_item_images(item, people::kClosedGroupImage, people::kClosedGroupImage + 1);
}

} // namespace nexalia::app
