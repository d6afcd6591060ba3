#pragma once

// cOutStream: packs values bit by bit into a caller's buffer (not owned) for network messages,
// replication and save-game capture. Stream bit p lies in byte p / 8 at bit p % 8 from the
// least significant bit; a value's low bits go out in order of significance. The writer never
// writes past its buffer: it records the overflow and goes on counting bits, so the position
// tells what the whole message would need. It can keep a CRC of the bits written, brought up
// to date lazily. One thread at a time.

#include <cstdint>

class cOutStream {
public:
    // `buffer` may be null with size 0 to measure a message without storing it.
    cOutStream(void* buffer, int size, bool crc);

    void Write(bool value);

    // The low `bits` (0..32) bits of the value, two's complement for negative values. With
    // `compact` and bits >= 3, a flag bit first: 1 when the value is 0 or 1, then one bit
    // holding it and nothing more; 0 otherwise, then the `bits` bits.
    void Write(int value, int bits, bool compact);
    void Write(unsigned int value, int bits, bool compact);
    void Write(char value, int bits, bool compact);
    void Write(unsigned char value, int bits, bool compact);
    void Write(short value, int bits, bool compact);
    void Write(unsigned short value, int bits, bool compact);

    // Fixed point: q = value × 2^fracBits rounded half away from zero, in intBits + fracBits
    // (at most 32) bits; intBits counts the sign bit, and a q that needs more bits is cut to
    // its low bits. With `compact`, q = 0 goes out as bits 1, 1 and q = 2^fracBits (1.0) as
    // bits 1, 0; any other q after a bit 0. fracBits 0..31.
    void Write(float value, int intBits, int fracBits, bool compact);
    void Write(int count, const float* values, int intBits, int fracBits, bool compact);

    // The float's 32 bits. With `compact`, exactly 0.0 and 1.0 go out as a bit 1 and then a
    // bit that is 1 for 1.0 (the opposite sense of the fixed-point form); anything else after
    // a bit 0.
    void Write(float value, bool compact);
    void Write(int count, const float* values, bool compact);

    // The length modulo 65536 as Write(length, 16, true), then that many characters of 8 or 16
    // bits. A null text goes out as the empty text.
    void Write(const char* text);
    void Write(const char16_t* text);

    // The low `bits` bits of the bytes at `data`, byte 0 first. Every writer ends here: the
    // position advances first, and the bits are stored only while everything so far fits;
    // the other bits of the touched bytes keep their values.
    void WriteBits(const void* data, int bits);
    // Moves to the next whole byte, then the bytes as they are; like every writer it still
    // counts them once the stream has overflowed.
    void WriteRaw(int bytes, const void* data);
    // Advances by `bits` without storing anything; false once the stream has overflowed.
    bool ValidateWrite(int bits);

    bool HasBufferOverflowed() const { return m_bOverflowed; }
    bool IsDirty() const { return m_bDirty; }
    void SetDirty(bool dirty) { m_bDirty = dirty; }

    // Bits.
    int GetCurrentOffset() const { return m_nPosition; }
    // Brings the CRC up to date, then moves the position and the CRC mark to `bit` (>= 0);
    // later writes overwrite what lies there.
    void SetCurrentOffset(int bit);
    // The bits counted so far rounded up to whole bytes (more than the buffer after an overflow).
    int NumBytesWritten() const { return (m_nPosition + 7) / 8; }
    void* GetBuffer() const { return m_pBuffer; }
    // Bytes.
    int GetBufferSize() const { return m_nSize; }

    // The CRC covers the bits written while it is enabled, from where it was last enabled,
    // reset or cut; each bring-up-to-date (GetCRC, PauseCRC, SetCurrentOffset) cuts the stream
    // there, so both ends of a link must cut at the same places. Enabling moves the mark to the
    // position without bringing the value up to date.
    void EnableCRC(bool enable);
    // Value 0 from the current position.
    void ResetCRC();
    // Brings the CRC up to date and disables it; returns whether it was enabled.
    bool PauseCRC();
    // Brings the CRC up to date when enabled; the stored value otherwise.
    unsigned int GetCRC();

    // Whether value × 2^fracBits cut toward zero is 0, or is 2^fracBits. They truncate where
    // the writer rounds, so a value can pass IsZero and still go out as a non-zero q.
    static bool IsZero(float value, int fracBits);
    static bool IsOne(float value, int fracBits);

private:
    void WriteLowBits(uint32_t value, int bits);
    void WriteSmallOrValue(uint32_t value, int bits, bool compact);
    // Moves the position by `bits` and records an overflow when the bytes no longer fit;
    // true when the bits may be stored.
    bool Advance(int bits);
    void BringCRCUpToDate();

    uint8_t* m_pBuffer;
    int m_nSize; // bytes
    int m_nPosition = 0; // bits
    unsigned int m_nCRC = 0;
    bool m_bCRCEnabled;
    bool m_bDirty = false;
    bool m_bOverflowed = false;
    int m_nCRCMark = 0; // bits: the CRC value covers the stream up to here
};

// 2^fracBits in single precision: the scale of the fixed-point forms.
float cFixedScale(int fracBits);

