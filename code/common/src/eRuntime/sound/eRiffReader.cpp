/*
 * Walks the chunks of a RIFF file held in memory. DescendRiff checks the outer header, Descend
 * then searches inside a parent chunk, and ReadData copies out what was found; the bounds tested
 * while descending are what later reads rely on.
 */
#include "eRuntime/sound/eRiffReader.h"

#include <algorithm>
#include <cstring>

// Copies the bytes because a chunk offset need not suit a uint32_t's alignment. The caller must
// already know that four bytes lie at offset.
uint32_t eRiffReader::ReadWord(uint32_t offset) const
{
    uint32_t word = 0;
    std::memcpy(&word, m_bytes + offset, sizeof(word));
    return word;
}

bool eRiffReader::DescendRiff(eRiffChunk& outChunk) const
{
    if (m_size < kHeaderSize + kFormTypeSize || ReadWord(0) != FourCC("RIFF")) {
        return false;
    }
    const uint32_t size = ReadWord(4);
    // The size counts the form type but not the header; the test above keeps this subtraction from
    // wrapping.
    if (size < kFormTypeSize || size > m_size - kHeaderSize) {
        return false;
    }
    outChunk = {.id = FourCC("RIFF"), .size = size, .formType = ReadWord(kHeaderSize), .dataOffset = kHeaderSize};
    return true;
}

bool eRiffReader::Descend(const eRiffChunk& parent, uint32_t id, eRiffChunk& outChunk) const
{
    // 64-bit offsets: a chunk's end plus its pad byte may lie past 32 bits.
    const uint64_t end = uint64_t {parent.dataOffset} + parent.size;
    uint64_t at = uint64_t {parent.dataOffset} + (parent.formType != 0 ? kFormTypeSize : 0);
    while (at + kHeaderSize <= end) {
        const uint32_t chunkId = ReadWord(static_cast<uint32_t>(at));
        const uint32_t size = ReadWord(static_cast<uint32_t>(at) + 4);
        const uint64_t data = at + kHeaderSize;
        // A chunk that overruns its parent ends the search, even when it is the one sought.
        if (size > end - data) {
            return false;
        }
        if (chunkId == id) {
            outChunk = {.id = id, .size = size, .formType = 0, .dataOffset = static_cast<uint32_t>(data)};
            return true;
        }
        at = data + size + (size & 1u); // chunks start on even offsets
    }
    return false;
}

uint32_t eRiffReader::ReadData(const eRiffChunk& chunk, void* dst, uint32_t count) const
{
    const uint32_t copied = std::min(count, chunk.size);
    if (copied > 0) {
        std::memcpy(dst, m_bytes + chunk.dataOffset, copied);
    }
    return copied;
}
