#pragma once

// The geometry and its template for the geometry-block target and its seeds: a concrete
// dynamic geometry that draws nothing and the template that makes it, so their stored
// forms are read and written exactly as every kind's base blocks. Type ids 626 and 627:
// the fuzz programs link no test classes.

#include "cFoundation/system/cTimeValue.h"
#include "eRuntime/geom/eDynamicGeom.h"
#include "eRuntime/geom/eDynamicGeomTemplate.h"

class fDynamicGeom : public cReflected<fDynamicGeom, eDynamicGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "fDynamicGeom", .friendlyName = "Fuzz Dynamic Geom", .id = 626};

    explicit fDynamicGeom(cBase* owner) : cReflected(owner) {}

    void Update(cTimeValue) override {}
    void Cull(unsigned int, const eCamera&, const mFrustum&, eCameraBins*, unsigned int, int,
              const cHandleT<eMaterial>*, float) const override
    {
    }
    void Draw(const eDrawInfo&) const override {}
};

class fDynamicGeomTemplate : public cReflected<fDynamicGeomTemplate, eDynamicGeomTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "fDynamicGeomTemplate",
        .friendlyName = "Fuzz Dynamic Geom Template", .id = 627};

    explicit fDynamicGeomTemplate(cBase* owner) : cReflected(owner) {}

    const cType* GetInstanceType() const override { return fDynamicGeom::Type(); }
};

extern template class cReflected<fDynamicGeom, eDynamicGeom>;
extern template class cReflected<fDynamicGeomTemplate, eDynamicGeomTemplate>;
