#pragma once

// cInStream: unpacks the values cOutStream packed, from a caller's buffer (not owned, never
// written). It reads the writer's layout as it stands; a read that runs past the end of the
// buffer gives zeroes for the missing bits and marks the stream overflowed, so a caller tests
// HasBufferOverflowed once after reading a message. One thread at a time.

#include <cstdint>

class cInStream {
public:
    cInStream(const void* buffer, int size);

    void Read(bool& value);

    // The mirror of cOutStream::Write(value, bits, compact), bits 0..32: the signed forms
    // extend the sign from bit `bits` - 1, the unsigned forms do not; the result is narrowed
    // to the value's type.
    void Read(int& value, int bits, bool compact);
    void Read(unsigned int& value, int bits, bool compact);
    void Read(char& value, int bits, bool compact);
    void Read(unsigned char& value, int bits, bool compact);
    void Read(short& value, int bits, bool compact);
    void Read(unsigned short& value, int bits, bool compact);

    // Fixed point: with `compact`, a bit 1 then 0 gives 1.0 and 1 then 1 gives 0.0; otherwise
    // intBits + fracBits bits, sign-extended and divided by 2^fracBits.
    void Read(float& value, int intBits, int fracBits, bool compact);
    void Read(int count, float* values, int intBits, int fracBits, bool compact);

    // Raw floats: with `compact`, a bit 1 then 1 gives 1.0 and 1 then 0 gives 0.0; otherwise
    // the 32 bits of the float.
    void Read(float& value, bool compact);
    void Read(int count, float* values, bool compact);

    // Reads the whole text; stores the characters below index `max` when `text` is not null
    // and ends the text at min(length, max - 1). A `max` below 1 stores nothing.
    void Read(char* text, int max);
    void Read(char16_t* text, int max);

    // Moves to the next whole byte, then copies the bytes as they are.
    void ReadRaw(int bytes, void* data);

    // True once any read went past the end of the buffer.
    bool HasBufferOverflowed() const { return m_bOverflowed; }

    // Bits; a position past INT_MAX (only ever past the end of a buffer) reads as INT_MAX.
    int GetCurrentOffset() const;
    // `bit` >= 0; any such offset is safe to read from, past the end too.
    void SetCurrentOffset(int bit);
    // The bits read rounded up to whole bytes.
    int NumBytesRead() const;
    // Moves the position to the end of the buffer.
    void SkipToEnd() { m_nPosition = SizeInBits(); }
    const void* GetBuffer() const { return m_pBuffer; }
    // Bytes.
    int GetBufferSize() const { return m_nSize; }

private:
    // The next `bits` (0..32) bits as the low bits of the result; zeroes past the end.
    uint32_t ReadLowBits(int bits);
    uint32_t ReadSmallOrValue(int bits, bool compact);
    bool ReadBit() { return ReadLowBits(1) != 0; }
    // The narrow integer forms: read as Wide (sign-extended for signed types), then narrowed.
    template <class Narrow, class Wide>
    void ReadNarrowed(Narrow& value, int bits, bool compact)
    {
        Wide wide = 0;
        Read(wide, bits, compact);
        value = static_cast<Narrow>(wide);
    }
    // Moves the position by `bits`; records the overflow when that passes the end.
    void Advance(int64_t bits);
    int64_t SizeInBits() const { return int64_t {m_nSize} * 8; }

    const uint8_t* m_pBuffer;
    int m_nSize; // bytes
    // Bits, in 64 bits so that no offset an int can name overflows when a read adds to it.
    int64_t m_nPosition = 0;
    bool m_bOverflowed = false;
};
