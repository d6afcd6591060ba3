#pragma once

// For the collision and physics tests: a static model whose collision mesh is a flat square
// of cells × cells 1 m cells at z = 0 about its origin, four triangles to a leaf, on one
// surface; its bounding radius (20 m) reaches past its own rooms. Owns its scene and its
// surface set; the surface is the caller's, in the object table, and outlives the model.
// Main test thread.

#include "collision/shape/MeshColliderBuilder.h"
#include "geom/StaticModelTestSupport.h"

#include "eRuntime/collision/eSurface.h"
#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "eRuntime/world/eWorld.h"

#include <gtest/gtest.h>

#include <cstdint>

// Into world at position, placed and collidable.
inline void PlaceCollidable(eGeom* geom, eWorld* world, const mVec3& at)
{
    geom->AddToWorld(world);
    geom->SetLocalToWorld(mOCS(at, mBasis::Identity()));
    geom->SetGeomFlagsOnOff(eGeom::kGeomPlaced | eGeom::kGeomCollidable, 0);
}

class FlatStaticModel {
public:
    FlatStaticModel(uint32_t guidBase, int cells, eSurface* surface) : m_scene(guidBase)
    {
        m_scene.BuildMesh({{0, 1, {Node(0)}, {}}}, {0}, 1);
        eMeshShape* const mesh = new (&m_scene.pool, __FILE__, __LINE__) eMeshShape(nullptr);
        const float corner = -0.5f * static_cast<float>(cells);
        EXPECT_TRUE(MeshColliderBuilder::Build(
            GridMesh(cells, cells, 1.0f, corner, corner, [](float, float) { return 0.0f; }), mesh, 4));
        m_scene.mesh->SetCollisionShape(mesh);
        m_scene.BuildModel({100.0f});
        m_surfaces = new (&m_scene.pool, __FILE__, __LINE__) eSurfaceSet(nullptr);
        m_scene.Register(m_surfaces);
        m_surfaces->GetSurfaces().SetSize(1, cHandleT<eSurface>(surface));
        m_scene.modelTemplate->SetSurfaceSet(cHandleT<eSurfaceSet>(m_surfaces));
    }
    ~FlatStaticModel() { delete m_surfaces; }
    FlatStaticModel(const FlatStaticModel&) = delete;
    FlatStaticModel& operator=(const FlatStaticModel&) = delete;

    void Place(eWorld* world, const mVec3& at) { PlaceCollidable(m_scene.model, world, at); }
    eStaticModel* Model() const { return m_scene.model; }

private:
    StaticModelScene m_scene;
    eSurfaceSet* m_surfaces = nullptr;
};
