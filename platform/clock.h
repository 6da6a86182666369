// The one source of "now" for the whole program, so tests can set the day.
#pragma once

#include "platform/dates.h"

namespace nexalia::clock {

// Local date and time now (or the fixed value set for tests).
dates::DateTime now();
// Today's date without time of day.
dates::DateTime today();

// Fixes now() to v until reset_clock() is called; with a step, each reading
// moves the fixed time on by step_seconds (a test's clock that runs).
void set_fixed_now(dates::DateTime v, double step_seconds = 0);
void reset_clock();

} // namespace nexalia::clock
