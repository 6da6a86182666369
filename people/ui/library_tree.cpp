/*
 * Keeps the person tree widget in step with the library's stored tree: it rebuilds the items from
 * the stored nodes and turns the user's adds, renames, expanding, gender changes, cut, copy, paste
 * and deletes into library writes. An item's position in the tree is its index in the library, so
 * the operations work on positions, and after a structural change the tree is rebuilt from the
 * library. Adding and renaming are two-step: a menu opens a label editor and records
 * pending_action_ and pending_item_, and on_tree1_label_edit_end performs the write. The flag
 * rebuilding_ silences the expand and collapse handlers while the rebuild sets items open. A
 * failed write goes through edit_failed, which reports the cause and rebuilds from the file.
 */
#include "people/ui/library_tree.h"

#include "library/person_schema.h"
#include "people/library_files.h"
#include "people/tree_store.h"
#include "people/ui/person_tree_widget.h"
#include "people/ui/record_session.h"
#include "people/ui/tree_images.h"
#include "platform/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "state/app_state.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nexalia::people {

namespace {

const QString kNewItemLabel = QStringLiteral("   "); // three half-width blanks until the label is typed

// Only the codes A1 to A3 and B1 to B3 mark a pending add. The rename code C1 and an empty code do
// not.
bool is_add_code(const QString &code) {
    return code.size() == 2 && (code[0] == u'A' || code[0] == u'B') && code[1] >= u'1' && code[1] <= u'3';
}

QString code_of(QChar place, NodeKind kind) {
    // For example, code_of('B', Female) gives "B2". The letter tells begin_add whether to expand
    // the parent: B for a child, A for a sibling or the first item.
    const int digit = kind == NodeKind::Male ? 1 : kind == NodeKind::Female ? 2 : 3;
    return QString(place) + QString::number(digit);
}

QAction *menu_item(QMenu *menu, const QString &text, const QString &prefix = QString()) {
    QAction *a = menu->addAction(text);
    // Entries under a submenu are named prefix_text, so the 男性 entries of 添加子级项目 and 添加同级项目 get
    // different object names.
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

LibraryTree::LibraryTree(PersonTreeWidget *tree, RecordSession &session, db::Engine &engine, QWidget *menu_parent)
    : QObject(menu_parent), tree_(tree), session_(session), engine_(engine), dialog_parent_(menu_parent) {
    build_menus(menu_parent);
    tree->setIconSize(QSize(kTreeImageSize, kTreeImageSize));
    connect(tree, &PersonTreeWidget::selection_changed, this, &LibraryTree::on_tree1_selection_changed);
    connect(tree, &PersonTreeWidget::right_clicked, this, &LibraryTree::on_tree1_right_click);
    connect(tree, &PersonTreeWidget::right_released, this, &LibraryTree::on_tree1_right_released);
    // The rebuild expands items itself; those events are not the user's and cost no index lookup.
    connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (!rebuilding_)
            on_tree1_item_expanded(tree_->index_of(item));
    });
    connect(tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (!rebuilding_)
            on_tree1_item_collapsed(tree_->index_of(item));
    });
    tree->set_label_edit_end_handler([this](int n, const QString &text) { return on_tree1_label_edit_end(n, text); });
    if (const db::FieldDef *label = library::person_field(field::kLabel))
        tree->set_label_byte_limit(label->length); // a longer name could not be stored whole
}

