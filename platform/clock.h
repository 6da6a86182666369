// The one source of "now" for the whole program, so tests can set the day.
#pragma once

#include "platform/dates.h"

namespace nexalia::clock {

// Local date and time now (or the fixed value set for tests).
dates::DateTime now();
// Today's date without time of day.
dates::DateTime today();

// Fixes now() to v until reset_clock() is called.
void set_fixed_now(dates::DateTime v);
void reset_clock();

} // namespace nexalia::clock
