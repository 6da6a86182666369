// One record page's share of the shown person: each page that shows fields
// of a person record implements it, and the record session calls the pages
// in page order. No widgets here, so the session's rules can be followed
// without knowing any page.
#pragma once

#include "db/record_db.h"

namespace nexalia::people {

class RecordPart {
public:
    virtual ~RecordPart() = default;

    // Fills the page from the current record of rec; new_person is false when
    // the record is another copy of the person already shown. A page with
    // lists sets both their copies, working and committed, from the record; a
    // new person's lists start on their first entry.
    virtual void show_record(db::Database &rec, bool new_person) { (void)rec, (void)new_person; }
    // Shows again what the page holds for the shown person (after a cancel).
    virtual void redisplay() {}
    // The one place that locks (view mode) or unlocks the page's own
    // controls; called for every page at start-up, after a clear and on every
    // change of mode.
    virtual void set_edit_mode(bool editing) { (void)editing; }
    // Writes the page's fields and its working lists into the current record
    // of rec (every copy of the shown person in turn; is_me for the user's own
    // record). A field the user did not change keeps its stored bytes. False
    // when a write failed; the save then changes nothing, the working lists
    // included.
    virtual bool write_record(db::Database &rec, bool is_me) {
        (void)rec, (void)is_me;
        return true;
    }
    // The whole save went through: the working lists become the committed ones ...
    virtual void commit_working() {}
    // ... or, after a cancel, go back to them.
    virtual void restore_working() {}
    // Empties the page and every list of the shown person (no person shown).
    virtual void clear() {}
};

} // namespace nexalia::people
