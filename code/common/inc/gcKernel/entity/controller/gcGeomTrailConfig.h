#pragma once

// gcGeomTrailConfig: the sub-geometry configuration of a geometry trail: the base's settings, with
// "Geom Template" narrowed to eGeomTrailTemplate and gcGeomTrailController as its controller. Owned by its
// entity template. Main thread only.

#include "gcKernel/entity/controller/gcEntityGeomConfig.h"

class gcGeomTrailConfig : public cReflected<gcGeomTrailConfig, gcEntityGeomConfig> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcGeomTrailConfig", .friendlyName = "GeomTrail", .id = 597};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit gcGeomTrailConfig(cBase* owner) : cReflected(owner) {}
    gcGeomTrailConfig& operator=(const gcGeomTrailConfig& source) = default;

    // gcGeomTrailController.
    const cType* GetControllerType() const override;
    // "General": "Geom Template", accepting eGeomTrailTemplate.
    // Its own block stores nothing.
    static const cFields& Fields();
};

extern template class cReflected<gcGeomTrailConfig, gcEntityGeomConfig>;
