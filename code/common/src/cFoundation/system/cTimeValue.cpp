#include "cFoundation/system/cTimeValue.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/system/cFloatToInt.h"

namespace {

// Signed overflow is undefined, so the wrap-around is done on the unsigned words.
int32_t WrapAdd(int32_t a, uint32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + b);
}

} // namespace

cTimeValue cTimeValue::FromSeconds(float seconds)
{
    cTimeValue value;
    value.SetSeconds(seconds);
    return value;
}

void cTimeValue::SetSeconds(float seconds)
{
    m_ticks = cTruncateToInt32(seconds * static_cast<float>(TICKS_PER_SECOND));
}

float cTimeValue::GetSeconds() const
{
    return static_cast<float>(m_ticks) * SECONDS_PER_TICK;
}

cTimeValue& cTimeValue::operator+=(cTimeValue other)
{
    m_ticks = WrapAdd(m_ticks, static_cast<uint32_t>(other.m_ticks));
    return *this;
}

cTimeValue& cTimeValue::operator-=(cTimeValue other)
{
    m_ticks = WrapAdd(m_ticks, 0u - static_cast<uint32_t>(other.m_ticks));
    return *this;
}

void cTimeValue::Write(cWriteBlock& block) const
{
    block.Write(static_cast<int>(m_ticks));
}

void cTimeValue::Read(cReadBlock& block)
{
    int ticks = 0;
    block.Read(ticks);
    m_ticks = ticks;
}

void cTimeValue::Write(cOutStream& stream) const
{
    stream.Write(static_cast<int>(m_ticks), 32, true);
}

void cTimeValue::Read(cInStream& stream)
{
    int ticks = 0;
    stream.Read(ticks, 32, true);
    m_ticks = ticks;
}
