/*
 * Wraps a 256-bit std::bitset so that every member test and change is checked against 0..255, with
 * union and intersection done bit by bit on the whole set.
 */
#pragma once

#include <bitset>
#include <initializer_list>

// A set of the numbers 0..255. Carries update codes, sets of feature states and location sets.
class TByteSet
{
public:
    TByteSet() = default;
    // Out-of-range numbers in the list are dropped silently, so {3, 300} holds only 3.
    TByteSet(std::initializer_list<int> members)
    {
        for (int m : members)
            include(m);
    }

    // Numbers outside 0..255 are never members, so contains(-1) or contains(300) gives false
    // rather than reaching bitset's own range check.
    bool contains(int member) const { return inRange(member) && FBits.test(member); }
    void include(int member)
    {
        if (inRange(member))
            FBits.set(member);
    }
    void exclude(int member)
    {
        if (inRange(member))
            FBits.reset(member);
    }
    bool isEmpty() const { return FBits.none(); }
    int count() const { return static_cast<int>(FBits.count()); }
    void clear() { FBits.reset(); }

    TByteSet& operator+=(const TByteSet& other)
    {
        FBits |= other.FBits;
        return *this;
    }
    TByteSet operator+(const TByteSet& other) const
    {
        TByteSet r = *this;
        r += other;
        return r;
    }
    TByteSet operator*(const TByteSet& other) const
    {
        TByteSet r;
        r.FBits = FBits & other.FBits;
        return r;
    }
    bool operator==(const TByteSet& other) const = default;

private:
    static bool inRange(int member) { return member >= 0 && member < 256; }
    std::bitset<256> FBits;
};
