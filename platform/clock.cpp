#include "platform/clock.h"

#include <atomic>
#include <cmath>

namespace nexalia::clock {

namespace {

// Read from the mail worker as well as the user-interface thread.
std::atomic<bool> fixed{false};
std::atomic<dates::DateTime> fixed_value{0.0};
std::atomic<double> fixed_step{0.0}; // in days

} // namespace

dates::DateTime now() {
    if (fixed.load())
        return fixed_value.fetch_add(fixed_step.load());
    return dates::from_qdatetime(QDateTime::currentDateTime());
}

dates::DateTime today() { return dates::from_qdate(dates::to_qdate(now())); }

void set_fixed_now(dates::DateTime v, double step_seconds) {
    fixed_value.store(v);
    fixed_step.store(step_seconds / 86400.0);
    fixed.store(true);
}

void reset_clock() { fixed.store(false); }

} // namespace nexalia::clock
