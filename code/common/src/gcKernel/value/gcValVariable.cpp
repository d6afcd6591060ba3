/*
 * Writes a value to a variable through its handle, doing nothing on a network client or when the
 * handle yields null.
 */
#include "gcKernel/value/gcValVariable.h"

#include "gcKernel/net/gcNetState.h"

template class cReflected<gcValVariable, gcLValue>;

void gcValVariable::Set(float value)
{
    Assign(m_Data, value);
}

void gcValVariable::Assign(const cHandleT<gcVariable>& handle, float value)
{
    if ((g_NetState & kNetState_Client) != 0) {
        return;
    }
    if (gcVariable* const variable = handle.Get()) {
        variable->SetValue(value);
    }
}
