// An editable list of records with its selected entry, and the pair of copies
// a page keeps of it for the shown person: the working copy the user edits
// and the committed copy the record holds. Selections are 1-based (the row
// the "√" marks); 0 means none. No widgets.
#pragma once

#include <QList>

#include <algorithm>

namespace nexalia {

template <class T> struct SelectedList {
    QList<T> items;
    int selected = 0;

    bool operator==(const SelectedList &other) const {
        return selected == other.selected && same_items(items, other.items);
    }
    // Element by element: Qt 6.4 compares two empty lists of plain values
    // through memcmp with null pointers.
    static bool same_items(const QList<T> &a, const QList<T> &b) {
        return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend());
    }

    bool has_selection() const { return selected >= 1 && selected <= items.size(); }
    // The selected entry; nullptr when none.
    const T *current() const { return has_selection() ? &items[selected - 1] : nullptr; }
    void select_first() { selected = items.isEmpty() ? 0 : 1; }

    // Appends the record and selects it.
    void append(const T &record) {
        items.append(record);
        selected = int(items.size());
    }
    // An empty list gets the record as its first entry (selected); otherwise
    // the selected entry is replaced. False, and nothing changed, when the
    // selection names no entry.
    bool replace_selected(const T &record) {
        if (items.isEmpty()) {
            append(record);
            return true;
        }
        if (!has_selection())
            return false;
        items[selected - 1] = record;
        return true;
    }
    // Removes the selected entry (nothing when the selection lies beyond the
    // list); the first entry becomes selected, 0 when none remains. False when
    // nothing was selected.
    bool remove_selected() {
        if (selected <= 0)
            return false;
        if (has_selection())
            items.removeAt(selected - 1);
        select_first();
        return true;
    }
    // Moves the selected entry to another list: it leaves this one (whose
    // selection goes to the first entry), and `record`, the entry as it now
    // stands, is appended to `to` and selected there.
    void move_selected_to(SelectedList &to, const T &record) {
        if (has_selection())
            items.removeAt(selected - 1);
        select_first();
        to.append(record);
    }
};

// The working and the committed copy of one list of the shown person.
template <class T> struct EditedList {
    SelectedList<T> working, committed;

    // Both copies become the stored entries. A new person starts on the first
    // entry; the same person, shown again, keeps the selections.
    void load(const QList<T> &stored, bool new_person) {
        committed.items = working.items = stored;
        if (new_person) {
            committed.select_first();
            working.select_first();
        }
    }
    void commit() { committed = working; }
    void restore() { working = committed; }
    void clear() { working = committed = {}; }
    // The user changed the entries (a selection alone is no change to store).
    bool changed() const { return !SelectedList<T>::same_items(working.items, committed.items); }
};

} // namespace nexalia
