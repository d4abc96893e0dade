/*
 * Clears the upper halves of the vector registers with vzeroupper, but only where a CPU check,
 * made once on the first call, finds AVX; other architectures get an empty function.
 */
#include "TVectorRegisters.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace {
__attribute__((target("avx"))) void zeroUpper()
{
    _mm256_zeroupper();
}

bool hasAvx()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}
} // namespace

void TVectorRegisters::ClearUpperHalves()
{
    static const bool avx = hasAvx();
    if (avx)
        zeroUpper();
}
#else
void TVectorRegisters::ClearUpperHalves() {}
#endif
