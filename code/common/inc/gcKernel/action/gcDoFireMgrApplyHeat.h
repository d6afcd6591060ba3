#pragma once

// gcDoFireMgrApplyHeat: the script statement that heats every fire container and static
// scorch mark in a sphere around an entity, a point or the event's location, at once or
// after a delay (gcFireMgr::ApplyHeat, under the fire lock). Main thread only.

#include "gcKernel/action/gcDoFireMgrApply.h"

class gcDoFireMgrApplyHeat : public gcDoFireMgrApply<gcDoFireMgrApplyHeat> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoFireMgrApplyHeat", .friendlyName = "FireMgr Apply Heat",
        .id = 631, .flags = 128};
    static constexpr const char* kVerb = "ApplyHeat";
    static constexpr gcFireApplyTexts kTexts {
        .amountName = "Heat",
        .amount = "How much heat to add to all fire controllers in range.",
        .radius = "The radius of the heat source.",
        .entity = "Specifies the entity to use for the heat location.",
        .point = "Specifies the desired point to use for the heat location.",
        .delay = "Amount of time to delay before applying heat.",
    };

    using gcDoFireMgrApply::gcDoFireMgrApply;

    static void Apply(float amount, const mVec3& centre, float radius, float delay);
};

extern template class gcDoFireMgrApply<gcDoFireMgrApplyHeat>;
extern template class cReflected<gcDoFireMgrApplyHeat, gcAction>;
