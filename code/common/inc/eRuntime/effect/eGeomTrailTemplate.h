#pragma once

// eGeomTrailTemplate: the template of trails (eGeomTrail). Threads as eGeomTemplate.
//
// Only the type and its instances, which the game's sub-geometry configs name; the ribbon's
// settings and their block come with the trail's own work.

#include "eRuntime/geom/eDynamicGeomTemplate.h"

class eGeomTrailTemplate : public cReflected<eGeomTrailTemplate, eDynamicGeomTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eGeomTrailTemplate",
        .friendlyName = "Geom Trail Template", .id = 53};
    static constexpr unsigned int kVersion = 1; // of its own block, which holds nothing else

    explicit eGeomTrailTemplate(cBase* owner = nullptr) : cReflected(owner) {}
    eGeomTrailTemplate& operator=(const eGeomTrailTemplate& source) = default;

    // eGeomTrail.
    const cType* GetInstanceType() const override;
};

extern template class cReflected<eGeomTrailTemplate, eDynamicGeomTemplate>;
