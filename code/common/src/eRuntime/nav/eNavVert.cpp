#include "eRuntime/nav/eNavVert.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <algorithm>
#include <cmath>

namespace {

// Truncated toward zero, then kept in 16 bits as the stored word would keep it. Values
// beyond the 32-bit range saturate first, which the conversion could not express.
int16_t ToNavUnits(float metres)
{
    constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
    const float units = std::trunc(metres * eNavVert::s_fNavVertScale);
    const float bounded = std::isnan(units) ? 0.0f : std::clamp(units, -kLimit, kLimit);
    return static_cast<int16_t>(static_cast<int32_t>(bounded));
}

} // namespace

void eNavVert::Set(const mVec3& metres)
{
    x = ToNavUnits(metres.x);
    y = ToNavUnits(metres.y);
    z = ToNavUnits(metres.z);
}

void eNavVert::Write(cWriteBlock& block) const
{
    block.Write(x);
    block.Write(y);
    block.Write(z);
}

void eNavVert::Read(cReadBlock& block)
{
    block.Read(x);
    block.Read(y);
    block.Read(z);
}
