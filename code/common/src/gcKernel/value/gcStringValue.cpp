/*
 * Gives string values their fallbacks: an empty reference, narrow text converted from the wide Get
 * through a buffer of kTransferSize, and a placeholder name for a null value.
 */
#include "gcKernel/value/gcStringValue.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/text/cString.h"

template class cReflected<gcStringValue, cBase>;

void gcStringValue::Get(gcStringRef& out) const
{
    out.Empty();
}

void gcStringValue::Get(char* out, int size) const
{
    char16_t text[kTransferSize] = {};
    Get(text, kTransferSize);
    cStrCopy(out, text, size);
}

void gcStringValue::AppendName(gcText& out, const gcStringValue* value)
{
    if (value != nullptr) {
        value->GetName(out);
    } else {
        out.Append("<none>");
    }
}
