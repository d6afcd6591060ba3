#pragma once

// Measures of what a mixer wrote: interleaved stereo float samples read back from the audio
// layer's capture.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace MixTest {

struct ChannelMeans {
    float left;
    float right;
};

// Over the second half of the frames, past any fade or filter settling.
inline ChannelMeans MeansOf(const std::vector<float>& samples)
{
    const size_t frames = samples.size() / 2;
    double left = 0.0;
    double right = 0.0;
    for (size_t i = frames / 2; i < frames; ++i) {
        left += samples[2 * i];
        right += samples[2 * i + 1];
    }
    const double count = std::max<double>(1.0, static_cast<double>(frames - frames / 2));
    return {static_cast<float>(left / count), static_cast<float>(right / count)};
}

inline float PeakOf(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

} // namespace MixTest
