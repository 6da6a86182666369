/*
 * Keeps the single AppState behind a function-local pointer: made on first access if missing,
 * replaced by init_global_arrays and released by free_globals_at_exit.
 */
#include "state/app_state.h"

#include <memory>

namespace nexalia {

namespace {
std::unique_ptr<AppState> &state() {
    static std::unique_ptr<AppState> s;
    return s;
}
} // namespace

AppState &app_state() {
    if (!state())
        init_global_arrays();
    return *state();
}

// Replacing drops the whole previous state, so every field starts again at its default.
void init_global_arrays() { state() = std::make_unique<AppState>(); }

void free_globals_at_exit() { state().reset(); }

} // namespace nexalia
