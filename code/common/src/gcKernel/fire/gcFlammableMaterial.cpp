/*
 * Describes how a material takes fire: the temperature at which it ignites, how fast it cools and
 * the highest temperature it can reach.
 */
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cNamed.h"

template class cReflected<gcFlammableMaterial, cObject>;

const cFields& gcFlammableMaterial::Fields()
{
    using T = gcFlammableMaterial;
    const auto range = [](cPropertyDesc& record) { record.Range(0.0, 10000.0, 2); };
    static const cFieldTable<3> s_fields("General", cNamed::Properties(), {
        cField<&T::m_fIgnitionTemp>(cPropertyKind_Float, "Ignition Temp", "Temperature at which the material ignites.")
            .Shown(range),
        cField<&T::m_fCooldownRate>(cPropertyKind_Float, "Cooldown Rate", "Rate at which non-burning nodes cool down.")
            .Shown(range)
            .Since(2),
        cField<&T::m_fMaxTemp>(cPropertyKind_Float, "Max Temp", "Maximum tempurature a node can reach.")
            .Shown(range)
            .Since(3),
    });
    return s_fields;
}

bool gcFlammableMaterial::OnRead(unsigned int version)
{
    if (version < 3) {
        // The maximum is stored from version 3 onward. Older data gets twice the ignition
        // temperature, so 300 gives 600, which requires the ignition value to be loaded first.
        m_fMaxTemp = 2.0f * m_fIgnitionTemp;
    }
    return true;
}
