#pragma once

// For the geometry and model targets and their seeds: a concrete dynamic geometry that
// draws nothing and the template that makes it, so their stored forms are read and written
// exactly as every kind's base blocks, and the one read of a template with its instance.
// Type ids 626 and 627: the fuzz programs link no test classes.

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"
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

namespace fuzz {

// The stored form of a model kind as its owners hold it: the template read twice in a row,
// then an instance of it read twice, reset after each read. Deletes both, so a leak or a
// dangling reference left by a failed read shows.
void ReadTemplateAndInstance(eGeomTemplate* geomTemplate, cFile& file, cDynamicMemPool* pool);

} // namespace fuzz

extern template class cReflected<fDynamicGeom, eDynamicGeom>;
extern template class cReflected<fDynamicGeomTemplate, eDynamicGeomTemplate>;
