/*
 * Sets, names and stores the bits of one 32-bit mask. Both the block and the stream forms carry
 * the whole mask, whatever bits are set.
 */
#include "cFoundation/container/cBitmask.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <cstdio>

namespace {

constexpr int kStreamBits = 32;

} // namespace

void cBitmask::SetBit(int bit, bool value)
{
    // Only the low five bits of the index count, so 33 addresses bit 1 and the shift stays below
    // the width of the type.
    const unsigned int flag = 1u << (bit & 31);
    m_mask = value ? m_mask | flag : m_mask & ~flag;
}

void cBitmask::GetName(char* out) const
{
    if (m_mask == 0) {
        std::snprintf(out, kNameSize, "<none>");
        return;
    }
    int length = 0;
    for (int bit = 0; bit < 32; ++bit) {
        if (GetBit(bit)) {
            // Names count from 1, not 0: mask 0x5 has bits 0 and 2 and prints "1, 3".
            length += std::snprintf(out + length, size_t(kNameSize - length), length == 0 ? "%i" : ", %i", bit + 1);
        }
    }
}

void cBitmask::GetHexName(char* out) const
{
    std::snprintf(out, kHexNameSize, "0x%.8X", m_mask);
}

void cBitmask::Write(cWriteBlock& block) const
{
    block.Write(m_mask);
}

void cBitmask::Read(cReadBlock& block)
{
    block.Read(m_mask);
}

void cBitmask::Write(cOutStream& stream) const
{
    stream.Write(m_mask, kStreamBits, true);
}

void cBitmask::Read(cInStream& stream)
{
    stream.Read(m_mask, kStreamBits, true);
}
