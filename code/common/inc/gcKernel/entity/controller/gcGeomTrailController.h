#pragma once

// gcGeomTrailController: the sub-geometry controller of a geometry trail: the base's update, fade and opacity
// replication, nothing more. Owned by its entity. Main thread only.

#include "gcKernel/entity/controller/gcSubGeomController.h"

class gcGeomTrailController : public cReflected<gcGeomTrailController, gcSubGeomController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcGeomTrailController", .friendlyName = "GeomTrail Controller", .id = 596};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit gcGeomTrailController(cBase* owner) : cReflected(owner) {}
    gcGeomTrailController& operator=(const gcGeomTrailController& source) = default;
};

extern template class cReflected<gcGeomTrailController, gcSubGeomController>;
