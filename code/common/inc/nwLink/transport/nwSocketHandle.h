#pragma once

// nwSocketHandle: one 32-bit word naming a socket: its slot in the low 16 bits and a random
// tag with bit 0 set in the high 16 bits; 0 is the null handle. nwSocket resolves it.

#include <cstdint>

class nwSocketHandle {
public:
    nwSocketHandle() = default;
    explicit nwSocketHandle(uint32_t word) : m_word(word) {}

    uint32_t GetWord() const { return m_word; }
    bool IsNull() const { return m_word == 0; }
    int GetSlot() const { return static_cast<int>(m_word & 0xFFFFu); }
    bool operator==(const nwSocketHandle& other) const { return m_word == other.m_word; }
    bool operator!=(const nwSocketHandle& other) const { return m_word != other.m_word; }

private:
    uint32_t m_word = 0;
};
