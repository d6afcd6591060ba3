#pragma once

// gcDoFireMgrApplyWater: the script statement that waters every fire container in a sphere
// around an entity, a point or the event's location, at once or after a delay
// (gcFireMgr::ApplyWater, under the fire lock; the amount goes as given, positive for water).
// Main thread only.

#include "gcKernel/action/gcDoFireMgrApply.h"

class gcDoFireMgrApplyWater : public gcDoFireMgrApply<gcDoFireMgrApplyWater> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoFireMgrApplyWater", .friendlyName = "FireMgr Apply Water",
        .id = 637, .flags = 128};
    static constexpr const char* kVerb = "ApplyWater";
    static constexpr gcFireApplyTexts kTexts {
        .amountName = "Water",
        .amount = "How much water to add to all fire controllers in range.",
        .radius = "The radius of the water.",
        .entity = "Specifies the entity to use for the water location.",
        .point = "Specifies the desired point to use for the water location.",
        .delay = "Amount of time to delay before applying water.",
    };

    using gcDoFireMgrApply::gcDoFireMgrApply;

    static void Apply(float amount, const mVec3& centre, float radius, float delay);
};

extern template class gcDoFireMgrApply<gcDoFireMgrApplyWater>;
extern template class cReflected<gcDoFireMgrApplyWater, gcAction>;
