#pragma once

// nwConnectionHandle: one 32-bit word naming a connection of a socket: its index in the
// socket's connection table in the low byte, the socket's slot in the next byte and a
// random tag with bit 0 set in the high 16 bits; 0 is the null handle. nwSocket resolves it
// (nwSocket::GetConnection), and a handle whose tag no longer matches resolves to nothing.

#include <cstdint>

class nwConnectionHandle {
public:
    nwConnectionHandle() = default;
    explicit nwConnectionHandle(uint32_t word) : m_word(word) {}
    // tag's bit 0 is forced to 1, so the handle is never null.
    static nwConnectionHandle Make(uint16_t tag, int socketIndex, int connectionIndex)
    {
        return nwConnectionHandle((uint32_t {tag} | 1u) << 16 | (uint32_t(socketIndex) & 0xFFu) << 8
            | (uint32_t(connectionIndex) & 0xFFu));
    }

    uint32_t GetWord() const { return m_word; }
    bool IsNull() const { return m_word == 0; }
    int GetConnectionIndex() const { return static_cast<int>(m_word & 0xFFu); }
    int GetSocketIndex() const { return static_cast<int>((m_word >> 8) & 0xFFu); }
    bool operator==(const nwConnectionHandle& other) const { return m_word == other.m_word; }
    bool operator!=(const nwConnectionHandle& other) const { return m_word != other.m_word; }

private:
    uint32_t m_word = 0;
};
