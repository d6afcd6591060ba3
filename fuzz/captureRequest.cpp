// The frame capture's request: the text of EMBERLAKE_CAPTURE, which the device layer's swap
// chain reads from the environment when it is made. A request taken names frames from 1 in
// rising order, no more than its limit, and a path that is not empty.

#include "osGpu/osGpuFrameCapture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxInput = 4096; // bytes

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput) {
        return 0;
    }
    // The environment's text ends at its first NUL, as c_str() makes this one end.
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<uint64_t> frames;
    std::string path;
    if (!osGpuFrameCapture::Parse(text.c_str(), &frames, &path)) {
        return 0;
    }
    const bool rising = std::adjacent_find(frames.begin(), frames.end(), std::greater_equal<>()) == frames.end();
    if (frames.empty() || frames.size() > osGpuFrameCapture::kMaxFrames || frames.front() == 0 || !rising ||
        path.empty()) {
        __builtin_trap();
    }
    return 0;
}
