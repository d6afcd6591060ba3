/*
 * Exposes the next timer of the current script state as a float in seconds; with no current state
 * a read gives 0 and a write does nothing.
 */
#include "gcKernel/value/gcValStateTimer.h"

#include "gcKernel/script/gcStateInfo.h"
#include "gcKernel/script/gcText.h"

template class cReflected<gcValStateTimer, gcLValue>;

float gcValStateTimer::Evaluate() const
{
    const gcStateInfo* const info = gcStateInfo::GetCurStateInfo();
    return info != nullptr ? info->GetNextTimer().GetSeconds() : 0.0f;
}

void gcValStateTimer::Set(float value)
{
    if (gcStateInfo* const info = gcStateInfo::GetCurStateInfo()) {
        info->SetNextTimer(cTimeValue::FromSeconds(value));
    }
}

void gcValStateTimer::GetText(gcText& out) const
{
    out.Append("[StateTimer]");
}
