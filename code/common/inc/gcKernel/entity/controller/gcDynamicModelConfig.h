#pragma once

// gcDynamicModelConfig: the sub-geometry configuration of a model hung on the entity's model, whose controller scales it: the base's settings, with
// "Geom Template" narrowed to eDynamicModelTemplate and gcDynamicModelController as its controller. Owned by its
// entity template. Main thread only.

#include "gcKernel/entity/controller/gcEntityGeomConfig.h"

class gcDynamicModelConfig : public cReflected<gcDynamicModelConfig, gcEntityGeomConfig> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDynamicModelConfig", .friendlyName = "Model", .id = 225};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit gcDynamicModelConfig(cBase* owner) : cReflected(owner) {}
    gcDynamicModelConfig& operator=(const gcDynamicModelConfig& source) = default;

    // gcDynamicModelController.
    const cType* GetControllerType() const override;
    // "General": "Geom Template", accepting eDynamicModelTemplate.
    // Its own block stores nothing.
    static const cFields& Fields();
};

extern template class cReflected<gcDynamicModelConfig, gcEntityGeomConfig>;
