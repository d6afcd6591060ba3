#include "gcKernel/script/gcFunction.h"

template class cReflected<gcFunction, cObject>;
template class cReflected<gcFunctionGroup, cGroup>;

const gcFields& gcFunction::Fields()
{
    static const gcFieldTable<1> s_fields("General", cNamed::Properties(), {
        gcField<&gcFunction::m_OnCalled>(gcPropertyKind_Event, "OnCalled", "Applied when this function is called"),
    });
    return s_fields;
}
