#pragma once

// Microsoft ADPCM for test fixtures: an encoder from 16-bit samples (interleaved channels,
// whole blocks, the last one padded with silence), the matching decoder to compare what a
// voice plays against, and writers of RIFF wave files around the data, with every field of
// the format chunk open to a test that needs a damaged file. Needs no test framework, so the
// fuzz seed writer uses it too.

#include "eRuntime/sound/eSoundWaveData.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace adpcm {

using Bytes = std::vector<uint8_t>;
using Samples = std::vector<int16_t>;

// How the adaptive step size grows or shrinks after each 4-bit code.
constexpr int kAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
constexpr int kMinDelta = 16;
constexpr int kHeaderBytesPerChannel = 7;
constexpr int kNumPredictors = static_cast<int>(eSoundWaveData::kAdpcmCoefficients.size());

inline int BlockAlign(int channels, int samplesPerBlock)
{
    return (samplesPerBlock - 2) * channels / 2 + channels * kHeaderBytesPerChannel;
}

// What a decoder keeps per channel.
struct ChannelState {
    int predictor = 0;
    int delta = kMinDelta;
    int sample1 = 0; // the last sample
    int sample2 = 0; // the one before
};

inline int Predict(const ChannelState& state)
{
    const eSoundWaveData::eAdpcmCoefficients& c = eSoundWaveData::kAdpcmCoefficients[state.predictor];
    return (state.sample1 * c.coef1 + state.sample2 * c.coef2) / 256;
}

// Applies one signed code (-8 to 7); the decoded sample.
inline int16_t Step(ChannelState& state, int code)
{
    const int sample = std::clamp(Predict(state) + code * state.delta, -32768, 32767);
    state.sample2 = state.sample1;
    state.sample1 = sample;
    state.delta = std::max(kMinDelta, kAdaptation[code & 15] * state.delta / 256);
    return static_cast<int16_t>(sample);
}

inline int ChooseCode(const ChannelState& state, int sample)
{
    const double error = sample - Predict(state);
    return std::clamp(static_cast<int>(std::lround(error / state.delta)), -8, 7);
}

// The state a block of one channel starts from, for samples x (a whole block).
inline ChannelState BlockStart(const std::vector<int>& x, int predictor)
{
    ChannelState state;
    state.predictor = predictor;
    state.sample2 = x[0];
    state.sample1 = x[1];
    const int firstError = x.size() > 2 ? x[2] - Predict(state) : 0;
    state.delta = std::clamp(std::abs(firstError) / 2, kMinDelta, 4096);
    return state;
}

// The predictor that encodes x with the least squared error.
inline int BestPredictor(const std::vector<int>& x)
{
    int best = 0;
    double bestError = -1.0;
    for (int predictor = 0; predictor < kNumPredictors; ++predictor) {
        ChannelState state = BlockStart(x, predictor);
        double error = 0.0;
        for (size_t i = 2; i < x.size(); ++i) {
            const int decoded = Step(state, ChooseCode(state, x[i]));
            error += double(decoded - x[i]) * (decoded - x[i]);
        }
        if (bestError < 0.0 || error < bestError) {
            best = predictor;
            bestError = error;
        }
    }
    return best;
}

inline void AppendU16(Bytes& bytes, uint32_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

inline void AppendU32(Bytes& bytes, uint32_t value)
{
    AppendU16(bytes, value & 0xFFFFu);
    AppendU16(bytes, value >> 16);
}

// samples (frames of channels interleaved) as whole blocks of samplesPerBlock frames.
inline Bytes Encode(const Samples& samples, int channels, int samplesPerBlock)
{
    Bytes data;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    for (size_t first = 0; first < frames; first += static_cast<size_t>(samplesPerBlock)) {
        std::vector<ChannelState> states;
        std::vector<std::vector<int>> blocks(static_cast<size_t>(channels));
        for (int c = 0; c < channels; ++c) {
            std::vector<int>& x = blocks[static_cast<size_t>(c)];
            for (size_t i = 0; i < static_cast<size_t>(samplesPerBlock); ++i) {
                const size_t frame = first + i;
                x.push_back(frame < frames ? samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(c)] : 0);
            }
            states.push_back(BlockStart(x, BestPredictor(x)));
        }
        for (const ChannelState& s : states) {
            data.push_back(static_cast<uint8_t>(s.predictor));
        }
        for (const ChannelState& s : states) {
            AppendU16(data, static_cast<uint16_t>(s.delta));
        }
        for (const ChannelState& s : states) {
            AppendU16(data, static_cast<uint16_t>(s.sample1));
        }
        for (const ChannelState& s : states) {
            AppendU16(data, static_cast<uint16_t>(s.sample2));
        }
        bool high = true;
        for (size_t i = 2; i < static_cast<size_t>(samplesPerBlock); ++i) {
            for (size_t c = 0; c < static_cast<size_t>(channels); ++c) {
                const int code = ChooseCode(states[c], blocks[c][i]);
                Step(states[c], code);
                if (high) {
                    data.push_back(static_cast<uint8_t>((code & 15) << 4));
                } else {
                    data.back() = static_cast<uint8_t>(data.back() | (code & 15));
                }
                high = !high;
            }
        }
    }
    return data;
}

inline int16_t ReadI16(const uint8_t* at)
{
    return static_cast<int16_t>(at[0] | at[1] << 8);
}

