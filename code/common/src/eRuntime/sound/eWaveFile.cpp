/*
 * Opens a WAVE file of 4-bit ADPCM and keeps its data chunk in memory. Open checks the format
 * before it computes with it, then takes the data and the optional frame count. The file stays
 * open beside the copy, so Seek and Read work on the file itself until Close.
 */
#include "eRuntime/sound/eWaveFile.h"

#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/system/cLog.h"

#include <climits>
#include <cstring>

namespace {

constexpr uint16_t kAdpcmBitsPerSample = 4;
constexpr uint16_t kMaxChannels = 2; // what the voices' ADPCM decoder takes
constexpr uint16_t kMinSamplesPerBlock = 2; // the two a block header holds
constexpr uint32_t kBlockHeaderBytesPerChannel = 7; // predictor, delta, two samples

// Puts the bytes together from the low one up, so neither alignment nor the machine's byte order
// matters.
uint16_t ReadU16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t ReadU32(const uint8_t* at)
{
    return static_cast<uint32_t>(ReadU16(at)) | static_cast<uint32_t>(ReadU16(at + 2)) << 16;
}

} // namespace

bool eWaveFile::Open(const char* path)
{
    // Cleared before the path is tested, so even a refused path leaves no chunk or frame count of
    // an earlier file.
    m_riffChunk = {};
    m_formatChunk = {};
    m_dataChunk = {};
    m_factFrames = 0;
    if (path == nullptr || path[0] == '\0') {
        return false;
    }
    Close();
    m_file = cFileSystem::Open(path);
    if (m_file == nullptr) {
        return false;
    }
    const eRiffReader riff(static_cast<const uint8_t*>(cFileSystem::GetContents(m_file)),
                           cFileSystem::GetSize(m_file));
    if (!riff.DescendRiff(m_riffChunk) || m_riffChunk.formType != eRiffReader::FourCC("WAVE")) {
        return false;
    }
    uint8_t stored[kFormatChunkBytes] = {};
    // A shorter format chunk is refused, because the samples per block are stored after the common
    // fields and the block sizes depend on them.
    if (!riff.Descend(m_riffChunk, eRiffReader::FourCC("fmt "), m_formatChunk) ||
        riff.ReadData(m_formatChunk, stored, kFormatChunkBytes) < kFormatChunkBytes) {
        return false;
    }
    TakeFormat(stored);
    // The order matters: RecomputeBlockSizes subtracts from and divides by the samples per block,
    // which IsPlayable has just found to be at least two.
    if (!IsPlayable(path) || !RecomputeBlockSizes(path) ||
        !riff.Descend(m_riffChunk, eRiffReader::FourCC("data"), m_dataChunk)) {
        return false;
    }
    // Kept apart from the chunk's own size, which Seek reduces to what remains.
    m_dataSize = m_dataChunk.size;
    m_data = std::make_unique<uint8_t[]>(m_dataSize);
    riff.ReadData(m_dataChunk, m_data.get(), m_dataSize);
    TakeFactFrames(riff);
    // Reads go on from the start of the file until Seek places them in the data chunk.
    cFileSystem::SetCurrentPos(m_file, 0);
    return true;
}

void eWaveFile::TakeFormat(const uint8_t (&stored)[kFormatChunkBytes])
{
    m_format.formatTag = ReadU16(stored);
    m_format.channels = ReadU16(stored + 2);
    m_format.samplesPerSec = ReadU32(stored + 4);
    m_format.avgBytesPerSec = ReadU32(stored + 8);
    m_format.blockAlign = ReadU16(stored + 12);
    m_format.bitsPerSample = ReadU16(stored + 14);
    m_format.extraSize = ReadU16(stored + 16);
    m_samplesPerBlock = ReadU16(stored + eWaveFormat::kStoredSize);
}

// The chunk is optional: when it is absent or too short the count stays 0, which
// eSoundWaveData::Assign takes as a wish to keep all frames.
void eWaveFile::TakeFactFrames(const eRiffReader& riff)
{
    eRiffChunk fact;
    uint8_t stored[4] = {};
    if (riff.Descend(m_riffChunk, eRiffReader::FourCC("fact"), fact) &&
        riff.ReadData(fact, stored, sizeof(stored)) == sizeof(stored)) {
        m_factFrames = ReadU32(stored);
    }
}

