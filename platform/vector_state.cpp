#include "platform/vector_state.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace nexalia::vector_state {

#if defined(__x86_64__) || defined(__i386__)

namespace {

// AVX that the processor has and the system saves: the program also runs
// where it has not, and then there is nothing to clear.
bool has_avx() {
    static const bool avx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
    return avx;
}

__attribute__((target("avx"))) void zero_upper() { _mm256_zeroupper(); }

} // namespace

void clear() {
    if (has_avx())
        zero_upper();
}

bool observable() {
    static const bool tells = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        return has_avx() && __get_cpuid_count(0xd, 1, &a, &b, &c, &d) && (a & 4) != 0;
    }();
    return tells;
}

bool in_use() {
    if (!observable())
        return false;
    unsigned low = 0, high = 0;
    // Bit 2 of the state components in use: the upper halves of YMM0-15.
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low & 4) != 0;
}

#else

void clear() {}
bool observable() { return false; }
bool in_use() { return false; }

#endif

} // namespace nexalia::vector_state
