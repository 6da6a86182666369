// The shown person's state between the record and the pages: the list
// fields held as working and committed copies, and the contact texts held
// while the record is edited. No widgets.
#pragma once

#include "db/record_db.h"
#include "state/app_state.h"

namespace nexalia::person_state {

// Parses the list fields of the current record of rec into the committed
// lists and copies them into the working ones. On a change of person the
// selections start on the first entry of each list that has one (0 when
// empty), in both copies; otherwise they stay as they were.
void load_person_lists(AppState &s, const db::Database &rec, bool new_person);
// The working lists and selections become the committed ones (a save) ...
void commit_person_lists(AppState &s);
// ... or go back to them (a cancel).
void restore_person_lists(AppState &s);
// Writes the working lists, serialised, into the current record of rec (they
// become the committed ones once the whole save went through).
bool write_person_lists(const AppState &s, db::Database &rec);

// The contact texts held in edit mode: the 20 contact variants and the
// three further names (英文名, 网名, 昵称).
// Loads them from the current record of rec (entering edit mode) ...
void load_contact_edits(AppState &s, const db::Database &rec);
// ... writes them into it (the save) ...
bool write_contact_edits(const AppState &s, db::Database &rec);
// ... and empties them (after the save).
void clear_contact_edits(AppState &s);

} // namespace nexalia::person_state
