#pragma once

// eAdpcmDecoder: turns the whole blocks of a Microsoft ADPCM data chunk into 16-bit samples,
// channels interleaved, sample for sample as the audio layer decodes them while it plays, so
// a wave decoded once at load plays as its ADPCM blocks did. A short last block is left out,
// as the audio layer leaves it. Holds nothing; any thread.

#include "eRuntime/sound/eWaveFormat.h"

#include <cstdint>

class eAdpcmDecoder {
public:
    // The frames the whole blocks of dataSize bytes hold, blocks of format.blockAlign bytes
    // and samplesPerBlock frames (0 for a block size of 0).
    static uint32_t CountFrames(uint32_t dataSize, const eWaveFormat& format, uint16_t samplesPerBlock);

    // Decodes the whole blocks of data into out, which holds CountFrames × channels samples.
    // False, logged, when a block is too small for its samples (with the header,
    // every frame after the first two takes half a byte a channel) or a block names a
    // predictor the table does not have; out is then partly written.
    static bool Decode(const uint8_t* data, uint32_t dataSize, const eWaveFormat& format, uint16_t samplesPerBlock,
                       int16_t* out);
};
