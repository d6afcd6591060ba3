#include "cFoundation/text/cName.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/text/cString.h"
#include "cFoundation/io/cWriteBlock.h"

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kFormatBufferSize = 40; // what Set formats into, terminator included

constexpr int kNameWordBytes = 8;

uint32_t WordAt(const char* bytes)
{
    uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}

// The bytes of a word that lie before the end of the text, `kept` bytes from its start on
// (any count; at most 8 matter). Without branches: name lengths vary from one name to the
// next. The shift is split in two so that 8 bytes shift by 64 in all and give every bit.
uint64_t NameTextMask(int kept)
{
    const unsigned int halfShift = 4u * static_cast<unsigned int>(std::clamp(kept, 0, kNameWordBytes));
    return ((uint64_t {1} << halfShift) << halfShift) - 1;
}

// Zeroes the word of kBytes text bytes at `text` from its `kept`th byte on, and adds each of
// its bytes b as b ^ 0x80 to the 16-bit lanes of the even and the odd positions' sums.
template <int kBytes>
void PadAndSumNameWord(char* text, int kept, uint64_t& evenSums, uint64_t& oddSums)
{
    static_assert(std::endian::native == std::endian::little && kBytes % 2 == 0 && kBytes <= kNameWordBytes);
    constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FFull; // the even bytes of a word
    constexpr uint64_t kSignBits = 0x8080808080808080ull >> (8 * (kNameWordBytes - kBytes));
    uint64_t word = 0;
    std::memcpy(&word, text, kBytes);
    word &= NameTextMask(kept);
    std::memcpy(text, &word, kBytes);
    const uint64_t biased = word ^ kSignBits;
    evenSums += biased & kLowBytes;
    oddSums += (biased >> 8) & kLowBytes;
}

// The four 16-bit lanes of sums added together (each lane at most 3 * 255, so the total
// fits the top lane).
int32_t NameLaneSum(uint64_t lanes)
{
    return static_cast<int32_t>((lanes * 0x0001000100010001ull) >> 48);
}

} // namespace

cName::cName(const char* text)
{
    SetText(text);
}

void cName::Set(const char* format, ...)
{
    char formatted[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    cStrVFormat(formatted, kFormatBufferSize, format, args); // empty on failure
    va_end(args);
    SetText(formatted);
}

void cName::SetText(const char* text)
{
    const int length = cStrLength(text);
    m_length = static_cast<int16_t>(length < kMaxLength ? length : kMaxLength);
    if (m_length > 0) {
        std::memcpy(m_text, text, static_cast<size_t>(m_length));
    }
    PadAndBuildCRC();
}

bool cName::operator==(const cName& other) const
{
    if (m_length == 0 && other.m_length == 0) {
        return true;
    }
    if (m_length != other.m_length || m_checksum != other.m_checksum) {
        return false;
    }
    // Whole words: the zero fill after both texts makes the extra bytes equal.
    for (int offset = 0; offset < m_length; offset += static_cast<int>(sizeof(uint32_t))) {
        if (WordAt(m_text + offset) != WordAt(other.m_text + offset)) {
            return false;
        }
    }
    return true;
}

bool cName::operator==(const char* text) const
{
    if (text == nullptr || text[0] == '\0') {
        return IsEmpty();
    }
    return cStrCompare(m_text, text, false) == 0;
}

void cName::ToLower()
{
    cStrToLower(m_text); // the zero fill terminates the text
    PadAndBuildCRC();
}

void cName::Write(cWriteBlock& block) const
{
    block.Write(static_cast<unsigned int>(kTextSize));
    block.Write(kTextSize, m_text);
    block.Write(static_cast<short>(m_length));
    block.Write(static_cast<unsigned short>(m_checksum));
}

void cName::Read(cReadBlock& block)
{
    unsigned int count = 0;
    short length = 0;
    unsigned short checksum = 0;
    block.Read(count); // always 20
    block.Read(kTextSize, m_text);
    block.Read(length);
    block.Read(checksum); // rebuilt below
    m_length = static_cast<int16_t>(length < 0 ? 0 : length > kMaxLength ? kMaxLength : length);
    PadAndBuildCRC();
}

void cName::Read(cInStream& stream)
{
    char text[kTextSize] = {};
    stream.Read(text, kTextSize);
    SetText(text);
}

// Characters count as signed bytes, times 7 at even and 3 at odd positions; the sum
// is kept in 16 bits. "AB" gives 65 * 7 + 66 * 3 = 653.
//
// The text goes as three little-endian words of 8, 8 and 4 bytes. Each byte b enters as
// b ^ 0x80, the signed value plus 128, so that the even and the odd bytes of a word sum
// as unsigned 16-bit lanes; the 128s of all 20 weighted positions are taken off at the end.
inline void cName::PadAndBuildCRC()
{
    static_assert(kTextSize == 20 && kMaxLength < kTextSize, "two 8-byte words and a 4-byte word of text");
    constexpr int32_t kWeightsTimes128 = 128 * (7 + 3) * (kTextSize / 2);
    uint64_t evenSums = 0;
    uint64_t oddSums = 0;
    PadAndSumNameWord<8>(m_text, m_length, evenSums, oddSums);
    PadAndSumNameWord<8>(m_text + 8, m_length - 8, evenSums, oddSums);
    PadAndSumNameWord<4>(m_text + 16, m_length - 16, evenSums, oddSums);
    const int32_t sum = 7 * NameLaneSum(evenSums) + 3 * NameLaneSum(oddSums) - kWeightsTimes128;
    m_checksum = static_cast<uint16_t>(sum);
}
