#include "eRuntime/anim/eModelAnimationState.h"

cTimeValue eModelAnimationState::GetTime() const
{
    // Bit 30 is the sign of the 31-bit count: shifting it into bit 31 and back extends it.
    return cTimeValue(static_cast<int32_t>(m_timeAndEnded << 1) >> 1);
}

void eModelAnimationState::SetTime(cTimeValue time)
{
    m_timeAndEnded = (m_timeAndEnded & kEndedBit) | (static_cast<uint32_t>(int(time)) & kTimeMask);
}

void eModelAnimationState::SetEnded(bool ended)
{
    m_timeAndEnded = ended ? (m_timeAndEnded | kEndedBit) : (m_timeAndEnded & ~kEndedBit);
}
