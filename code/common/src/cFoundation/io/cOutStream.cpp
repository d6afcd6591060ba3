/*
 * Packs values into a byte buffer bit by bit, lowest bit first. The typed Write forms end in
 * WriteLowBits, which stores through a 64-bit window or, near the buffer's end, through WriteBits
 * and StoreBits. Each store first calls Advance, which moves the position and latches the overflow
 * flag, after which nothing more is stored. The CRC is worked out late: m_nCRCMark is where the
 * summed bits end, and the bits from there to the position are still pending.
 */
#include "cFoundation/io/cOutStream.h"

#include "cBitWindow.h"

#include "cFoundation/io/cCRC.h"
#include "cFoundation/system/cFloatToInt.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <string_view>
#include <type_traits>

namespace {

// Copies `bits` bits from the start of `source` to stream bit `first` of `target`, leaving
// every other bit of the touched bytes as it was.
void StoreBits(uint8_t* target, int first, const uint8_t* source, int bits)
{
    const int shift = first & 7;
    for (int i = 0, at = first >> 3; bits > 0; ++i, ++at, bits -= 8) {
        const int count = std::min(bits, 8);
        // With first = 13 and 5 bits, shift is 5 and fieldMask 0x3E0: three bits land at the top
        // of byte 1 and the other two at the bottom of byte 2.
        const uint32_t fieldMask = ((1u << count) - 1u) << shift; // up to 15 bits
        const uint32_t field = (static_cast<uint32_t>(source[i]) << shift) & fieldMask;
        target[at] = static_cast<uint8_t>((target[at] & ~fieldMask) | field);
        if (shift + count > 8) {
            target[at + 1] = static_cast<uint8_t>((target[at + 1] & ~(fieldMask >> 8)) | (field >> 8));
        }
    }
}

template <typename Char>
void WriteText(cOutStream& out, const Char* text, int bitsPerChar)
{
    const std::basic_string_view<Char> view = text != nullptr ? std::basic_string_view<Char>(text) : std::basic_string_view<Char>();
    // The length field holds 16 bits; only as many characters as it says follow.
    const unsigned int length = static_cast<unsigned int>(view.size() % 65536);
    out.Write(length, 16, true);
    for (unsigned int i = 0; i < length; ++i) {
        out.Write(static_cast<unsigned int>(static_cast<std::make_unsigned_t<Char>>(view[i])), bitsPerChar, false);
    }
}

// q = value × 2^fracBits rounded half away from zero, in single precision as the reader expects.
int64_t ToFixed(float value, int fracBits)
{
    const float scaled = value * cFixedScale(fracBits);
    return cTruncateToInt(scaled < 0.0f ? scaled - 0.5f : scaled + 0.5f);
}

int64_t FixedOne(int fracBits)
{
    assert(fracBits >= 0 && fracBits < 32 && "cOutStream: fixed-point fraction bits out of range");
    return int64_t {1} << fracBits;
}

} // namespace

float cFixedScale(int fracBits)
{
    return std::ldexp(1.0f, fracBits);
}

cOutStream::cOutStream(void* buffer, int size, bool crc)
    : m_pBuffer(static_cast<uint8_t*>(buffer))
    , m_nSize(size)
    , m_bCRCEnabled(crc)
{
}

bool cOutStream::Advance(int bits)
{
    assert(bits >= 0 && "cOutStream: negative bit count");
    // The position moves on even when the write does not fit, so it keeps counting the bits asked
    // for; nothing here clears the flag once it is set.
    m_nPosition += bits;
    if (!m_bOverflowed && m_nPosition > m_nSize * 8) {
        m_bOverflowed = true;
    }
    return !m_bOverflowed;
}

void cOutStream::WriteBits(const void* data, int bits)
{
    const int first = m_nPosition;
    if (Advance(bits)) {
        StoreBits(m_pBuffer, first, static_cast<const uint8_t*>(data), bits);
    }
}

void cOutStream::WriteRaw(int bytes, const void* data)
{
    // Rounds up to a whole byte, 13 to 16 for instance; the bits passed over keep what the buffer
    // held.
    m_nPosition = (m_nPosition + 7) & ~7;
    WriteBits(data, bytes * 8);
}

bool cOutStream::ValidateWrite(int bits)
{
    return Advance(bits);
}

