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
    // the record is another copy of the person already shown.
    virtual void show_record(db::Database &rec, bool new_person) { (void)rec, (void)new_person; }
    // Shows again what the page holds for the shown person (after a cancel).
    virtual void redisplay() {}
    // Enters (true) or leaves view mode's lock of the page's own controls.
    virtual void set_edit_mode(bool editing) { (void)editing; }
    // The working copies of the page's lists become the committed ones (after a save) ...
    virtual void commit_working() {}
    // ... or go back to them (after a cancel).
    virtual void restore_working() {}
    // Writes the page's fields into the current record of rec (every copy of
    // the shown person in turn); is_me for the user's own record. False when
    // a write failed.
    virtual bool write_record(db::Database &rec, bool is_me) {
        (void)rec, (void)is_me;
        return true;
    }
    // Empties the page (no person shown).
    virtual void clear() {}
};

} // namespace nexalia::people
