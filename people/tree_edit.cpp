/*
 * Edits the person tree stored in the library. Each node is a record holding its position in tree
 * order, so a subtree fills one run of positions, the position of its parent (-1 at the top) and
 * an item number that the copies of one person share. Each structural edit runs through run_edit.
 * It shifts the positions and parent links after the changed range by the number of records added
 * or removed, inserts or deletes records, and ends by re-sorting the file into position order.
 * Copy, cut and paste go through the clipboard library under kTempAlias. TreeClipboard records
 * which library filled it and where a cut subtree lay, so a paste can tell a move from a copy.
 */
#include "people/tree_edit.h"

#include "library/person_schema.h"
#include "people/tree_store.h"
#include "platform/text.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace nexalia::people {

namespace {

// Runs one edit in one transaction: its own, or the caller's when one is
// open (the caller then commits or rolls back).
template <typename Edit> bool run_edit(db::Engine &engine, Edit &&edit) {
    // When begin starts no transaction here, the edit's result goes back unchanged and the
    // caller's transaction decides the outcome.
    const bool own = engine.begin();
    const bool ok = edit();
    if (!own)
        return ok;
    if (ok && engine.commit())
        return true;
    // A failed edit or a failed commit rolls back everything the edit wrote.
    engine.rollback();
    return false;
}

// Moves the nodes at positions from..to by `by`, and their parent links
// that point above `parent_above` with them. In a library in position order
// those nodes are one run of records, shifted in one statement.
bool shift_positions(db::Engine &engine, db::Database &db, int from, int to, int by, int parent_above) {
    const int kp = db.field_index(field::kPosition) + 1;
    // Positions move by `by`; a parent link moves by the same amount only when it points above
    // parent_above, so a link to a node before the moved range stays put.
    const QList<db::Engine::Shift> shifts = {{field::kPosition, by}, {field::kParent, by, parent_above}};
    const int count = db.record_count();
    int run = 0;
    // Loops one step past the last record so that a run reaching the end is still shifted. Each
    // run of consecutive records whose positions lie in from..to is shifted in one call. Example:
    // positions 5 to 9 held by records 6 to 10 give one shift of records 6 to 10.
    for (int i = 1; i <= count + 1; ++i) {
        bool in = false;
        if (i <= count) {
            db.go_to(i);
            const int v = db.read(kp).toInt();
            in = v >= from && v <= to;
        }
        if (in && run == 0) {
            run = i;
        } else if (!in && run != 0) {
            if (!engine.shift(run, i - 1, shifts))
                return false;
            run = 0;
        }
    }
    return true;
}

// The record number a node inserted at position p takes: that of the first
// record at p or later (the records there have moved on), else after the last.
int record_for_position(db::Database &db, int p) {
    const int kp = db.field_index(field::kPosition) + 1;
    // Example: after shifting for an insert at 2, positions 0, 1, 3, 4 give record 3, the first
    // one holding 2 or later.
    for (int i = 1; i <= db.record_count(); ++i) {
        db.go_to(i);
        if (db.read(kp).toInt() >= p)
            return i;
    }
    return db.record_count() + 1;
}

db::Condition position_between(int first, int last) {
    // With the library in tree order, first..last is a node and all its descendants, so this
    // condition selects a whole subtree.
    return [first, last](db::Database &db) {
        const int v = db.read_int(field::kPosition);
        return v >= first && v <= last;
    };
}

// The selected image is always the number after the shown one.
bool write_images(db::Database &db, int image) {
    return db.write(field::kImage, image) && db.write(field::kSelectedImage, image + 1);
}

} // namespace

int image_of(NodeKind kind) {
    switch (kind) {
    case NodeKind::Male: return kMaleImage;
    case NodeKind::Female: return kFemaleImage;
    case NodeKind::Group: return kClosedGroupImage;
    }
    // Reached only for a value outside the enum; the male image is the fallback.
    return kMaleImage;
}

// A top-level item goes after the last position. A child goes right after its parent's subtree, as
// its last child: parent 3 with a subtree ending at 6 gives 7. The result is -1 when the parent
// position does not exist.
int new_item_position(db::Engine &engine, int parent) {
    if (parent == -1)
        return last_position(engine) + 1;
    if (!go_to_position(engine, parent))
        return -1;
    return subtree_end_index(engine, parent) + 1;
}

