// Puts the upper halves of the AVX registers in use, as Qt's painting leaves
// them. Header only; call it only where vector_state::observable().
#pragma once

namespace nexalia::testing {

inline void use_upper_halves() {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");
#endif
}

} // namespace nexalia::testing
