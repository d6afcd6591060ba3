/*
 * Describes one attack helper to the property system: a node and a radius that gcEntityAttackState
 * turns into a swept sphere.
 */
#include "gcKernel/entity/controller/gcEntityAttackHelper.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcEntityAttackHelper, cBase>;

const cFields& gcEntityAttackHelper::Fields()
{
    using T = gcEntityAttackHelper;
    // The attached entities are consulted only when the node is not found on the entity's own
    // model.
    static const cFieldTable<3> s_fields("General", cBase::Properties(), {
        cField<&T::m_node>(cPropertyKind_Name, "Node", "Case-sensitive node name to use for attack helper."),
        cField<&T::m_fRadius>(cPropertyKind_Float, "Radius", "Size of sphere used for collision testing.")
            .Shown([](cPropertyDesc& d) { d.Range(0.0, 10.0, 2); }),
        cField<&T::m_bSearchAttached>(cPropertyKind_Bool, "Search Attached Entities",
            "Search only active attached entities for attack helper"),
    });
    return s_fields;
}
