/*
 * Yields the text of the event whose parameters are current, looked up afresh at each read;
 * without current parameters the copy gets a null source.
 */
#include "gcKernel/value/gcEventString.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/text/cString.h"

template class cReflected<gcEventString, gcStringValue>;

void gcEventString::Get(char16_t* out, int size) const
{
    const gcEventParams* const params = gcEvent::GetCurParams();
    cStrCopy(out, params != nullptr ? params->text : nullptr, size);
}

void gcEventString::GetName(gcText& out) const
{
    out.Append("EventString");
}
