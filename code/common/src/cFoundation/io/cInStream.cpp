/*
 * Unpacks values from a byte buffer at a bit position, lowest bit of each byte first. The integer
 * and float overloads draw their bits from ReadLowBits, some after a short compact prefix, and
 * text is built from integer reads. Advance moves the position and latches m_bOverflowed once a
 * read passes the end; missing bits read as zero, so callers may read on and test for overflow
 * later.
 */
#include "cFoundation/io/cInStream.h"

#include "cBitWindow.h"

#include "cFoundation/system/cLog.h"
#include "cFoundation/io/cOutStream.h" // cFixedScale

#include <algorithm>
#include <bit>
#include <cassert>
#include <climits>
#include <cstring>

namespace {

// The low `bits` bits of `value` as a two's-complement number.
int32_t SignExtend(uint32_t value, int bits)
{
    // Without this, the shift below would have a negative count, which is undefined.
    if (bits <= 0) {
        return 0;
    }
    if (bits >= 32) {
        return static_cast<int32_t>(value);
    }
    const uint32_t signBit = 1u << (bits - 1);
    const uint32_t field = value & ((signBit << 1) - 1u);
    // Flipping the sign bit and subtracting it carries the sign upwards. With 4 bits, 15 becomes 7
    // - 8 = -1, while 5 becomes 13 - 8 = 5.
    return static_cast<int32_t>((field ^ signBit) - signBit);
}

template <typename Char>
void ReadText(cInStream& in, Char* text, int max, int bitsPerChar)
{
    unsigned short length = 0;
    in.Read(length, 16, true);
    for (int i = 0; i < length; ++i) {
        unsigned int character = 0;
        in.Read(character, bitsPerChar, false);
        // Characters that do not fit, or have no destination, are still consumed, so the next read
        // starts at the right bit.
        if (text != nullptr && i < max) {
            text[i] = static_cast<Char>(character);
        }
    }
    if (text != nullptr && max > 0) {
        // With length 10 and max 4 this overwrites the fourth character, leaving three and the
        // terminator.
        text[std::min<int>(length, max - 1)] = 0;
    }
}

} // namespace

// Keeps the pointer without copying the data, so the buffer must outlive the stream.
cInStream::cInStream(const void* buffer, int size)
    : m_pBuffer(static_cast<const uint8_t*>(buffer))
    , m_nSize(size)
{
}

// The position moves on even past the end, but the warning comes once. Ending exactly at the last
// bit is no overflow.
void cInStream::Advance(int64_t bits)
{
    assert(bits >= 0 && "cInStream: negative bit count");
    m_nPosition += bits;
    if (!m_bOverflowed && m_nPosition > SizeInBits()) {
        m_bOverflowed = true;
        cLogWarn_("cInStream: read past the end of its %d bytes.", m_nSize);
    }
}

int cInStream::GetCurrentOffset() const
{
    return static_cast<int>(std::min<int64_t>(m_nPosition, INT_MAX));
}

// Moving back does not clear m_bOverflowed.
void cInStream::SetCurrentOffset(int bit)
{
    assert(bit >= 0 && "cInStream: negative position");
    m_nPosition = bit;
}

// A byte begun counts as read: 9 bits give 2.
int cInStream::NumBytesRead() const
{
    return static_cast<int>(std::min<int64_t>((m_nPosition + 7) / 8, INT_MAX));
}

uint32_t cInStream::ReadLowBits(int bits)
{
    assert(bits >= 0 && bits <= 32 && "cInStream: more than 32 bits of a value");
    const int64_t first = m_nPosition;
    Advance(bits);
    const int64_t byte = first >> 3;
    // The quick path loads a whole window, so besides the wanted bits all of its kBytes must lie
    // inside the buffer. Near the end the loop below gathers the bits byte by byte.
    if (first + bits <= SizeInBits() && byte + cBitWindow::kBytes <= m_nSize) {
        return static_cast<uint32_t>((cBitWindow::Load(m_pBuffer + byte) >> (first & 7)) & cBitWindow::LowMask(bits));
    }
    const int available = static_cast<int>(std::clamp<int64_t>(SizeInBits() - first, 0, bits));
    uint32_t value = 0;
    for (int done = 0; done < available;) {
        const int64_t bit = first + done;
        const int shift = static_cast<int>(bit & 7);
        // Five bits from bit 6 come as two from the first byte and three from the next, the latter
        // placed at bit 2 of the value.
        const int count = std::min(8 - shift, available - done);
        const uint32_t chunk = (static_cast<uint32_t>(m_pBuffer[bit >> 3]) >> shift) & ((1u << count) - 1u);
        value |= chunk << done;
        done += count;
    }
    return value;
}

