#pragma once

// eRiffReader: finds the chunks of a RIFF file held whole in memory: the outer "RIFF" chunk
// with its form type, and a chunk of a given id inside another. It reads nothing outside the
// bytes it was given and accepts only chunks that fit inside what holds them. It owns nothing;
// the bytes must outlive it. One thread at a time.

#include <cstdint>

// Where one chunk lies: its id, the size of its data, the form type of a "RIFF" or "LIST"
// chunk (0 for others) and the offset of its data from the start of the bytes.
struct eRiffChunk {
    uint32_t id = 0;
    uint32_t size = 0;
    uint32_t formType = 0;
    uint32_t dataOffset = 0;
};

class eRiffReader {
public:
    // The four characters of a chunk id as the file stores them, read as a little-endian word.
    static constexpr uint32_t FourCC(const char (&text)[5])
    {
        return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) |
               static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24;
    }

    eRiffReader(const uint8_t* bytes, uint32_t size) : m_bytes(bytes), m_size(size) {}

    // The chunk at the start of the bytes when it is a "RIFF" chunk with a form type that fits
    // the bytes; false otherwise.
    bool DescendRiff(eRiffChunk& outChunk) const;
    // The first chunk of id among the chunks inside parent (after its form type), each found
    // at the word-aligned end of the one before; false when none fits inside parent.
    bool Descend(const eRiffChunk& parent, uint32_t id, eRiffChunk& outChunk) const;
    // Copies up to count bytes of chunk's data from its start; the bytes copied.
    uint32_t ReadData(const eRiffChunk& chunk, void* dst, uint32_t count) const;

private:
    static constexpr uint32_t kHeaderSize = 8; // id, size
    static constexpr uint32_t kFormTypeSize = 4;

    uint32_t ReadWord(uint32_t offset) const;

    const uint8_t* m_bytes;
    uint32_t m_size;
};
