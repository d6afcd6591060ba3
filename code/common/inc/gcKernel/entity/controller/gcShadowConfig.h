#pragma once

// gcShadowConfig: the sub-geometry configuration of a shadow: the base's settings, with
// "Geom Template" narrowed to eShadowTemplate and gcShadowController as its controller. Owned by its
// entity template. Main thread only.

#include "gcKernel/entity/controller/gcEntityGeomConfig.h"

class gcShadowConfig : public cReflected<gcShadowConfig, gcEntityGeomConfig> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcShadowConfig", .friendlyName = "Shadow", .id = 490};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit gcShadowConfig(cBase* owner) : cReflected(owner) {}
    gcShadowConfig& operator=(const gcShadowConfig& source) = default;

    // gcShadowController.
    const cType* GetControllerType() const override;
    // "General": "Geom Template", accepting eShadowTemplate.
    // Its own block stores nothing.
    static const cFields& Fields();
};

extern template class cReflected<gcShadowConfig, gcEntityGeomConfig>;
