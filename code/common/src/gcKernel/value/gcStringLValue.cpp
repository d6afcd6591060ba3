/*
 * Assigns one string value to another through a zeroed local buffer, so a null source assigns
 * empty text.
 */
#include "gcKernel/value/gcStringLValue.h"

template class cReflected<gcStringLValue, gcStringValue>;

void gcStringLValue::Set(const gcStringValue* source)
{
    char16_t text[kTransferSize] = {};
    if (source != nullptr) {
        source->Get(text, kTransferSize);
    }
    Set(static_cast<const char16_t*>(text));
}
