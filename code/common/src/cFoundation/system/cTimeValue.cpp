/*
 * Holds a time as a whole number of ticks and saves or loads that count through blocks and
 * streams; seconds are an input form, turned into ticks once in SetSeconds.
 */
#include "cFoundation/system/cTimeValue.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/system/cFloatToInt.h"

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
    // Read passes the same 32 and true; the two calls must stay alike.
    stream.Write(static_cast<int>(m_ticks), 32, true);
}

void cTimeValue::Read(cInStream& stream)
{
    int ticks = 0;
    stream.Read(ticks, 32, true);
    m_ticks = ticks;
}
