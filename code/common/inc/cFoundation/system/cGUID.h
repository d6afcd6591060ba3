#pragma once

// cGUID: the 64-bit identity of a data object, two 32-bit words in order. A plain value
// that any thread may copy; {0, 0} means no GUID. Its text form "%08X%08X" names data
// files. cGUIDT<T> is the same value typed for the class it identifies.

#include <cstdint>

class cInStream;
class cOutStream;
class cReadBlock;
class cWriteBlock;

class cGUID {
public:
    static constexpr int kTextLength = 16; // hexadecimal digits of the text form, word0 first
    static constexpr unsigned int kStoredSize = 8; // bytes of the block form, as an array element

    constexpr cGUID() = default;
    constexpr cGUID(uint32_t first, uint32_t second) : word0(first), word1(second) {}

    void Set(uint32_t first, uint32_t second)
    {
        word0 = first;
        word1 = second;
    }
    // Two hexadecimal numbers of up to 8 digits each, word0 first; {0, 0} when text is null
    // or holds no number, and word1 0 when it holds only one.
    void Set(const char* text);
    // buffer holds at least kTextLength + 1 characters; returns buffer.
    char* GetText(char* buffer) const;

    // False only for {0, 0}.
    constexpr bool IsValid() const { return word0 != 0 || word1 != 0; }

    constexpr bool operator==(const cGUID& other) const { return word0 == other.word0 && word1 == other.word1; }
    constexpr bool operator!=(const cGUID& other) const { return !(*this == other); }

    // By word0, then word1.
    constexpr bool operator<(const cGUID& other) const
    {
        return word0 != other.word0 ? word0 < other.word0 : word1 < other.word1;
    }

    // A new identity from 128 random bits d0..d3 of the system: {d0 ^ d2, d1 ^ d3}, drawn
    // again while that is {0, 0}. Any thread.
    static cGUID Generate();

    // word0, then word1, 32 bits each.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);
    // Each word in the 32-bit compact form (cOutStream::Write(value, 32, true)).
    void Write(cOutStream& stream) const;
    void Read(cInStream& stream);

    uint32_t word0 = 0;
    uint32_t word1 = 0;
};

template <class T>
class cGUIDT : public cGUID {
public:
    using cGUID::cGUID;
    constexpr cGUIDT() = default;
    constexpr explicit cGUIDT(const cGUID& guid) : cGUID(guid) {}
};
