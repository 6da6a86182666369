// Tree view 1 over the records of the open library: the rebuild, adding and
// renaming nodes through the label editor, cut, copy, paste and delete,
// expanding and collapsing, the gender menus, and the popup menus 右键1 (an
// item) and 右键2 (the empty tree). The records are changed by tree_edit;
// this class keeps the tree items in step with them.
#pragma once

#include "people/tree_edit.h"

#include <QObject>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace nexalia::people {

class PersonTreeWidget;
class RecordSession;

class LibraryTree : public QObject {
    Q_OBJECT

public:
    // tree: the widget the main window placed; menus belong to menu_parent.
    LibraryTree(PersonTreeWidget *tree, RecordSession &session, db::Engine &engine, QWidget *menu_parent);

    PersonTreeWidget *tree() const { return tree_; }
    QMenu *item_menu() const { return item_menu_; }   // 右键1
    QMenu *empty_menu() const { return empty_menu_; } // 右键2
    const TreeClipboard &clipboard() const { return clipboard_; }
    // A clipboard filled before belongs to another library from now on.
    void forget_clipboard_library() { clipboard_.source_library.clear(); }

    void rebuild_tree();
    // Empties the view and drops a pending add or rename (a library is closed).
    void reset();
    // The library was loaded: tree built, first item selected and shown.
    void show_loaded_library();

    // The items at these positions show the images their records hold now.
    void refresh_item_images(int number, const QList<int> &positions);
    // Ends an open label edit as if Enter was pressed (the program ends, the library closes).
    void finish_label_edit();
    // The groups 添加常用分组 adds ("" for the built-in ones).
    void set_default_groups(const QString &groups) { default_groups_ = groups; }
    // The label edit under way: its action code ("A…" add, "B…" add as child,
    // "C1" rename; "" for none) and its item.
    const QString &pending_action() const { return pending_action_; }
    int pending_item() const { return pending_item_; }

    void on_tree1_selection_changed(int reason);
    void on_tree1_right_click(const QPoint &global_pos);
    void on_tree1_right_released(const QPoint &global_pos);
    void on_tree1_item_expanded(int n);
    void on_tree1_item_collapsed(int n);
    bool on_tree1_label_edit_end(int n, const QString &text);
    void on_add_child(NodeKind kind);
    void on_add_sibling(NodeKind kind);
    void on_add_first(NodeKind kind);
    void on_rename_item();
    void on_add_common_groups();
    void on_copy_subtree();
    void on_cut_subtree();
    void on_paste_after();
    void on_paste_before();
    void on_paste_as_child();
    void on_delete_subtree();
    void on_set_male();
    void on_set_female();

signals:
    // The gender of the shown person was set from the menu (1 male, 2 female).
    void gender_changed(int gender);

private:
    void build_menus(QWidget *menu_parent);
    bool begin_add(int parent_index, NodeKind kind, const QString &code);
    void paste(PastePlace place);
    void finish_subtree_removal(const DeleteResult &result);
    void set_gender(int gender);
    void edit_failed();

    PersonTreeWidget *tree_;
    RecordSession &session_;
    db::Engine &engine_;
    QWidget *dialog_parent_;
    QMenu *item_menu_ = nullptr;
    QMenu *empty_menu_ = nullptr;
    QAction *common_groups_action_ = nullptr;
    QAction *gender_menu_action_ = nullptr;
    QAction *gender_separator_ = nullptr;
    TreeClipboard clipboard_;
    QString default_groups_;
    QString pending_action_;
    int pending_item_ = -1;
    bool rebuilding_ = false; // item signals of a rebuild are no user's doing
};

// Where a tree's popup menu opens: 22 pixels below the top of the 30-pixel
// row band the mouse is in, dx to the right of the mouse.
QPoint tree_menu_position(QWidget *tree, const QPoint &global_pos, int dx);

} // namespace nexalia::people
