/*
 * Describes a function object, which adds to the cNamed properties the event applied when it is
 * called.
 */
#include "gcKernel/script/gcFunction.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcFunction, cObject>;
template class cReflected<gcFunctionGroup, cGroup>;

const cFields& gcFunction::Fields()
{
    static const cFieldTable<1> s_fields("General", cNamed::Properties(), {
        cField<&gcFunction::m_OnCalled>(gcPropertyKind_Event, "OnCalled", "Applied when this function is called"),
    });
    return s_fields;
}
