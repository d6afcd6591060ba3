#pragma once

// gcDynamicModelController: the sub-geometry controller of a model hung on an entity: the
// base's update and fade, and the model's scale, which scripts set and the network carries.
// Owned by its entity. Main thread only.

#include "gcKernel/entity/controller/gcSubGeomController.h"

class gcDynamicModelController : public cReflected<gcDynamicModelController, gcSubGeomController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDynamicModelController",
        .friendlyName = "DynamicModel Controller", .id = 226};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read
    static constexpr int kScaleInterval = 1; // updates between scale writes

    explicit gcDynamicModelController(cBase* owner) : cReflected(owner) {}
    gcDynamicModelController& operator=(const gcDynamicModelController& source) = default;

    // eGeom::SetScale on the model, when there is one; axisBits of eGeom::kGeomScaleAxes.
    void SetScale(float scale, unsigned int axisBits);

    // The opacity, then, with a model, whether it is scaled and if so its axes and scale.
    void Replicate(gcReplicationVisitor* visitor) override;

private:
    gcReplicationGroup m_scaleGroup;
};

extern template class cReflected<gcDynamicModelController, gcSubGeomController>;