QString new_item_label(const QString &typed) {
    const QString s = text::remove_blanks(typed);
    return s.isEmpty() ? u"未命名"_s : s;
}

int create_item_record(db::Engine &engine, const QString &name, int position, int parent, int image) {
    // Only the position new_item_position would give is accepted, so a new item is always a last
    // child or the last top-level item; 0 means nothing was created.
    if (!open_library_db(engine) || position < 0 || position != new_item_position(engine, parent))
        return 0;
    const int number = next_item_number(engine);
    const int last = last_position(engine);
    const bool ok = run_edit(engine, [&] {
        db::Database &db = *open_library_db(engine);
        // Every node from `position` on moves down by one, together with links to `position` or
        // later. The blank record then goes where `position` now falls in record order.
        if (!shift_positions(engine, db, position, last, 1, position - 1)
            || !engine.insert_blank(record_for_position(db, position)))
            return false;
        db.write(field::kNumber, number);
        db.write(field::kLabel, name);
        db.write(field::kPosition, position);
        db.write(field::kParent, parent);
        write_images(db, image);
        // Gender 2 for the female image and 1 for any other person image; a group gets no gender.
        if (is_person_image(image))
            db.write(field::kGender, image == kFemaleImage ? 2 : 1);
        return resort_library_file(engine);
    });
    return ok ? number : 0;
}

RenameResult rename_item(db::Engine &engine, int n, const QString &typed, const QString &present_label) {
    RenameResult result;
    const QString s = text::remove_blanks(typed);
    // A blank name, an unchanged one or a missing position leaves the default result: nothing
    // renamed, nothing failed.
    if (s.isEmpty() || s == present_label || !go_to_position(engine, n))
        return result;
    db::Database &db = *engine.current();
    const bool person = is_person_image(db.read_int(field::kImage));
    const int number = db.read_int(field::kNumber);
    QList<int> positions;
    const bool ok = run_edit(engine, [&] {
        // A group is one record. A person can stand at several positions under one number, so
        // every copy is relabelled and its position collected.
        if (!person) {
            positions.append(n);
            return db.write(field::kLabel, typed);
        }
        bool written = true;
        for (int i = 1; i <= db.record_count(); ++i) {
            db.go_to(i);
            if (db.read_int(field::kNumber) != number)
                continue;
            // The write comes before `&& written`, so every copy is still tried after a failure.
            written = db.write(field::kLabel, typed) && written;
            positions.append(db.read_int(field::kPosition));
        }
        return written;
    });
    if (ok)
        result = {true, positions};
    result.failed = !ok;
    return result;
}

QStringList default_group_names(const QString &custom_groups) {
    // Empty pieces, as from "亲人、、朋友" or a trailing "、", are dropped. When no name remains, the
    // three default names are used.
    QStringList names = text::split_keep_empty(custom_groups, u"、"_s);
    names.removeAll(QString());
    return names.isEmpty() ? QStringList{u"亲人"_s, u"朋友"_s, u"同事"_s} : names;
}

bool insert_common_groups(db::Engine &engine, int n, const QString &custom_groups) {
    const QStringList names = default_group_names(custom_groups);
    if (!go_to_position(engine, n))
        return false;
    const int count = int(names.size());
    // The groups become n's last children. For example, with n = 0, a subtree ending at 4 and
    // three names, the later nodes move down by three and the groups take positions 5, 6 and 7,
    // numbered first_number onward.
    const int end = subtree_end_index(engine, n);
    const int last = last_position(engine);
    const int first_number = next_item_number(engine);
    return run_edit(engine, [&] {
        db::Database &db = *open_library_db(engine);
        if (!shift_positions(engine, db, end + 1, last, count, end))
            return false;
        for (int i = 0; i < count; ++i) {
            if (!engine.insert_blank(record_for_position(db, end + 1 + i)))
                return false;
            db.write(field::kParent, n);
            db.write(field::kPosition, end + 1 + i);
            db.write(field::kLabel, names[i]);
            db.write(field::kNumber, first_number + i);
            write_images(db, kClosedGroupImage);
        }
        mark_ancestors_expanded(engine, n);
        return resort_library_file(engine);
    });
}