bool eWaveFile::IsPlayable(const char* path) const
{
    if (m_format.formatTag != eWaveFormat::kAdpcmFormatTag || m_format.bitsPerSample != kAdpcmBitsPerSample) {
        cLogWarn_("eWaveFile: [%s] is not 4-bit ADPCM (format %u, %u bits)", path, m_format.formatTag,
                  m_format.bitsPerSample);
        return false;
    }
    if (m_format.channels == 0 || m_format.channels > kMaxChannels || m_format.samplesPerSec == 0 ||
        m_samplesPerBlock < kMinSamplesPerBlock) {
        cLogWarn_("eWaveFile: [%s] has %u channels, %u samples per second, %u samples per block", path,
                  m_format.channels, m_format.samplesPerSec, m_samplesPerBlock);
        return false;
    }
    return true;
}

// Derives both sizes from the samples per block and replaces those in the file. For 1012 mono
// samples, 1010 nibbles make 505 bytes and the header 7, so a block has 512 bytes; stereo doubles
// that to 1024.
bool eWaveFile::RecomputeBlockSizes(const char* path)
{
    const uint64_t channels = m_format.channels;
    const uint64_t blockAlign =
        ((m_samplesPerBlock - kMinSamplesPerBlock) * channels * kAdpcmBitsPerSample) / 8 +
        channels * kBlockHeaderBytesPerChannel;
    // Computed in 64 bits, so the range test below sees the true value and not one already
    // wrapped.
    const uint64_t bytesPerSecond = m_format.samplesPerSec * blockAlign / m_samplesPerBlock;
    if (blockAlign > UINT16_MAX || bytesPerSecond > UINT32_MAX) {
        cLogWarn_("eWaveFile: [%s] blocks of %u samples do not fit the format", path, m_samplesPerBlock);
        return false;
    }
    m_format.blockAlign = static_cast<uint16_t>(blockAlign);
    m_format.avgBytesPerSec = static_cast<uint32_t>(bytesPerSecond);
    return true;
}

void eWaveFile::Close()
{
    if (m_file != nullptr) {
        cFileSystem::Close(m_file);
        m_file = nullptr;
    }
    m_data.reset();
}

int eWaveFile::Read(unsigned char* buffer, int count)
{
    // Bytes come from the open file, not from m_data, so the position left by Open or Seek decides
    // what is returned.
    if (count <= 0 || m_file == nullptr || buffer == nullptr) {
        return 0;
    }
    return static_cast<int>(cFileSystem::Read(m_file, buffer, static_cast<unsigned int>(count)));
}

int eWaveFile::Write(const unsigned char* /*buffer*/, int /*count*/)
{
    return 0;
}

// Offsets count from the start of the data chunk, and one equal to its size is allowed, leaving
// nothing to read. The limit is the full size, so seeking back works: of 1000 bytes, Seek(600)
// leaves 400 and Seek(0) makes it 1000 again.
bool eWaveFile::Seek(int offset)
{
    if (m_file == nullptr || offset < 0 || static_cast<uint32_t>(offset) > m_dataSize) {
        return false;
    }
    cFileSystem::SetCurrentPos(m_file, m_dataChunk.dataOffset + static_cast<uint32_t>(offset));
    m_dataChunk.size = m_dataSize - static_cast<uint32_t>(offset);
    return true;
}

bool eWaveFile::Create(const char* /*path*/)
{
    return true;
}

// Counts whole blocks and adds the samples of a short last one. With mono blocks of 512 bytes and
// 1012 samples, 1100 bytes are two blocks and 76 bytes over: 2024 + 2 + 69 * 2 = 2164 samples. A
// rest smaller than a block header adds nothing.
cTimeValue eWaveFile::GetLength() const
{
    const uint32_t blockAlign = m_format.blockAlign;
    if (m_format.samplesPerSec == 0 || blockAlign == 0) {
        return cTimeValue(0);
    }
    // A short last block holds its header's two samples and two per byte of every channel.
    const uint32_t channels = m_format.channels;
    const uint32_t headerBytes = channels * kBlockHeaderBytesPerChannel;
    const uint32_t shortBlock = m_dataSize % blockAlign;
    const uint64_t shortSamples = shortBlock >= headerBytes ? kMinSamplesPerBlock + (shortBlock - headerBytes) * 2 / channels : 0;
    const uint64_t samples = uint64_t {m_dataSize / blockAlign} * m_samplesPerBlock + shortSamples;
    // Multiplies before dividing to keep the fraction of a second; the 64-bit result is then
    // capped to what cTimeValue's int can take.
    const uint64_t ticks = samples * cTimeValue::TICKS_PER_SECOND / m_format.samplesPerSec;
    return cTimeValue(ticks > INT_MAX ? INT_MAX : static_cast<int>(ticks));
}
