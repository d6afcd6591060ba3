#pragma once

// cBitmask: a set of 32 flag bits (activation groups, collision masks and the like), with a
// display form and its stored and streamed forms. A plain value; any thread may use its own
// copies.

class cInStream;
class cOutStream;
class cReadBlock;
class cWriteBlock;

class cBitmask {
public:
    // Bytes GetName may write: "1, 2, ..., 32" and the terminator.
    static constexpr int kNameSize = 118;
    // Bytes GetHexName writes: "0x" and eight digits, and the terminator.
    static constexpr int kHexNameSize = 11;

    cBitmask() = default;
    explicit cBitmask(unsigned int mask) : m_mask(mask) {}

    unsigned int GetMask() const { return m_mask; }

    // The bit number is taken modulo 32.
    bool GetBit(int bit) const { return (m_mask >> (bit & 31)) & 1u; }
    void SetBit(int bit, bool value);

    // "<none>" for no bits; otherwise the set bits counted from 1, ascending, separated by
    // ", " (bits 0 and 2 give "1, 3"). out holds at least kNameSize bytes.
    void GetName(char* out) const;
    // "0x%.8X" of the mask; out holds at least kHexNameSize bytes.
    void GetHexName(char* out) const;

    // Stored form: the mask as one 32-bit word.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    // Streamed form: a set bit and one bit holding the mask when it is 0 or 1; otherwise a
    // clear bit and the 32 bits of the mask.
    void Write(cOutStream& stream) const;
    void Read(cInStream& stream);

private:
    unsigned int m_mask = 0; // bit i is flag i, 0..31
};