uint32_t cInStream::ReadSmallOrValue(int bits, bool compact)
{
    // A set flag means that the next bit is the value, so 0 and 1 cost two bits in all. Fields
    // under 3 bits carry no flag, as it could save nothing.
    if (compact && bits >= 3 && ReadBit()) {
        return ReadBit() ? 1u : 0u;
    }
    return ReadLowBits(bits);
}

void cInStream::Read(bool& value)
{
    value = ReadBit();
}

void cInStream::Read(int& value, int bits, bool compact)
{
    value = SignExtend(ReadSmallOrValue(bits, compact), bits);
}

void cInStream::Read(unsigned int& value, int bits, bool compact)
{
    value = ReadSmallOrValue(bits, compact);
}

void cInStream::Read(char& value, int bits, bool compact)
{
    ReadNarrowed<char, int>(value, bits, compact);
}

void cInStream::Read(unsigned char& value, int bits, bool compact)
{
    ReadNarrowed<unsigned char, unsigned int>(value, bits, compact);
}

void cInStream::Read(short& value, int bits, bool compact)
{
    ReadNarrowed<short, int>(value, bits, compact);
}

void cInStream::Read(unsigned short& value, int bits, bool compact)
{
    ReadNarrowed<unsigned short, unsigned int>(value, bits, compact);
}

void cInStream::Read(float& value, int intBits, int fracBits, bool compact)
{
    if (compact && ReadBit()) {
        value = ReadBit() ? 0.0f : 1.0f;
        return;
    }
    const int bits = intBits + fracBits;
    // The sign is the top bit of the combined field, so intBits includes it, and both widths
    // together may not exceed 32.
    value = static_cast<float>(SignExtend(ReadLowBits(bits), bits)) / cFixedScale(fracBits);
}

void cInStream::Read(int count, float* values, int intBits, int fracBits, bool compact)
{
    for (int i = 0; i < count; ++i) {
        Read(values[i], intBits, fracBits, compact);
    }
}

void cInStream::Read(float& value, bool compact)
{
    if (compact && ReadBit()) {
        value = ReadBit() ? 1.0f : 0.0f;
        return;
    }
    // Takes the 32 bits as the float's own pattern, so no rounding occurs.
    value = std::bit_cast<float>(ReadLowBits(32));
}

void cInStream::Read(int count, float* values, bool compact)
{
    for (int i = 0; i < count; ++i) {
        Read(values[i], compact);
    }
}

void cInStream::Read(char* text, int max)
{
    ReadText(*this, text, max, 8);
}

void cInStream::Read(char16_t* text, int max)
{
    ReadText(*this, text, max, 16);
}

void cInStream::ReadRaw(int bytes, void* data)
{
    assert(bytes >= 0 && "cInStream: negative byte count");
    // Raw data starts on a byte boundary: position 13 moves to 16, and the bits between are
    // skipped.
    m_nPosition = (m_nPosition + 7) & ~int64_t {7};
    const int64_t first = m_nPosition / 8;
    Advance(int64_t {bytes} * 8);
    const int available = static_cast<int>(std::clamp<int64_t>(m_nSize - first, 0, bytes));
    uint8_t* out = static_cast<uint8_t*>(data);
    if (available > 0) {
        std::memcpy(out, m_pBuffer + first, static_cast<size_t>(available));
    }
    // Zeroes what the buffer could not supply, so data is filled for its full length even after an
    // overflow.
    std::fill(out + available, out + bytes, uint8_t {0});
}
