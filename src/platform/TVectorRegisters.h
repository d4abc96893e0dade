#pragma once

// The upper halves of the processor's vector registers. Qt's string hash runs 256-bit AES
// instructions on processors that have them and returns with the upper halves still in use;
// until something clears them, the SSE instructions of Qt, SQLite and the program run markedly
// slower (loading 65,535 species took 40 % longer). Nothing else clears them on
// processors whose C library uses only the extra AVX-512 registers.
class TVectorRegisters
{
public:
    // Marks the upper halves unused; does nothing on a processor without AVX. Costs about a
    // cycle: call it where a long run of work starts or repeats. Every vector register is
    // scratch across a call, so no caller loses a value.
    static void ClearUpperHalves();
};
