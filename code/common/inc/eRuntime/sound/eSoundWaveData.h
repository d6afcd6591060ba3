#pragma once

// eSoundWaveData: the decoded form of one wave file that a sound asset keeps and its voices
// play: the format record, the samples per block, the whole ADPCM data block as stored, and
// its samples decoded once at load into 16-bit PCM, which the voices play (four times the
// block's bytes: the mixer then decodes nothing while it plays). The record owns both (a copy
// owns copies). The record itself lives in the sound memory pool. Filled on the loader
// thread, read by the sound worker while the sound plays.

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
    // number them; the decoder takes them from here.
    static constexpr std::array<eAdpcmCoefficients, 7> kAdpcmCoefficients {{
        {256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232},
    }};

    eSoundWaveData() = default;
    eSoundWaveData(const eSoundWaveData& source);
    eSoundWaveData& operator=(const eSoundWaveData& source);
    ~eSoundWaveData() = default;

    // Takes file's format, samples per block, a copy of its data block and the block's
    // samples decoded in place of what the record held; false (logged, the record as it was)
    // when the block does not decode.
    bool Assign(const eWaveFile& file);
    // Frees the data block and the decoded samples; the record then holds no samples.
    void FreeSamples();

    bool HasSamples() const { return m_data != nullptr; }
    uint32_t GetDataSize() const { return m_dataSize; }
    const uint8_t* GetData() const { return m_data.get(); }
    const eWaveFormat& GetFormat() const { return m_format; }
    uint16_t GetSamplesPerBlock() const { return m_samplesPerBlock; }
    uint32_t GetSampleFrames() const { return m_sampleFrames; }
    // The frames decoded from the whole blocks, channels interleaved, that the wave holds: up
    // to its "fact" count, so that the silence padding its last block is not played (a
    // looping voice goes from the wave's end straight into its start); null when there are
    // no samples.
    const int16_t* GetPcmSamples() const { return m_pcm.get(); }
    uint32_t GetPcmFrames() const { return m_pcmFrames; }
    uint32_t GetPcmSize() const { return m_pcmFrames * m_format.channels * uint32_t {sizeof(int16_t)}; } // bytes

    // Box-filters sourceCount 16-bit samples at sourceRate into destination at
    // destinationRate. ioCount: in, the samples destination holds; out, the samples written.
    // False (logged), with nothing written, for rates whose ratio source ÷ destination is not
    // above 0 and below 2 (the filter weighs at most three samples), a negative count, or a
    // destination too small for the output.
    static bool Resample(const short* source, double sourceRate, int sourceCount, short* destination,
                         double destinationRate, int* ioCount);

private:
    void CopyBlock(const uint8_t* data, uint32_t size);
    void CopyPcm(const int16_t* samples, uint32_t frames, uint32_t channels);

    uint32_t m_dataSize = 0; // bytes in m_data
    std::unique_ptr<uint8_t[]> m_data; // the data chunk; null when there are no samples
    eWaveFormat m_format;
    uint16_t m_samplesPerBlock = 0;
    uint32_t m_sampleFrames = 0; // m_dataSize * 8 / (bits per sample * channels)
    std::unique_ptr<int16_t[]> m_pcm; // at least m_pcmFrames × channels samples; null with m_data
    uint32_t m_pcmFrames = 0;
};
