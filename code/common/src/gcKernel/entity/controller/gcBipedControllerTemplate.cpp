/*
 * Adds one property to the creature template: whether a biped may pitch and roll.
 * gcBipedController reads it to decide whether to flatten those angles. Since(2) ties the property
 * to version 2 onward.
 */
#include "gcKernel/entity/controller/gcBipedControllerTemplate.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcBipedControllerTemplate, gcCreatureControllerTemplate>;

const cFields& gcBipedControllerTemplate::Fields()
{
    using T = gcBipedControllerTemplate;
    static const cFieldTable<1> s_fields("General", gcCreatureControllerTemplate::Properties(), {
        cField<&T::m_bAllowPitchChange>(cPropertyKind_Bool, "Allow Pitch Change",
            "Allow's the biped to pitch and roll as desired")
            .Since(2),
    });
    return s_fields;
}