void cOutStream::WriteLowBits(uint32_t value, int bits)
{
    assert(bits >= 0 && bits <= 32 && "cOutStream: more than 32 bits of a value");
    const int first = m_nPosition;
    const int byte = first >> 3;
    // The window is written back as a whole, so all its bytes must lie in the buffer. A shift of
    // at most 7 plus 32 value bits takes 39 of its 64 bits.
    if (byte + cBitWindow::kBytes <= m_nSize) {
        if (Advance(bits)) {
            const int shift = first & 7;
            const uint64_t mask = cBitWindow::LowMask(bits) << shift;
            const uint64_t window = cBitWindow::Load(m_pBuffer + byte);
            cBitWindow::Store(m_pBuffer + byte, (window & ~mask) | ((uint64_t {value} << shift) & mask));
        }
        return;
    }
    const uint8_t bytes[4] = {
        static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    WriteBits(bytes, bits);
}

void cOutStream::Write(bool value)
{
    WriteLowBits(value ? 1u : 0u, 1);
}

void cOutStream::WriteSmallOrValue(uint32_t value, int bits, bool compact)
{
    // A flag bit, then one bit telling 0 from 1: two bits for a small value, bits + 1 for another.
    // Below 3 bits that saves nothing, so no flag is written.
    if (compact && bits >= 3) {
        const bool small = value <= 1;
        Write(small);
        if (small) {
            Write(value == 1);
            return;
        }
    }
    WriteLowBits(value, bits);
}

// The narrower forms widen with their sign or with zeros; either way the pattern is 0 or 1
// exactly when the value is.
void cOutStream::Write(int value, int bits, bool compact)
{
    WriteSmallOrValue(static_cast<uint32_t>(value), bits, compact);
}

void cOutStream::Write(unsigned int value, int bits, bool compact)
{
    WriteSmallOrValue(value, bits, compact);
}

void cOutStream::Write(char value, int bits, bool compact)
{
    Write(static_cast<int>(value), bits, compact);
}

void cOutStream::Write(unsigned char value, int bits, bool compact)
{
    Write(static_cast<unsigned int>(value), bits, compact);
}

void cOutStream::Write(short value, int bits, bool compact)
{
    Write(static_cast<int>(value), bits, compact);
}

void cOutStream::Write(unsigned short value, int bits, bool compact)
{
    Write(static_cast<unsigned int>(value), bits, compact);
}

void cOutStream::Write(float value, int intBits, int fracBits, bool compact)
{
    const int64_t q = ToFixed(value, fracBits);
    if (compact) {
        const bool zero = q == 0;
        const bool one = q == FixedOne(fracBits);
        Write(zero || one);
        if (zero || one) {
            // The second bit is set for zero here, the reverse of the integer and plain float
            // forms, where it is set for one.
            Write(zero);
            return;
        }
    }
    // A negative q keeps its low bits in two's complement: -1.5 with 4 fraction bits is -24, which
    // 8 bits in all hold as 0xE8.
    WriteLowBits(static_cast<uint32_t>(q), intBits + fracBits);
}

void cOutStream::Write(int count, const float* values, int intBits, int fracBits, bool compact)
{
    for (int i = 0; i < count; ++i) {
        Write(values[i], intBits, fracBits, compact);
    }
}

void cOutStream::Write(float value, bool compact)
{
    if (compact) {
        // -0.0f equals 0.0f, so compact form drops its sign; NaN fails both tests and goes out as
        // its 32 bits.
        const bool small = value == 0.0f || value == 1.0f;
        Write(small);
        if (small) {
            Write(value == 1.0f);
            return;
        }
    }
    WriteLowBits(std::bit_cast<uint32_t>(value), 32);
}

void cOutStream::Write(int count, const float* values, bool compact)
{
    for (int i = 0; i < count; ++i) {
        Write(values[i], compact);
    }
}

void cOutStream::Write(const char* text)
{
    WriteText(*this, text, 8);
}

void cOutStream::Write(const char16_t* text)
{
    WriteText(*this, text, 16);
}

void cOutStream::BringCRCUpToDate()
{
    if (m_nCRCMark == m_nPosition) {
        return;
    }
    // After an overflow the position runs past the buffer; the CRC never reads beyond it.
    const int end = std::min(m_nPosition, m_nSize * 8);
    // Continues from the earlier sum over the pending bits alone. After an overflow the mark may
    // lie past the buffer too; clamping it gives an empty stretch.
    m_nCRC = cCRC::Calc(m_pBuffer, std::min(m_nCRCMark, end), end, m_nCRC);
    m_nCRCMark = m_nPosition;
}

void cOutStream::SetCurrentOffset(int bit)
{
    assert(bit >= 0 && "cOutStream: negative position");
    if (m_bCRCEnabled) {
        // Pending bits have to be summed before the jump, as the mark moves along with the
        // position.
        BringCRCUpToDate();
    }
    m_nPosition = bit;
    m_nCRCMark = bit;
}

void cOutStream::EnableCRC(bool enable)
{
    m_bCRCEnabled = enable;
    if (enable) {
        // Bits written while the CRC was off stay out of it; the sum goes on from its earlier
        // value.
        m_nCRCMark = m_nPosition;
    }
}

void cOutStream::ResetCRC()
{
    m_nCRC = 0;
    m_nCRCMark = m_nPosition;
}

bool cOutStream::PauseCRC()
{
    const bool wasEnabled = m_bCRCEnabled;
    if (wasEnabled) {
        BringCRCUpToDate();
    }
    m_bCRCEnabled = false;
    return wasEnabled;
}

unsigned int cOutStream::GetCRC()
{
    if (m_bCRCEnabled) {
        BringCRCUpToDate();
    }
    return m_nCRC;
}

bool cOutStream::IsZero(float value, int fracBits)
{
    // Truncation makes every value less than one step from zero count as zero: with 4 fraction
    // bits, those between -0.0625 and 0.0625.
    return cTruncateToInt(value * cFixedScale(fracBits)) == 0;
}

bool cOutStream::IsOne(float value, int fracBits)
{
    return cTruncateToInt(value * cFixedScale(fracBits)) == FixedOne(fracBits);
}
