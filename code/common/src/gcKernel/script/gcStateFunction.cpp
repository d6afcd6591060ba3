/*
 * Describes the fields of a state function, its script event and its id, for editing and storage
 * on top of cNamed.
 */
#include "gcKernel/script/gcStateFunction.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcStateFunction, cNamed>;

const cFields& gcStateFunction::Fields()
{
    static const cFieldTable<2> s_fields("General", cNamed::Properties(), {
        cField<&gcStateFunction::m_OnCalled>(gcPropertyKind_Event, "OnCalled", "Applied when this function is called")
            .StoredAt(1),
        cField<&gcStateFunction::m_Id>().StoredAt(0),
    });
    return s_fields;
}
