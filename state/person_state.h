// The shown person's lists between the record and the pages, held as working
// and committed copies. No widgets.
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

} // namespace nexalia::person_state