int set_item_expanded(db::Engine &engine, int n, bool expanded) {
    if (!go_to_position(engine, n))
        return -1;
    db::Database &db = *engine.current();
    const int image = db.read_int(field::kImage);
    // Only the two group images switch between open and closed. A person keeps its image while its
    // expanded flag is still written. The result is the image now shown, or -1 on failure.
    int shown = image;
    if (expanded && image == kClosedGroupImage)
        shown = kOpenGroupImage;
    else if (!expanded && image == kOpenGroupImage)
        shown = kClosedGroupImage;
    const bool ok = run_edit(engine, [&] {
        bool written = db.write(field::kExpanded, expanded);
        if (shown != image)
            written = db.write(field::kImage, shown) && db.write(field::kSelectedImage, shown + 1) && written;
        return written;
    });
    return ok ? shown : -1;
}

QList<int> set_person_gender(db::Engine &engine, int n, int gender) {
    QList<int> positions;
    // Only gender 1 or 2 and only a person node are accepted. Every record sharing that number
    // gets the gender and the matching image, and an empty list also means the writes were
    // dropped.
    if ((gender != 1 && gender != 2) || !go_to_position(engine, n))
        return positions;
    db::Database &db = *engine.current();
    if (!is_person_image(db.read_int(field::kImage)))
        return positions;
    const int number = db.read_int(field::kNumber);
    const int image = gender == 2 ? kFemaleImage : kMaleImage;
    const bool ok = run_edit(engine, [&] {
        bool written = true;
        for (int i = 1; i <= db.record_count(); ++i) {
            db.go_to(i);
            if (db.read_int(field::kNumber) != number)
                continue;
            written = db.write(field::kGender, gender) && db.write(field::kImage, image)
                      && db.write(field::kSelectedImage, image + 1) && written;
            positions.append(db.read_int(field::kPosition));
        }
        return written;
    });
    return ok ? positions : QList<int>();
}

QString library_identity(db::Engine &engine) {
    db::Database *db = engine.database(library::kLibraryAlias);
    if (!db)
        return QString();
    // The canonical path plus the device and inode numbers, so the same file reached through
    // another path compares equal. When stat fails, the path alone is the identity.
    const QString path = QFileInfo(db->path()).canonicalFilePath();
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return path;
    return path + u"#%1:%2"_s.arg(qulonglong(st.st_dev)).arg(qulonglong(st.st_ino));
}

bool is_protected_root(db::Engine &engine, int n) {
    if (!go_to_position(engine, n))
        return false;
    db::Database &db = *engine.current();
    // Only a top-level node can be protected. It is protected when it is the only top-level node,
    // or when it carries number 1 and no other top node does; the user's own record is written
    // with number 1.
    if (db.read_int(field::kParent) != -1)
        return false;
    const bool numbered_one = db.read_int(field::kNumber) == 1;
    bool other_top = false, other_one = false;
    for (int i = 1; i <= db.record_count(); ++i) {
        db.go_to(i);
        if (db.read_int(field::kParent) != -1 || db.read_int(field::kPosition) == n)
            continue;
        other_top = true;
        other_one = other_one || db.read_int(field::kNumber) == 1;
    }
    return !other_top || (numbered_one && !other_one);
}

bool copy_subtree_to_clipboard(db::Engine &engine, TreeClipboard &clipboard, int n) {
    if (!engine.is_open(library::kTempAlias) || !go_to_position(engine, n))
        return false;
    const int end = subtree_end_index(engine, n);
    const bool ok = run_edit(engine, [&] {
        // The clipboard is emptied and refilled with the subtree's records in the same edit.
        // open_library_db then makes the library current again, whether or not the copy worked.
        const bool copied = engine.set_current(library::kTempAlias) && engine.clear()
                            && engine.append(library::kLibraryAlias, position_between(n, end));
        open_library_db(engine);
        return copied;
    });
    // A successful copy replaces any earlier cut mark with a plain copy from this library.
    if (ok)
        clipboard = {false, library_identity(engine)};
    return ok;
}

