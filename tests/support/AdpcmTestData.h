#pragma once

// Microsoft ADPCM data that tests can make without an encoder: blocks of 256 bytes a channel
// whose every sample holds one level (each block's two start samples at the level, every code
// 0 with the first predictor).

#include <cstdint>
#include <vector>

namespace AdpcmTestData {

constexpr uint16_t kBlockAlignPerChannel = 256; // bytes
constexpr uint16_t kBlockHeaderPerChannel = 7;  // predictor, delta, two samples

// (256 - 7) × 2 codes and the two start samples.
constexpr uint16_t SamplesPerBlock(uint16_t channels)
{
    return static_cast<uint16_t>(2 + (kBlockAlignPerChannel * channels - kBlockHeaderPerChannel * channels) * 2 / channels);
}

// `blocks` blocks holding levels[c] in channel c (one level a channel).
inline std::vector<uint8_t> LevelBlocks(const std::vector<int16_t>& levels, int blocks)
{
    const size_t channels = levels.size();
    std::vector<uint8_t> data;
    auto put16 = [&data](int value) {
        data.push_back(static_cast<uint8_t>(value & 0xFF));
        data.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    };
    for (int b = 0; b < blocks; ++b) {
        const size_t start = data.size();
        for (size_t c = 0; c < channels; ++c) {
            data.push_back(0); // predictor (256, 0): each sample repeats the one before
        }
        for (size_t c = 0; c < channels; ++c) {
            put16(16); // delta
        }
        for (int repeat = 0; repeat < 2; ++repeat) {
            for (size_t c = 0; c < channels; ++c) {
                put16(levels[c]);
            }
        }
        data.resize(start + kBlockAlignPerChannel * channels, 0);
    }
    return data;
}

} // namespace AdpcmTestData
