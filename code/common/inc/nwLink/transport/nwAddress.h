#pragma once

// nwAddress: an opaque transport address, five 32-bit words (a first word and a 16-byte
// body) that only the transport gives meaning to. All zero by default. A plain value.

#include <cstdint>

class nwAddress {
public:
    static constexpr int kBodyWords = 4;

    nwAddress() = default;
    nwAddress(uint32_t first, const uint32_t (&body)[kBodyWords]);

    uint32_t GetFirstWord() const { return m_first; }
    uint32_t GetBodyWord(int index) const { return m_body[index]; } // index 0..3

    // Equal when all five words are.
    bool operator==(const nwAddress& other) const;
    bool operator!=(const nwAddress& other) const { return !(*this == other); }

    // CRC-32 (start value 0xFFFFFFFF) of the 16-byte body only, its words little-endian.
    uint32_t CRC() const;

private:
    uint32_t m_first = 0;
    uint32_t m_body[kBodyWords] = {};
};
