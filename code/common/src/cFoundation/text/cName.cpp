#include "cFoundation/text/cName.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/text/cString.h"
#include "cFoundation/io/cWriteBlock.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kFormatBufferSize = 40; // what Set formats into, terminator included

uint32_t WordAt(const char* bytes)
{
    uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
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
void cName::PadAndBuildCRC()
{
    const int length = m_length; // 0 to kMaxLength
    int32_t sum = 0;
    for (int i = 0; i < kTextSize; ++i) {
        const char c = i < length ? m_text[i] : '\0';
        m_text[i] = c;
        sum += static_cast<signed char>(c) * ((i % 2 == 0) ? 7 : 3);
    }
    m_checksum = static_cast<uint16_t>(sum);
}
