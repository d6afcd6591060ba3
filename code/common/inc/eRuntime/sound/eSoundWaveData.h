#pragma once

// eSoundWaveData: the decoded form of one wave file that a sound asset keeps and its voices
// play: the format record, the samples per block and the whole ADPCM data block, which the
// record owns (a copy owns a copy of the block). The record itself lives in the sound memory
// pool. Filled on the loader thread, read by the sound worker while the sound plays.

#include "eRuntime/sound/eWaveFormat.h"

#include "cFoundation/memory/cMemPoolAllocated.h"

#include <array>
#include <cstdint>
#include <memory>

class eWaveFile;

class eSoundWaveData : public cMemPoolAllocated {
public:
    // One predictor of Microsoft ADPCM: the weights of the last and the one before, in 1/256.
    struct eAdpcmCoefficients {
        int16_t coef1;
        int16_t coef2;
    };
    // The standard predictors every block of these files chooses from, in the order blocks
    // number them; the voices hand them to the decoder with the format.
    static constexpr std::array<eAdpcmCoefficients, 7> kAdpcmCoefficients {{
        {256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232},
    }};

    eSoundWaveData() = default;
    eSoundWaveData(const eSoundWaveData& source);
    eSoundWaveData& operator=(const eSoundWaveData& source);
    ~eSoundWaveData() = default;

    // Takes file's format, samples per block and a copy of its data block in place of what
    // the record held.
    void Assign(const eWaveFile& file);
    // Frees the data block; the record then holds no samples.
    void FreeSamples();

    bool HasSamples() const { return m_data != nullptr; }
    uint32_t GetDataSize() const { return m_dataSize; }
    const uint8_t* GetData() const { return m_data.get(); }
    const eWaveFormat& GetFormat() const { return m_format; }
    uint16_t GetSamplesPerBlock() const { return m_samplesPerBlock; }
    uint32_t GetSampleFrames() const { return m_sampleFrames; }

    // Box-filters sourceCount 16-bit samples at sourceRate into destination at
    // destinationRate. ioCount: in, the samples destination holds; out, the samples written.
    // False (logged), with nothing written, for rates whose ratio source ÷ destination is not
    // above 0 and below 2 (the filter weighs at most three samples), a negative count, or a
    // destination too small for the output.
    static bool Resample(const short* source, double sourceRate, int sourceCount, short* destination,
                         double destinationRate, int* ioCount);

private:
    void CopyBlock(const uint8_t* data, uint32_t size);

    uint32_t m_dataSize = 0; // bytes in m_data
    std::unique_ptr<uint8_t[]> m_data; // the data chunk; null when there are no samples
    eWaveFormat m_format;
    uint16_t m_samplesPerBlock = 0;
    uint32_t m_sampleFrames = 0; // m_dataSize * 8 / (bits per sample * channels)
};
