#pragma once

// gcShadowController: the sub-geometry controller of a shadow: the base's update, fade and opacity
// replication, nothing more. Owned by its entity. Main thread only.

#include "gcKernel/entity/controller/gcSubGeomController.h"

class gcShadowController : public cReflected<gcShadowController, gcSubGeomController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcShadowController", .friendlyName = "Shadow Controller", .id = 491};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit gcShadowController(cBase* owner) : cReflected(owner) {}
    gcShadowController& operator=(const gcShadowController& source) = default;
};

extern template class cReflected<gcShadowController, gcSubGeomController>;
