/*
 * Gives this value a fixed label as its script text.
 */
#include "gcKernel/value/gcValCameraValue.h"

#include "gcKernel/script/gcText.h"

template class cReflected<gcValCameraValue, gcValue>;

void gcValCameraValue::GetText(gcText& out) const
{
    out.Append("CameraValue(Old)");
}
