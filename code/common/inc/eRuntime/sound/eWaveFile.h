#pragma once

// eWaveFile: one Microsoft ADPCM wave file opened for reading: its format record, its samples
// per block, the frame count of its "fact" chunk and its whole data chunk, read at Open into
// a block the file owns, plus the open file for reading on from a place in the data chunk.
// Formats the voices cannot play are refused at Open. Used by one thread at a time (the loader thread decodes sounds).

#include "eRuntime/sound/eRiffReader.h"
#include "eRuntime/sound/eWaveFormat.h"

#include "cFoundation/system/cTimeValue.h"

#include <cstdint>
#include <memory>

struct cFileHandle;

class eWaveFile {
public:
    eWaveFile() = default;
    ~eWaveFile() { Close(); }
    eWaveFile(const eWaveFile&) = delete;
    eWaveFile& operator=(const eWaveFile&) = delete;

    // Reads the format, the data chunk and any "fact" count of the file at path; false for a
    // missing file, one that is not a RIFF "WAVE" file, a format chunk shorter than 22 bytes,
    // a missing data chunk, and (logged) a format other than 4-bit ADPCM of one or two
    // channels with at least two samples per block at a rate above 0. What a failed step
    // opened stays open until Close.
    bool Open(const char* path);
    // Closes the file and frees the data block; nothing when closed.
    void Close();

    // Up to count bytes at the file's position (which Seek sets); 0 without a buffer, an open
    // file or a positive count.
    int Read(unsigned char* buffer, int count);
    // The file is only read here: always 0.
    int Write(const unsigned char* buffer, int count);
    // Moves the position to offset bytes into the data chunk, which then has data size -
    // offset bytes left; false (nothing moved) when closed or offset lies outside the chunk.
    bool Seek(int offset);
    // Nothing to prepare on this platform: true.
    bool Create(const char* path);

    const eWaveFormat& GetFormat() const { return m_format; }
    unsigned int GetChannels() const { return m_format.channels; }
    unsigned int GetFrequency() const { return m_format.samplesPerSec; }
    unsigned int GetBitsPerSample() const { return m_format.bitsPerSample; }
    unsigned int GetSamplesPerBlock() const { return m_samplesPerBlock; }
    unsigned int GetSize() const { return m_dataSize; }
    const unsigned char* GetData() const { return m_data.get(); }
    // The frames the "fact" chunk gives the wave, which its last block's padding is not part
    // of; 0 without a chunk of at least four bytes.
    uint32_t GetFactFrames() const { return m_factFrames; }
    bool IsOpen() const { return m_file != nullptr; }
    bool HasReadData() const { return m_dataChunk.size > 0; }
    // The playing time of the data chunk: its whole blocks and the samples of a last short
    // block, at the file's rate; 0 while nothing is open.
    cTimeValue GetLength() const;

private:
    // The format record, samples per block and the predictor count, which is not kept.
    static constexpr uint32_t kFormatChunkBytes = eWaveFormat::kStoredSize + 4;

    // Takes the format record and samples per block from the chunk's first bytes.
    void TakeFormat(const uint8_t (&stored)[kFormatChunkBytes]);
    // The frame count of the "fact" chunk, when there is one.
    void TakeFactFrames(const eRiffReader& riff);
    // True when the voices can play the format; otherwise false, logged for path.
    bool IsPlayable(const char* path) const;
    // Block align and bytes per second from the samples per block, which the file's own
    // values need not match; false (logged) when they do not fit their fields.
    bool RecomputeBlockSizes(const char* path);

    eWaveFormat m_format;
    uint16_t m_samplesPerBlock = 0;
    cFileHandle* m_file = nullptr; // null while closed
    eRiffChunk m_riffChunk;
    eRiffChunk m_formatChunk;
    eRiffChunk m_dataChunk; // its size: the bytes left after Seek
    uint32_t m_dataSize = 0; // bytes of the data chunk
    uint32_t m_factFrames = 0; // from the "fact" chunk; 0 without one
    std::unique_ptr<uint8_t[]> m_data; // m_dataSize bytes, the whole data chunk
};
