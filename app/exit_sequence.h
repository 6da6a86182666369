// The end of the program: the tree state of the open library reset, every
// database closed, the scratch library files deleted.
#pragma once

#include "db/record_db.h"
#include "state/app_state.h"

namespace nexalia::app {

// Makes "人际库" current and, in every record but the root at position 0,
// clears 展开项目 and turns an open group's images 6/7 back to 4/5. One
// transaction for the whole pass.
void reset_tree_state(db::Engine &engine);

// Steps common to every exit path: the tree-state reset while a library is
// open, all databases closed, the scratch files deleted. Failures are ignored.
void finish_program(AppState &state, db::Engine &engine);

} // namespace nexalia::app
