/*
 * Describes the template data of a fire path container: the material, the flame and the four
 * numbers that steer burning, spreading, water and relighting. Fields publishes them in one static
 * table, and gcFireContFirePath reads them back through the getters, mostly in Reset, where they
 * become its running timers and budgets.
 */
#include "gcKernel/fire/gcFireContFirePathTemplate.h"

#include "gcKernel/fire/gcFireContFirePath.h"
#include "gcKernel/fire/gcFlameFirePathTemplate.h"
#include "gcKernel/fire/gcFlammableMaterial.h"

#include "cFoundation/object/cFieldTable.h"
#include "gcKernel/script/gcPropertyKind.h"

template class cReflected<gcFireContFirePathTemplate, gcFireContTemplate>;

// Names the container class that goes with this template.
const cType* gcFireContFirePathTemplate::GetInstanceType() const { return gcFireContFirePath::Type(); }

const gcFlammableMaterial* gcFireContFirePathTemplate::GetFlammableMaterial() const
{
    return m_flammableMaterial.Get();
}

const gcFlameFirePathTemplate* gcFireContFirePathTemplate::GetFlameTemplate() const { return m_flameTemplate.Get(); }

const cFields& gcFireContFirePathTemplate::Fields()
{
    using T = gcFireContFirePathTemplate;
    // Nothing is captured, so the same lambda serves all four float fields, which share the limits
    // 0 to 10000.
    const auto range = [](cPropertyDesc& record) { record.Range(0.0, 10000.0, 2); };
    // Burn duration and water are copied into countdowns that run only while above 0, which is how
    // 0 comes to mean no limit. The copies are made in Reset, so a changed value reaches a live
    // container at its next Reset. Reignite Delay is marked as present from version 2 on.
    static const cFieldTable<6> s_fields("General", gcFireContTemplate::Properties(), {
        cField<&T::m_flammableMaterial>(gcPropertyKind_Handle, "Flammable Material",
            "Material that specifies how the object ignites and burns.")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcFlammableMaterial::Type()); }),
        cField<&T::m_flameTemplate>(gcPropertyKind_Handle, "Flame Template", "Flame template spawned on this object.")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcFlameFirePathTemplate::Type()); }),
        cField<&T::m_fBurnDuration>(cPropertyKind_Float, "Burn Duration",
            "Amount of time the fire burns before burning out. 0 for infinite")
            .Shown(range),
        cField<&T::m_fSpreadDelay>(cPropertyKind_Float, "Spread Delay",
            "Time delay before spreading to next node. 0 for single frame.")
            .Shown(range),
        cField<&T::m_fWaterToDestroy>(cPropertyKind_Float, "Water To Destroy",
            "Amount of water needed to destroy the node. 0 for invincible to water.")
            .Shown(range),
        cField<&T::m_fReigniteDelay>(cPropertyKind_Float, "Reignite Delay",
            "Time to delay before reigniting after being extinquished.")
            .Shown(range)
            .Since(2),
    });
    return s_fields;
}
