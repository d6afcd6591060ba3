#pragma once

// cGUID: the 64-bit identity of a data object, two 32-bit words in order. A plain value
// that any thread may copy; {0, 0} means no GUID.

#include <cstdint>

class cGUID {
public:
    constexpr cGUID() = default;
    constexpr cGUID(uint32_t first, uint32_t second) : word0(first), word1(second) {}

    // False only for {0, 0}.
    constexpr bool IsValid() const { return word0 != 0 || word1 != 0; }

    constexpr bool operator==(const cGUID& other) const { return word0 == other.word0 && word1 == other.word1; }
    constexpr bool operator!=(const cGUID& other) const { return !(*this == other); }

    // By word0, then word1.
    constexpr bool operator<(const cGUID& other) const
    {
        return word0 != other.word0 ? word0 < other.word0 : word1 < other.word1;
    }

    uint32_t word0 = 0;
    uint32_t word1 = 0;
};
