#pragma once

#include <cstdint>

// A small random generator with a fixed algorithm (SplitMix64), so that the same seed gives
// the same pictures and data on every machine and with every standard library.
class TSampleRandom
{
public:
    explicit TSampleRandom(uint64_t seed) : FState(seed) {}

    uint64_t Next()
    {
        uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number in [0, 1).
    double Real() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double low, double high) { return low + (high - low) * Real(); }
    // A whole number from low to high inclusive.
    int Int(int low, int high) { return low + int(Next() % uint64_t(high - low + 1)); }
    bool Chance(double p) { return Real() < p; }

    // A seed made from several small numbers, e.g. species id, feature and image number.
    static uint64_t Seed(uint64_t a, uint64_t b = 0, uint64_t c = 0)
    {
        TSampleRandom mix(a * 1000003ull + b * 7919ull + c);
        return mix.Next();
    }

private:
    uint64_t FState;
};