void LibraryTree::build_menus(QWidget *menu_parent) {
    item_menu_ = new QMenu(menu_parent);
    item_menu_->setObjectName(QStringLiteral("右键1"));
    const QString child = QStringLiteral("添加子级项目"), sibling = QStringLiteral("添加同级项目");
    QMenu *add_child = submenu(item_menu_, child);
    connect(menu_item(add_child, QStringLiteral("男性"), child), &QAction::triggered, this,
            [this] { on_add_child(NodeKind::Male); });
    connect(menu_item(add_child, QStringLiteral("女性"), child), &QAction::triggered, this,
            [this] { on_add_child(NodeKind::Female); });
    connect(menu_item(add_child, QStringLiteral("分组"), child), &QAction::triggered, this,
            [this] { on_add_child(NodeKind::Group); });
    // 通用组, the gender submenu and its separator are kept as members, so the right-click handler
    // can show them for persons only.
    common_groups_action_ = menu_item(add_child, QStringLiteral("通用组"), child);
    connect(common_groups_action_, &QAction::triggered, this, &LibraryTree::on_add_common_groups);
    QMenu *add_sibling = submenu(item_menu_, sibling);
    connect(menu_item(add_sibling, QStringLiteral("男性"), sibling), &QAction::triggered, this,
            [this] { on_add_sibling(NodeKind::Male); });
    connect(menu_item(add_sibling, QStringLiteral("女性"), sibling), &QAction::triggered, this,
            [this] { on_add_sibling(NodeKind::Female); });
    connect(menu_item(add_sibling, QStringLiteral("分组"), sibling), &QAction::triggered, this,
            [this] { on_add_sibling(NodeKind::Group); });
    gender_separator_ = item_menu_->addSeparator();
    QMenu *gender = submenu(item_menu_, QStringLiteral("改性别"));
    gender_menu_action_ = gender->menuAction();
    connect(menu_item(gender, QStringLiteral("设为男性")), &QAction::triggered, this, &LibraryTree::on_set_male);
    connect(menu_item(gender, QStringLiteral("设为女性")), &QAction::triggered, this, &LibraryTree::on_set_female);
    connect(menu_item(item_menu_, QStringLiteral("重命名")), &QAction::triggered, this, &LibraryTree::on_rename_item);
    item_menu_->addSeparator();
    connect(menu_item(item_menu_, QStringLiteral("复制此项及子项")), &QAction::triggered, this,
            &LibraryTree::on_copy_subtree);
    connect(menu_item(item_menu_, QStringLiteral("剪切此项及子项")), &QAction::triggered, this,
            &LibraryTree::on_cut_subtree);
    item_menu_->addSeparator();
    connect(menu_item(item_menu_, QStringLiteral("粘贴到子项")), &QAction::triggered, this,
            &LibraryTree::on_paste_as_child);
    connect(menu_item(item_menu_, QStringLiteral("粘贴到此项前")), &QAction::triggered, this,
            &LibraryTree::on_paste_before);
    connect(menu_item(item_menu_, QStringLiteral("粘贴到此项后")), &QAction::triggered, this,
            &LibraryTree::on_paste_after);
    item_menu_->addSeparator();
    connect(menu_item(item_menu_, QStringLiteral("删除此项及子项")), &QAction::triggered, this,
            &LibraryTree::on_delete_subtree);

    empty_menu_ = new QMenu(menu_parent);
    empty_menu_->setObjectName(QStringLiteral("右键2"));
    const QString first = QStringLiteral("添加项目");
    QMenu *add_first = submenu(empty_menu_, first);
    connect(menu_item(add_first, QStringLiteral("男性"), first), &QAction::triggered, this,
            [this] { on_add_first(NodeKind::Male); });
    connect(menu_item(add_first, QStringLiteral("女性"), first), &QAction::triggered, this,
            [this] { on_add_first(NodeKind::Female); });
    connect(menu_item(add_first, QStringLiteral("分组"), first), &QAction::triggered, this,
            [this] { on_add_first(NodeKind::Group); });
}

// ---- rebuild ---------------------------------------------------------------------------

void LibraryTree::rebuild_tree() {
    PersonTreeWidget *tree = tree_;
    tree->setUpdatesEnabled(false);
    rebuilding_ = true;
    tree->clear();
    const QList<TreeNode> nodes = load_tree_nodes(engine_);
    // The items are put together off the view and handed over in one step.
    std::vector<QTreeWidgetItem *> items;
    items.reserve(nodes.size());
    QList<QTreeWidgetItem *> top_level;
    for (const TreeNode &node : nodes) {
        // This relies on every node's parent coming before it in the loaded list, so
        // items[node.parent] already exists.
        auto *item = node.parent >= 0 ? new QTreeWidgetItem(items[node.parent]) : new QTreeWidgetItem;
        item->setText(0, node.label);
        set_item_images(item, node.image, node.selected_image);
        if (node.parent < 0)
            top_level << item;
        items.push_back(item);
    }
    // Top-level items are added in one call only after all their children have been attached.
    tree->addTopLevelItems(top_level);
    for (const TreeNode &node : nodes)
        if (node.expanded)
            items[node.position]->setExpanded(true);
    const auto [first, last] = cut_range(engine_, clipboard_);
    // A negative first means nothing is cut. Otherwise positions first to last, capped at the item
    // count, are greyed. For example, a cut range (3, 5) greys items 3, 4 and 5.
    for (int position = std::max(first, 0); first >= 0 && position <= last && position < int(items.size()); ++position)
        items[position]->setForeground(0, tree->palette().brush(QPalette::Disabled, QPalette::Text));
    rebuilding_ = false;
    tree->setUpdatesEnabled(true);
}

