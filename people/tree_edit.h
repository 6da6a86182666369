// Structural edits of the person tree on the library's records: adding and
// renaming nodes, the default groups, cut, copy, paste and delete through the
// tree clipboard "临时库", the expanded flags and the gender of a person.
//
// Each edit makes "人际库" current, writes in one transaction (the caller's
// when one is open) and leaves the file in position order without re-sorting
// it: new records are inserted in their place and the positions after them
// shifted, a statement per run of records; on failure nothing of it stays. Positions are tree item indices (项目索引);
// a position that no record holds makes an edit write nothing.
#pragma once

#include "db/record_db.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace nexalia::people {

enum class NodeKind { Male, Female, Group };
int image_of(NodeKind kind); // 0, 2 or 4; the selected image is one more

// The position a new last child of `parent` takes (-1: a new last top-level
// node): right after the parent's subtree.
int new_item_position(db::Engine &engine, int parent);

// The label stored for a new node from the text its label edit ended with:
// every half- and full-width blank removed, "未命名" when nothing is left.
QString new_item_label(const QString &typed);

// Writes a new node `name` at `position` under `parent` (-1: top level) with
// the image pair of `image`; later nodes move one position down. A person gets
// 性别 1 (image 0) or 2 (image 2). `position` must be where the tree put the
// item, new_item_position(parent). Returns the new 项目编号, 0 when nothing
// was written.
int create_item_record(db::Engine &engine, const QString &name, int position, int parent, int image);

struct RenameResult {
    bool accepted = false; // false: the tree keeps the item's present label
    QList<int> positions;  // the items that now carry the new label, `n` included
    bool failed = false;   // the records could not be written
};
// Renames the node at n to `typed` (stored as typed). Nothing is written when
// `typed` without blanks is empty or equals `present_label`. A person's new
// name goes to every copy, a group's only to its own record.
RenameResult rename_item(db::Engine &engine, int n, const QString &typed, const QString &present_label);

// The default group names: `custom_groups` split at "、" (empty pieces
// skipped), or 亲人, 朋友, 同事 when it is empty.
QStringList default_group_names(const QString &custom_groups);

// Adds one closed group per default group name as the last children of the
// node at n, with consecutive new numbers; n and its ancestors are marked
// expanded.
bool insert_common_groups(db::Engine &engine, int n, const QString &custom_groups);

// Stores the expanded state of the node at n; a group's record switches
// between the closed (4) and the open (6) picture. Returns the image the
// item shows afterwards, -1 when no record holds n.
int set_item_expanded(db::Engine &engine, int n, bool expanded);

// Sets the gender of the person at n (1 male, 2 female) and the matching
// image pair in every copy of the person. Returns the positions written,
// none when n is no person.
QList<int> set_person_gender(db::Engine &engine, int n, int gender);

// What the clipboard holds besides its records: the library they were taken
// from and, for a cut, where the cut subtree still stands. A cut takes nothing
// out of the library: the paste moves the subtree in one transaction, so a
// cut that is never pasted (the program ends, another library is opened, the
// process is killed) loses nobody.
struct TreeClipboard {
    bool cut = false;
    QString source_library; // library_identity() of the library at the copy
    int cut_position = -1;  // the cut subtree's root while cut
    int cut_number = 0;     // its 项目编号, and
    int cut_count = 0;      // its size, to know it again at the paste
    // The clipboard from now on holds a copy only (the cut is called off).
    void keep_as_copy() { cut = false, cut_position = -1, cut_number = 0, cut_count = 0; }
};

// Names the open library's file: its path and the file itself, so that a new
// library created under the same name is another library.
QString library_identity(db::Engine &engine);

// The user's own record "我": the top-level node numbered 1 (when no other
// top-level node is), or the only top-level node. It is never cut or deleted.
bool is_protected_root(db::Engine &engine, int n);

// The subtree of n becomes the clipboard ("临时库" must be open), marked copied.
bool copy_subtree_to_clipboard(db::Engine &engine, TreeClipboard &clipboard, int n);

enum class PastePlace { Before, After, AsChild };
// Inserts the clipboard in front of n, after n's subtree, or as n's last
// child. After and as child also mark n and its ancestors expanded. Records
// copied from another library get new numbers (copies of one node among them
// keep sharing one), and the clipboard keeps those numbers, so a further paste
// adds copies of the same persons.
// A cut clipboard moves its subtree: the subtree as it stands now is inserted
// and its old place removed, in one transaction, and the clipboard is emptied.
// A place inside the cut subtree takes nothing (false, nothing written).
// n_after, when given, receives the position n has afterwards.
bool paste_subtree(db::Engine &engine, TreeClipboard &clipboard, int n, PastePlace place, int *n_after = nullptr);

// True when the cut clipboard's subtree still stands where it was cut (same
// root number, same size); otherwise the clipboard holds a copy only.
bool cut_subtree_in_place(db::Engine &engine, const TreeClipboard &clipboard);
// The positions of the cut subtree (first, last); (-1, -1) when there is no cut.
QPair<int, int> cut_range(db::Engine &engine, const TreeClipboard &clipboard);

struct DeleteResult {
    bool deleted = false;
    bool was_person = false;           // the removed node was a person: clear the record pages
    bool shown_person_removed = false; // a record of the shown person went: current_record_id := 0
    int show_position = -1;            // the item to select and show now (-1: none)
};
// Deletes the subtree of n; later nodes move up, and the parent's record, when
// it is an open group, is marked closed. `shown_record_id` is the 项目编号 of
// the person on the record pages (0 for none).
DeleteResult delete_subtree(db::Engine &engine, int n, int shown_record_id);

// Copies the subtree of n to the clipboard, marked cut; the paste moves it.
// The user's own root is never cut.
bool cut_subtree(db::Engine &engine, TreeClipboard &clipboard, int n);

} // namespace nexalia::people
