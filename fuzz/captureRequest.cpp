// The frame capture's request: the text of EMBERLAKE_CAPTURE, which the device layer's swap
// chain reads from the environment when it is made. A request taken names a frame from 1 and
// a path that is not empty.

#include "osGpu/osGpuFrameCapture.h"

#include <cstddef>
#include <cstdint>
#include <string>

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
    uint64_t frame = 0;
    std::string path;
    if (osGpuFrameCapture::Parse(text.c_str(), &frame, &path) && (frame == 0 || path.empty())) {
        __builtin_trap();
    }
    return 0;
}
