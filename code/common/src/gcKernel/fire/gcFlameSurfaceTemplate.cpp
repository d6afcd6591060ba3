/*
 * Extends the flame template with the radius used for spread distances.
 */
#include "gcKernel/fire/gcFlameSurfaceTemplate.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcFlameSurfaceTemplate, gcFlameTemplate>;

const cFields& gcFlameSurfaceTemplate::Fields()
{
    using T = gcFlameSurfaceTemplate;
    // Being a function static, the table is built on the first call and the returned reference
    // stays valid afterwards.
    static const cFieldTable<1> s_fields("General", gcFlameTemplate::Properties(), {
        cField<&T::m_fSpreadRadius>(cPropertyKind_Float, "Spread Radius",
            "Radius of the sphere used when calculating spread distances.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2); })
            .Since(2),
    });
    return s_fields;
}
