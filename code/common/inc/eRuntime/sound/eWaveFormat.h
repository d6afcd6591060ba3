#pragma once

// eWaveFormat: the 18-byte format record of a wave file's "fmt " chunk, as the wave reader
// takes it and the voices hand it on. A plain value; any thread may use its own copies.

#include <cstdint>

struct eWaveFormat {
    static constexpr uint16_t kAdpcmFormatTag = 2; // Microsoft ADPCM
    static constexpr uint32_t kStoredSize = 18; // bytes in the chunk

    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0; // bytes of one block of every channel
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0; // bytes of the format-specific fields after the record
};
