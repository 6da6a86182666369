/*
 * Checks that vector_state::clear ends the processor's use of the upper vector halves and leaves
 * already clean state clean. It is skipped where that state cannot be observed.
 */
#include "platform/vector_state.h"
#include "tests/support/upper_halves.h"

#include <gtest/gtest.h>

namespace nexalia {
namespace {

TEST(VectorState, ClearEndsTheUseOfTheUpperHalves) {
    if (!vector_state::observable())
        GTEST_SKIP() << "this processor does not tell whether the upper halves are in use";
    testing::use_upper_halves();
    // Asserted, so a helper that failed to dirty the state cannot make the later checks pass
    // trivially.
    ASSERT_TRUE(vector_state::in_use());
    vector_state::clear();
    EXPECT_FALSE(vector_state::in_use());
    // Clearing clean state keeps it clean.
    vector_state::clear();
    EXPECT_FALSE(vector_state::in_use());
}

} // namespace
} // namespace nexalia
