/*
 * Reads and walks the person tree stored in the library. It finds records by position or number,
 * builds label paths and subtree ends, hands out new numbers, sets expanded flags, tests ancestry,
 * re-sorts the file and yields the items that rebuild the tree view. Each routine moves the
 * engine's current record as it goes, so after any call the caller must position again before it
 * reads a record. load_tree_nodes relies on records_in_tree_order, so it still reads in position
 * order when the file is out of order.
 */
#include "people/tree_store.h"

#include "library/person_schema.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace nexalia::people {

db::Database *open_library_db(db::Engine &engine) {
    return engine.set_current(library::kLibraryAlias) ? engine.current() : nullptr;
}

bool go_to_position(db::Engine &engine, int n) {
    return open_library_db(engine) && engine.find_first_equal(field::kPosition, n);
}

bool go_to_number(db::Engine &engine, int number) {
    return open_library_db(engine) && engine.find_first_equal(field::kNumber, number);
}

QString tree_item_path(db::Engine &engine, int n) {
    db::Database *db = open_library_db(engine);
    if (!db)
        return QString();
    QString path;
    int position = n;
    for (int steps = db->record_count(); position != -1 && steps > 0; --steps) {
        if (!go_to_position(engine, position))
            break;
        path.prepend(db->read_text(field::kLabel) + u'\\');
        position = db->read_int(field::kParent);
    }
    // Each label is put in front together with a backslash, so the one left at the end is dropped.
    // For a position that no record holds the path stays empty and the chop does nothing.
    path.chop(1);
    return path;
}

int last_position(db::Engine &engine) {
    db::Database *db = open_library_db(engine);
    if (!db || db->record_count() == 0)
        return -1;
    return engine.maximum(field::kPosition).toInt();
}

int subtree_end_index(db::Engine &engine, int n) {
    if (!go_to_position(engine, n))
        return n;
    db::Database *db = engine.current();
    const int parent = db->read_int(field::kParent);
    // read() takes 1-based field numbers, hence the +1. Both are resolved once, before the scan
    // over every record.
    const int kp = db->field_index(field::kPosition) + 1, kq = db->field_index(field::kParent) + 1;
    // The next node after the subtree is the first later node whose parent
    // is n's parent or lies further up.
    int largest = n, next = -1;
    // Example: positions 0..4 with parents -1, 0, 1, 1, 0 and n = 1 (parent 0). Position 4 is the
    // first later node whose parent is at most 0, so the end is 3. With no such node the subtree
    // runs to the largest position.
    for (int i = 1; i <= db->record_count(); ++i) {
        db->go_to(i);
        const int v = db->read(kp).toInt();
        largest = std::max(largest, v);
        if (v > n && db->read(kq).toInt() <= parent && (next < 0 || v < next))
            next = v;
    }
    return next < 0 ? largest : next - 1;
}

int next_item_number(db::Engine &engine) {
    // The clipboard counts too: its records may come back by a paste, and a
    // number given meanwhile to a new node would then name two persons.
    int largest = 0;
    // An alias that cannot be made current, or that holds no records, adds nothing to the maximum.
    for (const QString &alias : {library::kTempAlias, library::kLibraryAlias}) {
        if (!engine.set_current(alias) || engine.record_count() == 0)
            continue;
        largest = std::max(largest, engine.maximum(field::kNumber).toInt());
    }
    // The loop may have left the clipboard current, so the library is made current again for the
    // caller.
    open_library_db(engine);
    return largest + 1;
}

void mark_ancestors_expanded(db::Engine &engine, int n) {
    db::Database *db = open_library_db(engine);
    if (!db)
        return;
    db::Transaction tx(engine); // joins the caller's transaction when there is one
    int position = n;
    for (int steps = db->record_count(); position != -1 && steps > 0; --steps) {
        if (!go_to_position(engine, position))
            break;
        // The node's own record is marked first, then each parent in turn up to the top level.
        db->write(field::kExpanded, true);
        position = db->read_int(field::kParent);
    }
    tx.commit();
}

