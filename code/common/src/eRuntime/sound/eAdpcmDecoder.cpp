/*
 * Decodes blocks of 4-bit ADPCM sound with one or two channels into interleaved 16-bit samples.
 * Every block stands alone: its header sets the predictor, step and last two samples of each
 * channel, and AdpcmStep then turns each code into a sample while updating that state. CountFrames
 * tells how many frames the data yields, so the output of Decode needs room for that many times
 * the channel count.
 */
#include "eRuntime/sound/eAdpcmDecoder.h"

#include "eRuntime/sound/eSoundWaveData.h"

#include "cFoundation/system/cLog.h"

#include <algorithm>

namespace {

constexpr uint32_t kAdpcmHeaderBytesPerChannel = 7; // predictor, delta, two samples
constexpr uint32_t kAdpcmHeaderFrames = 2;
constexpr int kAdpcmMaxChannels = 2;
constexpr int16_t kAdpcmMinDelta = 16;
// How the step grows or shrinks after each 4-bit code, in 1/256.
constexpr int32_t kAdpcmAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                          768, 614, 512, 409, 307, 230, 230, 230};

// What one channel carries from sample to sample. Step and samples are 16-bit, as the
// audio layer keeps them: a step that grows past 16 bits wraps there too.
struct AdpcmChannel {
    uint8_t predictor = 0;
    int16_t delta = 0;
    int16_t sample1 = 0; // the last sample
    int16_t sample2 = 0; // the one before
};

int16_t AdpcmReadI16(const uint8_t* at)
{
    // Low byte first, put together byte by byte, so the address may be odd, as it is in a mono
    // header.
    return static_cast<int16_t>(at[0] | at[1] << 8);
}

int16_t AdpcmStep(AdpcmChannel& channel, uint8_t nibble)
{
    const eSoundWaveData::eAdpcmCoefficients& c = eSoundWaveData::kAdpcmCoefficients[channel.predictor];
    // The code is a signed 4-bit number: 7 stays 7, 8 becomes -8 and 15 becomes -1. The adaptation
    // table below is indexed with the raw nibble instead.
    const int32_t code = nibble >= 8 ? nibble - 16 : nibble;
    const int32_t predicted = (channel.sample1 * c.coef1 + channel.sample2 * c.coef2) / 256;
    // Uses the step as it was before this code; the step is adapted only afterwards, for the next
    // sample.
    const int16_t sample = static_cast<int16_t>(std::clamp(predicted + code * channel.delta, -32768, 32767));
    channel.sample2 = channel.sample1;
    channel.sample1 = sample;
    // With a step of 16, code 7 gives 614 * 16 / 256 = 38, while code 0 gives 14, which is raised
    // to the minimum of 16. A step that wraps to a negative number is also raised to 16.
    channel.delta = std::max(static_cast<int16_t>(kAdpcmAdaptation[nibble] * channel.delta / 256), kAdpcmMinDelta);
    return sample;
}

} // namespace

uint32_t eAdpcmDecoder::CountFrames(uint32_t dataSize, const eWaveFormat& format, uint16_t samplesPerBlock)
{
    // Only whole blocks count: 1000 bytes in blocks of 256 with 500 frames each give 3 * 500 =
    // 1500 frames.
    return format.blockAlign == 0 ? 0 : dataSize / format.blockAlign * samplesPerBlock;
}

bool eAdpcmDecoder::Decode(const uint8_t* data, uint32_t dataSize, const eWaveFormat& format,
                           uint16_t samplesPerBlock, int16_t* out)
{
    const uint32_t channels = format.channels;
    // The header already carries two frames, so codes cover the rest. The test keeps the unsigned
    // subtraction from wrapping for shorter blocks. For mono with 500 frames there are 498 codes,
    // and 7 + 249 = 256 bytes are needed.
    const uint32_t codes = samplesPerBlock >= kAdpcmHeaderFrames ? (samplesPerBlock - kAdpcmHeaderFrames) * channels : 0;
    const uint32_t needed = channels * kAdpcmHeaderBytesPerChannel + (codes + 1) / 2;
    // Passing this check also means that blockAlign is not zero, so the division below is valid.
    if (channels == 0 || channels > kAdpcmMaxChannels || samplesPerBlock < kAdpcmHeaderFrames ||
        format.blockAlign < needed) {
        cLogWarn_("eAdpcmDecoder: blocks of %u bytes cannot hold %u frames of %u channels", format.blockAlign,
                  samplesPerBlock, channels);
        return false;
    }
    const uint32_t blocks = dataSize / format.blockAlign;
    AdpcmChannel state[kAdpcmMaxChannels];
    for (uint32_t block = 0; block < blocks; ++block) {
        // Blocks start blockAlign bytes apart, even when the codes end earlier. Bytes after the
        // last whole block are ignored.
        const uint8_t* const at = data + size_t {block} * format.blockAlign;
        for (uint32_t c = 0; c < channels; ++c) {
            state[c].predictor = at[c];
            // The predictor indexes the coefficient table, so it is checked before any step uses
            // it. On failure the blocks before this one have already been written to the output.
            if (state[c].predictor >= eSoundWaveData::kAdpcmCoefficients.size()) {
                cLogWarn_("eAdpcmDecoder: block %u names predictor %u", block, state[c].predictor);
                return false;
            }
            // Header values are grouped by kind and not by channel. In stereo the predictors are
            // at 0 and 1, the steps at 2 and 4, the newer samples at 6 and 8, the older ones at 10
            // and 12, and the codes start at 14.
            state[c].delta = AdpcmReadI16(at + channels + 2 * c);
            state[c].sample1 = AdpcmReadI16(at + 3 * channels + 2 * c);
            state[c].sample2 = AdpcmReadI16(at + 5 * channels + 2 * c);
        }
        // The header's older sample comes first.
        for (uint32_t c = 0; c < channels; ++c) {
            *out++ = state[c].sample2;
        }
        for (uint32_t c = 0; c < channels; ++c) {
            *out++ = state[c].sample1;
        }
        // Codes high nibble first, the channels taking turns.
        const uint8_t* const packed = at + channels * kAdpcmHeaderBytesPerChannel;
        // In stereo each byte holds one frame: the high nibble for channel 0, the low one for
        // channel 1. In mono it holds two successive samples.
        for (uint32_t n = 0; n < codes; ++n) {
            const uint8_t byte = packed[n / 2];
            *out++ = AdpcmStep(state[n % channels], n % 2 == 0 ? byte >> 4 : byte & 15);
        }
    }
    return true;
}
