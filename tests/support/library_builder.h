// Test libraries built from a list of tree nodes, shared by the tests of the
// tree, the library files and the main window.
#pragma once

#include "db/record_db.h"
#include "library/person_schema.h"
#include "people/tree_store.h"

#include <QList>
#include <QString>

namespace nexalia::testing {

// One record of a library: a person or group at a tree position.
struct LibraryNode {
    const char16_t *label;
    int position;          // 项目索引
    int parent;            // 父项索引, -1 at the top level
    int number;            // 项目编号
    int image = 0;         // 图片索引; the selected image is one more
    bool expanded = false; // 展开项目
};

// Appends the nodes to the current database of engine, in the order given
// (which need not be tree order), in one transaction.
inline bool add_nodes(db::Engine &engine, const QList<LibraryNode> &nodes) {
    namespace field = people::field;
    db::Transaction tx(engine);
    for (const LibraryNode &n : nodes) {
        if (!engine.add_blank() || !engine.write(field::kLabel, QString::fromUtf16(n.label))
            || !engine.write(field::kPosition, n.position) || !engine.write(field::kParent, n.parent)
            || !engine.write(field::kNumber, n.number) || !engine.write(field::kImage, n.image)
            || !engine.write(field::kSelectedImage, n.image + 1) || !engine.write(field::kExpanded, n.expanded))
            return false;
    }
    return tx.commit();
}

// A new library file at path holding the nodes, left open as "人际库".
inline bool make_library(db::Engine &engine, const QString &path, const QList<LibraryNode> &nodes,
                         int share_mode = db::kExclusive) {
    return library::create_library_file(engine, path) && engine.open(path, library::kLibraryAlias, share_mode)
           && add_nodes(engine, nodes);
}

// Nodes in file order whose positions are their places in the list.
struct OrderedNode {
    const char16_t *label;
    int parent;
    int number;
    int image = 0;
};
inline QList<LibraryNode> in_file_order(const QList<OrderedNode> &nodes) {
    QList<LibraryNode> out;
    for (int i = 0; i < nodes.size(); ++i)
        out.append({nodes[i].label, i, nodes[i].parent, nodes[i].number, nodes[i].image});
    return out;
}

// A library file at path holding the nodes in this order, positions from 0,
// closed again (for a program that opens it itself).
inline bool write_library_file(const QString &path, const QList<OrderedNode> &nodes) {
    db::Engine engine;
    const bool ok = make_library(engine, path, in_file_order(nodes), db::kShared);
    engine.close_all();
    return ok;
}

} // namespace nexalia::testing
