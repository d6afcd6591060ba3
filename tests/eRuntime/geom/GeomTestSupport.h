#pragma once

// Stand-ins for the geometry tests, ids 347 to 349:
//   tTestDynamicGeom (347) : eDynamicGeom           counts resets, records its culls
//   tTestDynamicGeomTemplate (348) : eDynamicGeomTemplate   makes tTestDynamicGeom
//   tOtherDynamicGeom (349) : tTestDynamicGeom      a second kind for type filters
// PlainGeom is a geometry of no registered kind. Both kinds note in PlacementUpdates()
// each update that asks their world to place them again.

#include "cFoundation/system/cTimeValue.h"
#include "eRuntime/geom/eDynamicGeom.h"
#include "eRuntime/geom/eDynamicGeomTemplate.h"
#include "support/QueuedGeom.h"

#include <vector>

// The geometries whose updates asked their world to place them again, in order.
std::vector<const eGeom*>& PlacementUpdates();
// Notes geom when its update is about to ask its world.
void NotePlacementUpdate(const eGeom& geom);
// Whether geom is in world's list of geometry outside rooms.
bool IsOutsideRooms(const eWorld& world, const eGeom& geom);

class PlainGeom : public QueuedGeom {
public:
    void Draw(const eDrawInfo&) const override {}
    void UpdateLocalToWorld() override
    {
        NotePlacementUpdate(*this);
        QueuedGeom::UpdateLocalToWorld();
    }

    void SetRadius(float radius) { SetVolume(radius); }
    void OnAddedToWorld() override { ++added; }
    void OnRemovedFromWorld() override { ++removed; }

    int added = 0;
    int removed = 0;
};

class tTestDynamicGeom : public cReflected<tTestDynamicGeom, eDynamicGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tTestDynamicGeom", .friendlyName = "Test Dynamic Geom",
        .id = 347};

    explicit tTestDynamicGeom(cBase* owner = nullptr) : cReflected(owner) {}

    void Reset(cMemPool* /*pool*/, bool full) override { resets += full ? 1 : 0; }
    void Update(cTimeValue /*elapsed*/) override {}
    void Cull(unsigned int, const eCamera&, const mFrustum&, eCameraBins*, unsigned int, int,
              const cHandleT<eMaterial>*, float) const override
    {
        if (culled != nullptr) {
            culled->push_back(this);
        }
    }
    void Draw(const eDrawInfo&) const override {}

    void SetRadius(float radius) { SetVolume(radius); }
    void MarkChildren() { InvalidateChildrenLocalToWorld(); }
    void UpdateLocalToWorld() override
    {
        NotePlacementUpdate(*this);
        eDynamicGeom::UpdateLocalToWorld();
    }

    int resets = 0;
    std::vector<const tTestDynamicGeom*>* culled = nullptr; // every Cull, in order, when set
};

class tOtherDynamicGeom : public cReflected<tOtherDynamicGeom, tTestDynamicGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tOtherDynamicGeom", .friendlyName = "Other Dynamic Geom",
        .id = 349};

    explicit tOtherDynamicGeom(cBase* owner = nullptr) : cReflected(owner) {}
};

class tTestDynamicGeomTemplate : public cReflected<tTestDynamicGeomTemplate, eDynamicGeomTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tTestDynamicGeomTemplate",
        .friendlyName = "Test Dynamic Geom Template", .id = 348};

    explicit tTestDynamicGeomTemplate(cBase* owner = nullptr) : cReflected(owner) {}

    const cType* GetInstanceType() const override { return tTestDynamicGeom::Type(); }
};

extern template class cReflected<tTestDynamicGeom, eDynamicGeom>;
extern template class cReflected<tOtherDynamicGeom, tTestDynamicGeom>;
extern template class cReflected<tTestDynamicGeomTemplate, eDynamicGeomTemplate>;
