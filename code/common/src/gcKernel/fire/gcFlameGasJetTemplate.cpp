/*
 * Extends the flame template with a radius at each end of a gas jet and the number of heat spheres
 * to use for it.
 */
#include "gcKernel/fire/gcFlameGasJetTemplate.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcFlameGasJetTemplate, gcFlameTemplate>;

const cFields& gcFlameGasJetTemplate::Fields()
{
    using T = gcFlameGasJetTemplate;
    // All three entries are tied to version 2 onward. Sphere Count has a range of 2 to 8, unlike
    // the radii, which may go down to 0.
    static const cFieldTable<3> s_fields("General", gcFlameTemplate::Properties(), {
        cField<&T::m_fStartRadius>(cPropertyKind_Float, "Start Radius", "The radius at the source of the flame jet.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2); })
            .Since(2),
        cField<&T::m_fEndRadius>(cPropertyKind_Float, "End Radius", "The radius at the end of the flame jet.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2); })
            .Since(2),
        cField<&T::m_nSphereCount>(cPropertyKind_Int, "Sphere Count", "The number of heat spheres to use.")
            .Shown([](cPropertyDesc& record) { record.Range(2.0, 8.0); })
            .Since(2),
    });
    return s_fields;
}
