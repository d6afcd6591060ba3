#include "gcKernel/script/gcStateFunction.h"

template class cReflected<gcStateFunction, cNamed>;

const gcFields& gcStateFunction::Fields()
{
    static const gcFieldTable<2> s_fields("General", cNamed::Properties(), {
        gcField<&gcStateFunction::m_OnCalled>(gcPropertyKind_Event, "OnCalled", "Applied when this function is called")
            .StoredAt(1),
        gcField<&gcStateFunction::m_Id>().StoredAt(0),
    });
    return s_fields;
}
