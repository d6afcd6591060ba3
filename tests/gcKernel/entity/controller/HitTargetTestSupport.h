#pragma once

// For the tests of what hits or touches things (attacks, bipeds): a sphere on a game surface
// placed in a world and owned by an object of its own, the object a hit or touch names.
// Main test thread.

#include "model/DynamicModelSample.h"

#include "gcKernel/entity/controller/gcSurface.h"

#include "eRuntime/collision/shape/eSphereShape.h"
#include "eRuntime/world/eWorld.h"

#include "mAlgebra/mOCS.h"

#include <cstdint>

// Something to hit: the sample model with one sphere collider on a game surface of mask 1,
// placed in the world and owned by an object of its own, the target the hit test names.
class tHitTarget {
public:
    tHitTarget(uint32_t guidBase, eWorld* world, const mVec3& centre, float radius) : m_scene(guidBase)
    {
        m_scene.Build();
        surface = gcSurface::New(&m_scene.pool, nullptr);
        m_scene.Register(surface);
        m_scene.surfaceSet->GetSurfaces().SetSize(1, cHandleT<eSurface>(surface));
        m_scene.mesh->EditCollisionShapes().RemoveAll();
        eSphereShape* const sphere = new (&m_scene.pool, __FILE__, __LINE__) eSphereShape(nullptr);
        sphere->SetRadius(radius);
        sphere->SetNodeIndex(uint32_t(-1));
        sphere->SetLocalFrame(mOCS::Identity());
        sphere->SetSurfaceIndex(0);
        m_scene.mesh->EditCollisionShapes().Add(sphere);
        m_scene.mesh->SetRadius(radius + 1.0f);
        m_scene.modelTemplate->Reset(&m_scene.pool, false);
        eDynamicModel* const model = m_scene.model;
        model->Reset(&m_scene.pool, false);
        model->AddToWorld(world);
        model->SetLocalToWorld(mOCS(centre, mBasis::Identity()));
        model->SetGeomFlagsOnOff(eGeom::kGeomPlaced | eGeom::kGeomCollidable, 0);
        model->Update(30);
        model->SetOwner(&owner);
    }
    ~tHitTarget()
    {
        m_scene.model->SetOwner(nullptr);
        m_scene.model->SetGeomFlagsOnOff(0, eGeom::kGeomPlaced | eGeom::kGeomCollidable);
        m_scene.model->RemoveFromWorld();
        delete surface;
    }
    tHitTarget(const tHitTarget&) = delete;
    tHitTarget& operator=(const tHitTarget&) = delete;

    cObject owner {nullptr};
    gcSurface* surface = nullptr;

private:
    DynamicModelScene m_scene;
};
