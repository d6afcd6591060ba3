#include "eRuntime/view/eViewport.h"

#include "eRuntime/view/eRect.h"

#include "cFoundation/io/cOutStream.h" // cTruncateToInt

#include <algorithm>
#include <limits>

namespace {

int32_t TruncateToInt32(float value)
{
    constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(cTruncateToInt(value), kLowest, kHighest));
}

} // namespace

eViewport::eViewport(const eRect& rect)
    : x(TruncateToInt32(rect.x)), y(TruncateToInt32(rect.y)), width(TruncateToInt32(rect.width)),
      height(TruncateToInt32(rect.height))
{
}