// Inserts the clipboard's records at n (see paste_subtree), inside the caller's edit.
bool insert_clipboard(db::Engine &engine, const TreeClipboard &clipboard, int n, PastePlace place) {
    db::Database *temp = engine.database(library::kTempAlias);
    if (!temp || !go_to_position(engine, n))
        return false;
    db::Database &db = *engine.current();
    const int parent = db.read_int(field::kParent);
    const int end = subtree_end_index(engine, n);
    const int last = last_position(engine);
    const int next_number = next_item_number(engine);
    // True when the clipboard was filled from another library, compared by library_identity.
    const bool foreign = clipboard.source_library != library_identity(engine);
    const int count = temp->record_count();

    if (count > 0) {
        engine.set_current(library::kTempAlias);
        // low is the clipboard root's old position; every copied position moves by target - low.
        const int low = engine.minimum(field::kPosition).toInt();
        const int root_parent = temp->read_int(field::kParent); // the minimum left the clipboard root current
        // Before puts the subtree at n, pushing n on. AsChild and the remaining place put it after
        // n's subtree. AsChild hangs it under n; the other places give it n's parent.
        const int target = place == PastePlace::Before ? n : end + 1;
        const int new_root_parent = place == PastePlace::AsChild ? n : parent;
        // The clipboard's records keep their positions: they are moved to
        // their new ones once in the library. Only a clipboard from another
        // library is written: its records get new numbers, and keep them.
        QList<int> parents;
        QHash<int, int> numbers; // old 项目编号 -> new, for a clipboard from another library
        bool written = true;
        for (int i = 1; i <= count; ++i) {
            temp->go_to(i);
            parents.append(temp->read_int(field::kParent));
            if (foreign) {
                const int old = temp->read_int(field::kNumber);
                // Each distinct old number gets the next free number in order of first appearance,
                // so copies of one person stay copies: old 12, 40, 12 become next_number,
                // next_number + 1, next_number.
                if (!numbers.contains(old))
                    numbers.insert(old, next_number + int(numbers.size()));
                written = temp->write(field::kNumber, numbers.value(old)) && written;
            }
        }
        open_library_db(engine);
        if (place == PastePlace::Before)
            written = written && shift_positions(engine, db, n, last, count, parent);
        else
            written = written && shift_positions(engine, db, end + 1, last, count, end);
        const int first = record_for_position(db, target);
        // The clipboard records go in as one block starting at record first. Then their positions,
        // and any links above root_parent, move by target - low. Example: positions 3..5 pasted at
        // target 10 become 10..12, and a link to 4 becomes 11.
        if (!written || !engine.insert(library::kTempAlias, first)
            || !engine.shift(first, first + count - 1,
                             {{field::kPosition, target - low}, {field::kParent, target - low, root_parent}}))
            return false;
        // The subtree's root goes under its new parent; a link that pointed
        // further up than the root's parent moves with the positions.
        for (int i = 0; i < count; ++i) {
            // Links inside the subtree point above root_parent and were moved by the shift
            // already. The root's link equals root_parent and becomes new_root_parent.
            if (parents[i] > root_parent)
                continue;
            db.go_to(first + i);
            if (!db.write(field::kParent, parents[i] == root_parent ? new_root_parent : parents[i] - low + target))
                return false;
        }
    }
    if (place != PastePlace::Before)
        mark_ancestors_expanded(engine, n);
    return true;
}

bool cut_subtree_in_place(db::Engine &engine, const TreeClipboard &clipboard) {
    // A cut still holds only when the clipboard came from this library, the cut position still
    // carries the cut's item number, and the subtree there still has the same record count.
    if (!clipboard.cut || clipboard.source_library != library_identity(engine)
        || !go_to_position(engine, clipboard.cut_position)
        || engine.read(field::kNumber).toInt() != clipboard.cut_number)
        return false;
    return subtree_end_index(engine, clipboard.cut_position) - clipboard.cut_position + 1 == clipboard.cut_count;
}

QPair<int, int> cut_range(db::Engine &engine, const TreeClipboard &clipboard) {
    if (!cut_subtree_in_place(engine, clipboard))
        return {-1, -1};
    return {clipboard.cut_position, clipboard.cut_position + clipboard.cut_count - 1};
}

