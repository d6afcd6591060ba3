/*
 * Gives this variable a fixed label as its script text, whatever its properties hold.
 */
#include "gcKernel/value/gcValCameraFollowEntity3rdVariable.h"

#include "gcKernel/script/gcText.h"

template class cReflected<gcValCameraFollowEntity3rdVariable, gcLValue>;

void gcValCameraFollowEntity3rdVariable::GetText(gcText& out) const
{
    out.Append("FollowEntity3rd(Old)");
}
