#include "eRuntime/nav/eNavVert.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/system/cFloatToInt.h"

namespace {

// Truncated toward zero into 32 bits, then kept in 16 bits as the stored word would keep it.
int16_t ToNavUnits(float metres)
{
    return static_cast<int16_t>(cTruncateToInt32(metres * eNavVert::s_fNavVertScale));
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
