/*
 * Assigns a float to an external variable through its handle; a handle that resolves to nothing
 * makes the call do nothing.
 */
#include "gcKernel/value/gcValExternalVariable.h"

template class cReflected<gcValExternalVariable, gcLValue>;

void gcValExternalVariable::Set(float value)
{
    Assign(m_Data, value);
}

void gcValExternalVariable::Assign(const cHandleT<gcExternalVariable>& handle, float value)
{
    if (gcExternalVariable* const variable = handle.Get()) {
        variable->SetValue(value);
    }
}