// A write of the tree failed: say why, and show what the file holds.
void LibraryTree::edit_failed() {
    ui::show_message(dialog_parent_,
                     QStringLiteral("修改未能保存：") + library::write_failure_cause(app_state().library_path),
                     QStringLiteral("提示"));
    // Later: the failure may be reported from inside a signal of an item the rebuild deletes.
    QTimer::singleShot(0, this, [this] { rebuild_tree(); });
}

void LibraryTree::refresh_item_images(int, const QList<int> &positions) {
    for (int position : positions)
        if (QTreeWidgetItem *item = tree_->item_at(position); item && go_to_position(engine_, position))
            set_item_images(item, engine_.read(field::kImage).toInt(), engine_.read(field::kSelectedImage).toInt());
}

void LibraryTree::finish_label_edit() { tree_->finish_label_edit(); }

void LibraryTree::reset() {
    // A cut took nothing out of the library it came from: another library
    // gets the clipboard as a copy.
    clipboard_.keep_as_copy();
    pending_action_.clear();
    pending_item_ = -1;
    tree_->clear();
}

void LibraryTree::show_loaded_library() {
    rebuild_tree();
    tree_->select_item(tree_->item_at(0));
    session_.show_person_record(0);
}

// ---- selection, expanding, collapsing --------------------------------------------------

void LibraryTree::on_tree1_selection_changed(int reason) {
    const int n = tree_->selected_index();
    if (reason == PersonTreeWidget::kMouse && n >= 0)
        session_.show_person_record(n);
}

void LibraryTree::on_tree1_item_expanded(int n) {
    if (rebuilding_ || n < 0)
        return;
    // set_item_expanded returns the item's new image, or a negative value when the write failed.
    // The selected image is always the next index.
    const int shown = set_item_expanded(engine_, n, true);
    if (shown >= 0)
        set_item_images(tree_->item_at(n), shown, shown + 1);
    else
        edit_failed();
}

void LibraryTree::on_tree1_item_collapsed(int n) {
    if (rebuilding_ || n < 0)
        return;
    const int shown = set_item_expanded(engine_, n, false);
    if (shown >= 0)
        set_item_images(tree_->item_at(n), shown, shown + 1);
    else
        edit_failed();
    // The selected item is hidden now: the selection goes to n, which is shown.
    const int selected = tree_->selected_index();
    // This applies only when the selection was inside the collapsed branch. A selection elsewhere
    // stays.
    if (selected >= 0 && is_ancestor_item(engine_, n, selected)) {
        tree_->select_item(tree_->item_at(n));
        session_.show_person_record(n);
    }
}

// ---- adding and renaming ---------------------------------------------------------------

// A new item with a blank label as the last child of the item at
// parent_index (-1: the top level), its label editor open.
bool LibraryTree::begin_add(int parent_index, NodeKind kind, const QString &code) {
    AppState &s = app_state();
    PersonTreeWidget *tree = tree_;
    // Nothing can be added while no library is open.
    if (!s.library_open)
        return false;
    QTreeWidgetItem *parent = tree->item_at(parent_index);
    if (parent_index >= 0 && !parent)
        return false;
    // The item exists only in the view until on_tree1_label_edit_end stores it. If that store
    // fails, the item is deleted again.
    auto *item = new QTreeWidgetItem(QStringList{kNewItemLabel});
    const int image = image_of(kind);
    set_item_images(item, image, image + 1);
    if (parent)
        parent->addChild(item);
    else
        tree->addTopLevelItem(item);
    // A child added under a collapsed item would be hidden, so the parent is opened for B codes.
    if (parent && code.startsWith(u'B'))
        parent->setExpanded(true);
    const int n = tree->index_of(item);
    if (n < 0)
        return false;
    tree->select_item(item);
    tree->edit_label(item);
    // The pending code and position tell the label-end handler what to store. They also make a
    // right click return to this item.
    pending_action_ = code;
    pending_item_ = n;
    return true;
}

void LibraryTree::on_add_child(NodeKind kind) {
    const int n = tree_->selected_index();
    if (n >= 0)
        begin_add(n, kind, code_of(u'B', kind));
}

void LibraryTree::on_add_sibling(NodeKind kind) {
    // A top-level item has no parent. index_of of a null parent then stands for the top level, as
    // in begin_add.
    QTreeWidgetItem *item = tree_->item_at(tree_->selected_index());
    if (item)
        begin_add(tree_->index_of(item->parent()), kind, code_of(u'A', kind));
}

