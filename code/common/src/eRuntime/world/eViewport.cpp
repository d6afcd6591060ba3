#include "eRuntime/world/eViewport.h"

#include "eRuntime/render/eRect.h"

#include <cmath>
#include <limits>

namespace {

int32_t TruncateToInt32(float value)
{
    // 2^31 is the first float past the range; the lowest value is exactly representable.
    constexpr float kLimit = 2147483648.0f;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= kLimit) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -kLimit) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

} // namespace

eViewport::eViewport(const eRect& rect)
    : x(TruncateToInt32(rect.x)), y(TruncateToInt32(rect.y)), width(TruncateToInt32(rect.width)),
      height(TruncateToInt32(rect.height))
{
}
