#include "gcKernel/entity/controller/gcBipedControllerTemplate.h"

template class cReflected<gcBipedControllerTemplate, gcCreatureControllerTemplate>;

const gcFields& gcBipedControllerTemplate::Fields()
{
    using T = gcBipedControllerTemplate;
    static const gcFieldTable<1> s_fields("General", gcCreatureControllerTemplate::Properties(), {
        gcField<&T::m_bAllowPitchChange>(cPropertyKind_Bool, "Allow Pitch Change",
            "Allow's the biped to pitch and roll as desired")
            .Since(2),
    });
    return s_fields;
}