// The frames (channels interleaved) of the whole blocks in data.
inline Samples Decode(const Bytes& data, int channels, int samplesPerBlock)
{
    Samples out;
    const size_t blockAlign = static_cast<size_t>(BlockAlign(channels, samplesPerBlock));
    const size_t ch = static_cast<size_t>(channels);
    for (size_t block = 0; block + blockAlign <= data.size(); block += blockAlign) {
        const uint8_t* const at = data.data() + block;
        std::vector<ChannelState> states(ch);
        for (size_t c = 0; c < ch; ++c) {
            states[c].predictor = std::min<int>(at[c], kNumPredictors - 1);
            states[c].delta = ReadI16(at + ch + 2 * c);
            states[c].sample1 = ReadI16(at + 3 * ch + 2 * c);
            states[c].sample2 = ReadI16(at + 5 * ch + 2 * c);
        }
        for (size_t c = 0; c < ch; ++c) {
            out.push_back(static_cast<int16_t>(states[c].sample2));
        }
        for (size_t c = 0; c < ch; ++c) {
            out.push_back(static_cast<int16_t>(states[c].sample1));
        }
        const uint8_t* const codes = at + 7 * ch;
        for (size_t n = 0; n < (static_cast<size_t>(samplesPerBlock) - 2) * ch; ++n) {
            const int nibble = (n % 2 == 0 ? codes[n / 2] >> 4 : codes[n / 2]) & 15;
            out.push_back(Step(states[n % ch], nibble >= 8 ? nibble - 16 : nibble));
        }
    }
    return out;
}

// count frames of a sine of frequency (Hz) at rate, the same on every channel.
inline Samples Sine(size_t count, int channels, int rate, double frequency, double amplitude)
{
    Samples samples;
    for (size_t i = 0; i < count; ++i) {
        const double value = amplitude * std::sin(2.0 * 3.14159265358979323846 * frequency * double(i) / rate);
        samples.insert(samples.end(), static_cast<size_t>(channels), static_cast<int16_t>(std::lround(value)));
    }
    return samples;
}

// The fields of the "fmt " chunk the writer puts down; each may be set to what a test needs.
struct WaveLayout {
    std::string formType = "WAVE";
    uint16_t formatTag = 2; // Microsoft ADPCM
    uint16_t channels = 1;
    uint32_t samplesPerSec = 22050;
    uint16_t samplesPerBlock = 500;
    uint16_t bitsPerSample = 4;
    bool writeFact = true; // a "fact" chunk (frames) before the data chunk

    uint16_t GetBlockAlign() const { return static_cast<uint16_t>(BlockAlign(channels, samplesPerBlock)); }
};

inline void AppendChunk(Bytes& file, const char* id, const Bytes& data)
{
    file.insert(file.end(), id, id + 4);
    AppendU32(file, static_cast<uint32_t>(data.size()));
    file.insert(file.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) {
        file.push_back(0);
    }
}

// The ADPCM "fmt " chunk: the format record, samples per block and the predictor table.
inline Bytes FormatChunk(const WaveLayout& layout)
{
    Bytes fmt;
    const uint16_t blockAlign = layout.GetBlockAlign();
    AppendU16(fmt, layout.formatTag);
    AppendU16(fmt, layout.channels);
    AppendU32(fmt, layout.samplesPerSec);
    AppendU32(fmt, layout.samplesPerBlock == 0 ? 0 : layout.samplesPerSec * blockAlign / layout.samplesPerBlock);
    AppendU16(fmt, blockAlign);
    AppendU16(fmt, layout.bitsPerSample);
    AppendU16(fmt, 4 + 4 * kNumPredictors); // extra size
    AppendU16(fmt, layout.samplesPerBlock);
    AppendU16(fmt, kNumPredictors);
    for (const eSoundWaveData::eAdpcmCoefficients& c : eSoundWaveData::kAdpcmCoefficients) {
        AppendU16(fmt, static_cast<uint16_t>(c.coef1));
        AppendU16(fmt, static_cast<uint16_t>(c.coef2));
    }
    return fmt;
}

// A RIFF file of formType around the given format chunk, an optional "fact" chunk and data.
inline Bytes RiffWave(const std::string& formType, const Bytes& fmt, const Bytes* fact, const Bytes& data)
{
    Bytes body(formType.begin(), formType.end());
    AppendChunk(body, "fmt ", fmt);
    if (fact != nullptr) {
        AppendChunk(body, "fact", *fact);
    }
    AppendChunk(body, "data", data);
    Bytes file = {'R', 'I', 'F', 'F'};
    AppendU32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// A wave file of the layout holding data as it is.
inline Bytes WaveWithData(const WaveLayout& layout, const Bytes& data, uint32_t frames)
{
    Bytes fact;
    AppendU32(fact, frames);
    return RiffWave(layout.formType, FormatChunk(layout), layout.writeFact ? &fact : nullptr, data);
}

// A wave file of the layout holding samples (frames of the layout's channels) as ADPCM.
inline Bytes Wave(const WaveLayout& layout, const Samples& samples)
{
    return WaveWithData(layout, Encode(samples, layout.channels, layout.samplesPerBlock),
                        static_cast<uint32_t>(samples.size() / layout.channels));
}

// A 16-bit PCM wave file of samples; fmtExtra bytes follow its 18-byte format record.
inline Bytes PcmWave(const Samples& samples, uint16_t channels, uint32_t rate, uint16_t fmtExtra)
{
    Bytes fmt;
    AppendU16(fmt, 1);
    AppendU16(fmt, channels);
    AppendU32(fmt, rate);
    AppendU32(fmt, rate * channels * 2);
    AppendU16(fmt, static_cast<uint16_t>(channels * 2));
    AppendU16(fmt, 16);
    AppendU16(fmt, fmtExtra);
    fmt.insert(fmt.end(), fmtExtra, 0);
    Bytes data;
    for (const int16_t sample : samples) {
        AppendU16(data, static_cast<uint16_t>(sample));
    }
    return RiffWave("WAVE", fmt, nullptr, data);
}

} // namespace adpcm