bool is_ancestor_item(db::Engine &engine, int a, int b) {
    db::Database *db = open_library_db(engine);
    if (!db)
        return false;
    int position = b;
    for (int steps = db->record_count(); position != -1 && steps > 0; --steps) {
        if (!go_to_position(engine, position))
            return false;
        // The walk starts at b's parent, so b itself never counts as its own ancestor.
        position = db->read_int(field::kParent);
        if (position == a)
            return true;
    }
    return false;
}

bool resort_library_file(db::Engine &engine) {
    db::Database *db = open_library_db(engine);
    if (!db)
        return false;
    const int k = db->field_index(field::kPosition) + 1;
    bool ordered = true;
    // The order is checked first so that an ordered file is not rewritten. The first record below
    // its predecessor ends the scan.
    for (int i = 1, previous = INT_MIN; ordered && i <= db->record_count(); ++i) {
        db->go_to(i);
        const int v = db->read(k).toInt();
        ordered = v >= previous;
        previous = v;
    }
    return ordered || engine.sort_in_place({field::kPosition});
}

namespace {

// The record numbers in 项目索引 order (stable): the file order, unless the
// library opened on a nearly full disk before it could be re-sorted.
std::vector<int> records_in_tree_order(db::Database &db) {
    const int k = db.field_index(field::kPosition) + 1;
    std::vector<int> records(size_t(db.record_count()));
    std::vector<int> positions(records.size());
    bool ordered = true;
    for (size_t i = 0; i < records.size(); ++i) {
        records[i] = int(i) + 1;
        db.go_to(records[i]);
        positions[i] = db.read(k).toInt();
        ordered = ordered && (i == 0 || positions[i] >= positions[i - 1]);
    }
    // The sort is stable, so records that share a position keep their file order.
    if (!ordered)
        std::stable_sort(records.begin(), records.end(),
                         [&](int a, int b) { return positions[size_t(a - 1)] < positions[size_t(b - 1)]; });
    return records;
}

} // namespace

QList<TreeNode> load_tree_nodes(db::Engine &engine) {
    QList<TreeNode> nodes;
    db::Database *db = open_library_db(engine);
    if (!db)
        return nodes;
    nodes.reserve(db->record_count());
    std::vector<int> ancestors; // item indices from the top level down to the last item's parent chain
    int parent = -1;
    const std::vector<int> records = records_in_tree_order(*db);
    for (int i = 1; i <= int(records.size()); ++i) {
        db->go_to(records[size_t(i - 1)]);
        const int q = db->read_int(field::kParent);
        // A top-level record starts a new root chain.
        if (q == -1) {
            ancestors.clear();
            parent = -1;
        } else if (!ancestors.empty()) {
            // Only the ancestors before q are kept, and q too when it is on the stack. Example:
            // items 0 (q -1), 1 (q 0), 2 (q 1), then 3 (q 0): the stack [0,1,2] becomes [0], the
            // parent becomes 0, and after the push it is [0,3].
            size_t keep = 0;
            while (keep < ancestors.size() && ancestors[keep] < q)
                ++keep;
            if (keep < ancestors.size() && ancestors[keep] == q)
                parent = ancestors[keep++];
            ancestors.resize(keep);
        }
        TreeNode node;
        // The item's index is its place in the read order, not the stored 项目索引, and the ancestor
        // stack holds these indices.
        node.position = i - 1;
        node.parent = parent;
        node.label = db->read_text(field::kLabel);
        node.image = db->read_int(field::kImage);
        node.selected_image = db->read_int(field::kSelectedImage);
        node.expanded = i == 1 || db->read_bool(field::kExpanded);
        nodes.append(node);
        ancestors.push_back(i - 1);
    }
    return nodes;
}

} // namespace nexalia::people
