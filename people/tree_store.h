// The person tree as the library stores it. Every node, person or group, is
// one record of "人际库", and the records lie in the file in pre-order:
// record k (1-based) holds 项目索引 k - 1, 父项索引 is the parent's 项目索引
// (-1 at the top level, always below the node's own), and a subtree is a
// contiguous range of positions. 项目编号 is the stable number of a person or
// group; copies of one node share it.
//
// Every routine here makes "人际库" current first. Walks along parent links
// stop after as many steps as the library has records, so a damaged library
// cannot make them loop.
#pragma once

#include "db/record_db.h"

#include <QList>
#include <QString>

namespace nexalia::people {

// Tree fields of a person record.
namespace field {
inline const QString kPosition = QStringLiteral("项目索引");
inline const QString kParent = QStringLiteral("父项索引");
inline const QString kNumber = QStringLiteral("项目编号");
inline const QString kLabel = QStringLiteral("项目名称");
inline const QString kImage = QStringLiteral("图片索引");
inline const QString kSelectedImage = QStringLiteral("选中图片索引");
inline const QString kExpanded = QStringLiteral("展开项目");
inline const QString kGender = QStringLiteral("性别");
} // namespace field

// Tree image numbers (图片索引; the selected image is always one more).
enum ItemImage { kMaleImage = 0, kFemaleImage = 2, kClosedGroupImage = 4, kOpenGroupImage = 6 };
inline bool is_person_image(int image) { return image == kMaleImage || image == kFemaleImage; }

// Makes "人际库" current and returns it; nullptr when no library is open.
db::Database *open_library_db(db::Engine &engine);

// Moves to the first record (in file order) at position n; false, the
// current record unchanged, when no record holds it.
bool go_to_position(db::Engine &engine, int n);
// The same for the first record of the person numbered `number` (项目编号).
bool go_to_number(db::Engine &engine, int number);

// The labels of the node at position n and its ancestors, top-level ancestor
// first, joined by "\" (我\朋友\张三). The current record is left on the
// top-level ancestor. A position no record holds ends the walk there.
QString tree_item_path(db::Engine &engine, int n);

// The last position of the subtree of the node at position n (n itself for
// a node without children, and for a position no record holds).
int subtree_end_index(db::Engine &engine, int n);

// The largest position in the library; -1 when it is empty.
int last_position(db::Engine &engine);

// One more than the largest 项目编号 in the library and in the tree
// clipboard "临时库"; 1 when both are empty.
int next_item_number(db::Engine &engine);

// Sets 展开项目 in the record at position n and in all its ancestors.
void mark_ancestors_expanded(db::Engine &engine, int n);

// True when the node at position a is a proper ancestor of the node at b.
bool is_ancestor_item(db::Engine &engine, int a, int b);

// Puts the records of the library file in 项目索引 order, inside the file
// (the password and the exclusive lock stay; inside the caller's transaction
// when there is one). Nothing is rewritten when the order is already right.
bool resort_library_file(db::Engine &engine);

// One item of tree view 1, in the order the items are inserted (record order).
struct TreeNode {
    int position = 0; // the item's index: the record's place in tree order, from 0
    int parent = -1;  // index of the parent item, -1 at the top level
    QString label;
    int image = 0;
    int selected_image = 1;
    bool expanded = false; // expand after all items are in; item 0 always is
    bool operator==(const TreeNode &) const = default;
};

// The items that rebuild tree view 1 from the library, in record order (in
// 项目索引 order when the file is not, as the re-sort would leave it). The
// parent of each item follows from an ancestor stack of the records read so
// far, so a file that breaks the storage rules still yields a tree (an item
// whose 父项索引 names no earlier record goes under the parent the record
// before it had).
QList<TreeNode> load_tree_nodes(db::Engine &engine);

} // namespace nexalia::people