bool paste_subtree(db::Engine &engine, TreeClipboard &clipboard, int n, PastePlace place, int *n_after) {
    if (!engine.database(library::kTempAlias) || !go_to_position(engine, n))
        return false;
    if (clipboard.cut && !cut_subtree_in_place(engine, clipboard))
        clipboard.keep_as_copy(); // the tree changed since the cut: nothing is moved
    const auto [first, last] = cut_range(engine, clipboard);
    const bool move = first >= 0;
    // A cut subtree cannot be pasted into itself.
    if (move && n >= first && n <= last)
        return false;
    const int insert_at = place == PastePlace::Before ? n : subtree_end_index(engine, n) + 1;
    const int count = move ? last - first + 1 : 0;
    // The edit works on a copy, so a failed paste leaves the caller's clipboard untouched.
    TreeClipboard fresh = clipboard;
    const bool ok = run_edit(engine, [&] {
        // A move takes the subtree as it stands now, edits since the cut included.
        if (move && !copy_subtree_to_clipboard(engine, fresh, first))
            return false;
        if (!insert_clipboard(engine, fresh, n, place))
            return false;
        if (move) {
            // When the new copy goes in at or before the old subtree, the old one has moved on by
            // count. Example: first 8, count 3, pasted at 2 puts the old root at 11.
            const int old_root = insert_at <= first ? first + count : first;
            if (!delete_subtree(engine, old_root, 0).deleted
                || !(engine.set_current(library::kTempAlias) && engine.clear()))
                return false;
        }
        return resort_library_file(engine);
    });
    if (!ok)
        return false;
    if (n_after) {
        const int inserted = move ? count : engine.database(library::kTempAlias)->record_count();
        *n_after = n + (place == PastePlace::Before ? inserted : 0) - (move && first < n ? count : 0);
    }
    // After a copy, the clipboard's numbers now belong to this library, so pasting it again keeps
    // them. After a move the clipboard is empty and its source stays as it was.
    if (engine.database(library::kTempAlias)->record_count() > 0)
        clipboard.source_library = library_identity(engine);
    clipboard.keep_as_copy();
    return true;
}

DeleteResult delete_subtree(db::Engine &engine, int n, int shown_record_id) {
    DeleteResult result;
    // The second go_to_position is needed because is_protected_root scans the records and leaves
    // another one current.
    if (!go_to_position(engine, n) || is_protected_root(engine, n) || !go_to_position(engine, n))
        return result;
    db::Database &db = *engine.current();
    const int parent = db.read_int(field::kParent);
    const bool was_person = is_person_image(db.read_int(field::kImage));
    const int end = subtree_end_index(engine, n);
    const int last = last_position(engine);
    const int count = end - n + 1;
    const db::Condition in_subtree = position_between(n, end);
    bool shown_removed = false;
    // Checks whether a record with the shown person's number lies in the subtree. The scan is
    // skipped when shown_record_id is 0.
    for (int i = 1; i <= db.record_count() && shown_record_id != 0; ++i) {
        db.go_to(i);
        shown_removed = shown_removed || (in_subtree(db) && db.read_int(field::kNumber) == shown_record_id);
    }

    const bool ok = run_edit(engine, [&] {
        open_library_db(engine);
        // The nodes after the subtree move up by count, along with links above the parent; those
        // nodes cannot link into the removed range.
        if (!engine.delete_records(in_subtree) || !engine.purge()
            || !shift_positions(engine, db, end + 1, last, -count, parent))
            return false;
        // The parent, when it is an open group, is shown closed from now on.
        if (parent != -1 && engine.find_first([parent](db::Database &d) {
                return d.read_int(field::kPosition) == parent && d.read_int(field::kImage) == kOpenGroupImage;
            })) {
            // find_first left the parent's record current, so these writes go to it.
            if (!write_images(db, kClosedGroupImage) || !db.write(field::kExpanded, false))
                return false;
        }
        return resort_library_file(engine);
    });
    if (!ok)
        return result;
    result.deleted = true;
    result.was_person = was_person;
    result.shown_person_removed = shown_removed;
    // The next sibling moved into the place, else the node before the subtree.
    const bool sibling_moved_up = go_to_position(engine, n) && db.read_int(field::kParent) == parent;
    // Example: after deleting n = 5 under parent 2, position 5 is shown when it now holds a child
    // of 2, else position 4.
    result.show_position = sibling_moved_up ? n : n - 1;
    return result;
}

bool cut_subtree(db::Engine &engine, TreeClipboard &clipboard, int n) {
    if (is_protected_root(engine, n) || !copy_subtree_to_clipboard(engine, clipboard, n) || !go_to_position(engine, n))
        return false;
    // A cut only marks the subtree: its records stay in the library until a paste moves them. The
    // mark's position, number and count let cut_subtree_in_place check later that the subtree is
    // unchanged.
    clipboard.cut = true;
    clipboard.cut_position = n;
    clipboard.cut_number = engine.read(field::kNumber).toInt();
    clipboard.cut_count = subtree_end_index(engine, n) - n + 1;
    return true;
}

} // namespace nexalia::people
