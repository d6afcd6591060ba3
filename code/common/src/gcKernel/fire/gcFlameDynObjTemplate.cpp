/*
 * Extends the flame template with a node name, object damage and ignite delay, and derives the
 * damage for data older than version 3.
 */
#include "gcKernel/fire/gcFlameDynObjTemplate.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcFlameDynObjTemplate, gcFlameTemplate>;

const cFields& gcFlameDynObjTemplate::Fields()
{
    using T = gcFlameDynObjTemplate;
    // The radius entry takes a value from version 1 data only; ReadVersionOneRadius reads nothing
    // for later versions.
    static const cFieldTable<4> s_fields("General", gcFlameTemplate::Properties(), {
        cField<&T::m_fRadius>().ReadBy<&T::ReadVersionOneRadius>().WriteBy<&T::WriteNoRadius>(),
        cField<&T::m_nodeName>(cPropertyKind_Name, "Node Name", "Base name of the nodes this flame spawns from."),
        cField<&T::m_fObjDamage>(cPropertyKind_Float, "Obj Damage",
            "Amount of damage this flame does to the object every second.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2); })
            .Since(3),
        cField<&T::m_fIgniteDelay>(cPropertyKind_Float, "Ignite Delay",
            "Amount time one child node would need to burn to ignite this node.")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2); })
            .Since(4),
    });
    return s_fields;
}

bool gcFlameDynObjTemplate::OnRead(unsigned int version)
{
    if (version < 3) {
        // Needs the heat to be loaded already. A stored heat of 50 becomes a damage of 50 per
        // second.
        m_fObjDamage = GetHeat();
    }
    return true;
}
