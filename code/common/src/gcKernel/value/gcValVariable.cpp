#include "gcKernel/value/gcValVariable.h"

#include "gcKernel/net/gcNetState.h"

template class cReflected<gcValVariable, gcLValue>;

void gcValVariable::Set(float value)
{
    if ((g_NetState & kNetState_Client) != 0) {
        return;
    }
    if (gcVariable* const variable = m_Data.Get()) {
        variable->SetValue(value);
    }
}
