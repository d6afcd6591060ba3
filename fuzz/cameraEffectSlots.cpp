// A camera's effect slots in their streamed form (saves and replication carry them): the
// bytes as a bit stream read into a slot manager, which then fades over a few frames. What
// was read must write a stream that reads back into the same stream.

#include "support/FuzzSupport.h"

#include "eRuntime/view/eCameraEffectMgr.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kMaxStream = 256; // bytes, above the largest form (eight slots with handles)
constexpr int kFrames = 3;
constexpr int kFrameTicks = 20;

// The slots' stream; the bits written.
int Stream(const eCameraEffectMgr& slots, uint8_t (&bytes)[kMaxStream])
{
    std::memset(bytes, 0, sizeof(bytes));
    cOutStream out(bytes, kMaxStream, false);
    slots.Write(out);
    fuzz::Require(!out.HasBufferOverflowed());
    return out.GetCurrentOffset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > INT_MAX / 8) {
        return 0;
    }
    eCameraEffectMgr slots;
    cInStream in(data, static_cast<int>(size));
    slots.Read(in);

    uint8_t first[kMaxStream];
    const int bits = Stream(slots, first);
    eCameraEffectMgr copy;
    cInStream again(first, kMaxStream);
    copy.Read(again);
    uint8_t second[kMaxStream];
    fuzz::Require(again.GetCurrentOffset() == bits && Stream(copy, second) == bits);
    fuzz::Require(std::memcmp(first, second, sizeof(first)) == 0);

    for (int frame = 0; frame < kFrames; ++frame) {
        slots.Update(kFrameTicks);
    }
    return 0;
}