void LibraryTree::on_add_first(NodeKind kind) {
    // The empty-area menu may add only the very first item.
    if (tree_->topLevelItemCount() == 0)
        begin_add(-1, kind, code_of(u'A', kind));
}

void LibraryTree::on_rename_item() {
    const int n = tree_->selected_index();
    if (n < 0)
        return;
    tree_->edit_label(tree_->item_at(n));
    pending_action_ = QStringLiteral("C1");
    pending_item_ = n;
}

bool LibraryTree::on_tree1_label_edit_end(int n, const QString &text) {
    // The pending state is copied and then cleared before anything can fail, so no path leaves an
    // edit pending.
    const QString code = pending_action_;
    pending_action_.clear();
    pending_item_ = -1;
    PersonTreeWidget *tree = tree_;
    QTreeWidgetItem *item = tree->item_at(n);
    if (!item)
        return false;
    if (is_add_code(code)) {
        const int parent = tree->index_of(item->parent());
        // A label made only of blanks counts as unnamed. The record is still created, and the item
        // then shows 未命名.
        const bool unnamed = text::remove_blanks(text).isEmpty();
        // Any pending cut is kept as a copy before the library's items change.
        clipboard_.keep_as_copy();
        // A zero result from create_item_record means the record was not stored.
        if (create_item_record(engine_, new_item_label(text), n, parent, item_image(item)) == 0) {
            delete item; // not stored: the item must not pretend it is
            edit_failed();
            return false;
        }
        if (unnamed)
            item->setText(0, QStringLiteral("未命名"));
        session_.show_person_record(n);
        // For a blank label the result is false, while the item keeps the 未命名 text set above.
        return !unnamed;
    }
    if (code == QStringLiteral("C1")) {
        // rename_item also reports the other positions that carry the same record. Their items get
        // the new text here, without a rebuild.
        const RenameResult renamed = rename_item(engine_, n, text, item->text(0));
        if (renamed.failed)
            edit_failed();
        if (!renamed.accepted)
            return false;
        for (int position : renamed.positions)
            if (position != n)
                if (QTreeWidgetItem *copy = tree->item_at(position))
                    copy->setText(0, text);
        session_.show_person_record(n);
    }
    return true;
}

void LibraryTree::on_add_common_groups() {
    const int n = tree_->selected_index();
    if (n < 0)
        return;
    ui::WaitCursor wait;
    clipboard_.keep_as_copy();
    // The tree is rebuilt even after a failure, so it shows what the library holds.
    if (!insert_common_groups(engine_, n, default_groups_))
        edit_failed();
    rebuild_tree();
}

// ---- cut, copy, paste, delete ----------------------------------------------------------

void LibraryTree::on_copy_subtree() {
    const int n = tree_->selected_index();
    if (n < 0)
        return;
    ui::WaitCursor wait;
    if (copy_subtree_to_clipboard(engine_, clipboard_, n)) {
        rebuild_tree(); // no longer shown as cut
    } else {
        ui::show_message(dialog_parent_, QStringLiteral("复制未能完成：无法写入剪贴库。"), QStringLiteral("提示"));
    }
}

// After the subtree of a node went: the pages of a removed person cleared,
// the tree rebuilt, the node that took its place (or the one before) shown.
void LibraryTree::finish_subtree_removal(const DeleteResult &result) {
    AppState &s = app_state();
    if (result.was_person || result.shown_person_removed) {
        s.current_person_path = QStringLiteral("无");
        session_.clear_record_pages();
    }
    if (result.shown_person_removed) // no later save may reach a copy of that person
        s.current_record_id = 0;
    rebuild_tree();
    tree_->select_item(tree_->item_at(result.show_position));
    session_.show_person_record(result.show_position);
}

// The cut subtree stays in the library, shown greyed, until the paste moves it.
void LibraryTree::on_cut_subtree() {
    const int n = tree_->selected_index();
    if (n < 0)
        return;
    ui::WaitCursor wait;
    // The protected root cannot be cut. This returns without a message, unlike a delete.
    if (is_protected_root(engine_, n))
        return;
    if (!cut_subtree(engine_, clipboard_, n)) {
        ui::show_message(dialog_parent_, QStringLiteral("剪切未能完成：无法写入剪贴库。"), QStringLiteral("提示"));
        return;
    }
    rebuild_tree();
    tree_->clearSelection();
}

