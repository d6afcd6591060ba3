#include "gcKernel/value/gcValExternalVariable.h"

template class cReflected<gcValExternalVariable, gcLValue>;

void gcValExternalVariable::Set(float value)
{
    if (gcExternalVariable* const variable = m_Data.Get()) {
        variable->SetValue(value);
    }
}
