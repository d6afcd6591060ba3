/*
 * Extends the flame template with the base name of the nodes the flame spawns from.
 */
#include "gcKernel/fire/gcFlameFirePathTemplate.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcFlameFirePathTemplate, gcFlameTemplate>;

const cFields& gcFlameFirePathTemplate::Fields()
{
    using T = gcFlameFirePathTemplate;
    // The radius entry reads version 1 data only; from version 2 the base table stores it.
    static const cFieldTable<2> s_fields("General", gcFlameTemplate::Properties(), {
        cField<&T::m_fRadius>().ReadBy<&T::ReadVersionOneRadius>().WriteBy<&T::WriteNoRadius>(),
        cField<&T::m_nodeName>(cPropertyKind_Name, "Node Name", "Base name of the nodes this flame spawns from."),
    });
    return s_fields;
}