void LibraryTree::paste(PastePlace place) {
    const int n = tree_->selected_index();
    if (n < 0)
        return;
    const QPair<int, int> cut = cut_range(engine_, clipboard_);
    // Pasting into the range that is being cut is refused, because a subtree cannot be moved into
    // itself.
    if (n >= cut.first && n <= cut.second) {
        ui::show_message(dialog_parent_, QStringLiteral("不能粘贴到被剪切的项目之中。"), QStringLiteral("提示"));
        return;
    }
    ui::WaitCursor wait;
    int target = n;
    // paste_subtree sets target to the item to expand after an AsChild paste.
    if (!paste_subtree(engine_, clipboard_, n, place, &target)) {
        edit_failed();
        return;
    }
    rebuild_tree();
    if (place == PastePlace::AsChild)
        if (QTreeWidgetItem *item = tree_->item_at(target))
            item->setExpanded(true);
}

void LibraryTree::on_paste_after() { paste(PastePlace::After); }
void LibraryTree::on_paste_before() { paste(PastePlace::Before); }
void LibraryTree::on_paste_as_child() { paste(PastePlace::AsChild); }

void LibraryTree::on_delete_subtree() {
    const int n = tree_->selected_index();
    if (n < 0)
        return;
    if (is_protected_root(engine_, n)) {
        ui::show_message(dialog_parent_, QStringLiteral("“我”是您本人的资料，不能删除。"), QStringLiteral("提示"));
        return;
    }
    ui::WaitCursor wait;
    clipboard_.keep_as_copy();
    // The current record id is passed so the result can tell whether the shown person was removed.
    const DeleteResult result = delete_subtree(engine_, n, app_state().current_record_id);
    if (result.deleted)
        finish_subtree_removal(result);
    else
        edit_failed();
}

// ---- gender ----------------------------------------------------------------------------

void LibraryTree::set_gender(int gender) {
    const int n = tree_->selected_index();
    if (n < 0)
        return;
    ui::WaitCursor wait;
    // Gender 2 gives the female image, and any other value gives the male image.
    const int image = gender == 2 ? kFemaleImage : kMaleImage;
    const QList<int> positions = set_person_gender(engine_, n, gender);
    // An empty result is reported as a failure only when the item is a person. For a group,
    // nothing is written and nothing is said.
    if (positions.isEmpty()) {
        if (go_to_position(engine_, n) && is_person_image(engine_.read(field::kImage).toInt()))
            edit_failed(); // a person whose records could not be written
        return;
    }
    for (int position : positions)
        set_item_images(tree_->item_at(position), image, image + 1);
    // gender_changed is emitted only after every position that holds the person has its new
    // images.
    emit gender_changed(gender);
}

void LibraryTree::on_set_male() { set_gender(1); }
void LibraryTree::on_set_female() { set_gender(2); }

// ---- popup menus -----------------------------------------------------------------------

QPoint tree_menu_position(QWidget *tree, const QPoint &global_pos, int dx) {
    const int top = tree->mapToGlobal(QPoint(0, 0)).y();
    // The menu snaps to 30-pixel bands. For example, with the tree top at 100 and a click at y
    // 175, the band is 2 and the menu opens at y 182.
    const int band = int(std::floor((global_pos.y() - top) / 30.0));
    return QPoint(global_pos.x() + dx, top + band * 30 + 22);
}

void LibraryTree::on_tree1_right_click(const QPoint &global_pos) {
    PersonTreeWidget *tree = tree_;
    // While a label edit is pending, a right click reselects the item being edited and opens no
    // menu.
    if (!pending_action_.isEmpty()) {
        tree->select_item(tree->item_at(pending_item_));
        return;
    }
    const int n = tree->selected_index();
    if (n < 0)
        return;
    // Images below kClosedGroupImage are persons. Only persons get 通用组 and the gender entries.
    const bool person = item_image(tree->item_at(n)) < kClosedGroupImage;
    // The clicked person's record is shown before the menu opens.
    session_.show_person_record(n);
    common_groups_action_->setVisible(person);
    gender_menu_action_->setVisible(person);
    gender_separator_->setVisible(person);
    item_menu_->popup(tree_menu_position(tree, global_pos, 0));
}

void LibraryTree::on_tree1_right_released(const QPoint &global_pos) {
    // Releasing the right button matters only when the tree is empty. Then the first-item menu
    // opens, or, with no library open, the start choice is requested.
    if (tree_->topLevelItemCount() != 0)
        return;
    if (app_state().library_open)
        empty_menu_->popup(global_pos);
    else
        session_.request_start_choice();
}

} // namespace nexalia::people
