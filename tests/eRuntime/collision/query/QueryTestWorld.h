#pragma once

// For the world query tests: dynamic models whose colliders are boxes and spheres placed
// in the model's frame, each on the hard surface (slot 0) or the soft one (slot 1) of the
// model's surface set, both with collision mask 1, or a triangle mesh on the hard one. A model is built from the dynamic
// model sample and placed into a world with Place. Main test thread.

#include "collision/shape/MeshColliderBuilder.h"
#include "model/DynamicModelSample.h"

#include "eRuntime/collision/eSurface.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eMeshShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "eRuntime/world/eWorld.h"

#include <cstdint>

// A surface of collision mask 1, soft or not; not a registered kind.
class tQuerySurface : public eSurface {
public:
    explicit tQuerySurface(bool soft) : eSurface(nullptr)
    {
        SetCollisionMask(1);
        SetSurfaceFlag(kSoftContact, soft);
    }
};

class QueryModel {
public:
    static constexpr int kHard = 0;
    static constexpr int kSoft = 1;
    static constexpr uint32_t kMask = 1;

    explicit QueryModel(uint32_t guidBase) : m_scene(guidBase)
    {
        m_scene.Build();
        m_scene.mesh->EditCollisionShapes().RemoveAll();
        cArray<cHandleT<eSurface>>& surfaces = m_scene.surfaceSet->GetSurfaces();
        surfaces.SetSize(2, cHandleT<eSurface>());
        for (int i = 0; i < 2; ++i) {
            m_surfaces[i] = new (&m_scene.pool, __FILE__, __LINE__) tQuerySurface(i == kSoft);
            m_scene.Register(m_surfaces[i]);
            surfaces[i] = cHandleT<eSurface>(m_surfaces[i]);
        }
    }
    ~QueryModel()
    {
        if (m_scene.model->GetWorld() != nullptr) {
            m_scene.model->SetGeomFlagsOnOff(0, eGeom::kGeomPlaced | eGeom::kGeomCollidable);
            m_scene.model->RemoveFromWorld();
        }
        delete m_surfaces[0];
        delete m_surfaces[1];
    }
    QueryModel(const QueryModel&) = delete;
    QueryModel& operator=(const QueryModel&) = delete;

    // A box of half extents at frame, in the model's frame.
    eBoxShape& AddBox(const mOCS& frame, const mVec3& halfExtents, int surface = kHard)
    {
        eBoxShape* const box = new (&m_scene.pool, __FILE__, __LINE__) eBoxShape(nullptr);
        box->SetHalfExtents(halfExtents);
        Add(box, frame, surface);
        return *box;
    }
    eSphereShape& AddSphere(const mVec3& centre, float radius, int surface = kHard)
    {
        eSphereShape* const sphere = new (&m_scene.pool, __FILE__, __LINE__) eSphereShape(nullptr);
        sphere->SetRadius(radius);
        Add(sphere, mOCS(centre, mBasis::Identity()), surface);
        return *sphere;
    }

    // Any shape made in the model's pool (Pool()) at frame, in the model's frame.
    void AddShape(eShape* shape, const mOCS& frame, int surface = kHard) { Add(shape, frame, surface); }
    cMemPool* Pool() { return &m_scene.pool; }
    // A triangle mesh collider on the hard surface, in the model's frame.
    eMeshShape& AddMesh(const MeshSource& source)
    {
        eMeshShape* const mesh = new (&m_scene.pool, __FILE__, __LINE__) eMeshShape(nullptr);
        EXPECT_TRUE(MeshColliderBuilder::Build(source, mesh, 4));
        Add(mesh, mOCS::Identity(), kHard);
        return *mesh;
    }

    // Into world at frame with a bounding radius (about the frame's origin) that holds every
    // collider, colliders placed.
    void Place(eWorld* world, const mOCS& frame, float radius)
    {
        eDynamicModel* const model = m_scene.model;
        m_scene.mesh->SetRadius(radius);
        m_scene.modelTemplate->Reset(&m_scene.pool, false);
        model->Reset(&m_scene.pool, false);
        model->AddToWorld(world);
        model->SetLocalToWorld(frame);
        model->SetGeomFlagsOnOff(eGeom::kGeomPlaced | eGeom::kGeomCollidable, 0);
        model->Update(30);
    }

    eDynamicModel* Model() const { return m_scene.model; }
    const eSurface* Surface(int slot) const { return m_surfaces[slot]; }

private:
    void Add(eShape* shape, const mOCS& frame, int surface)
    {
        shape->SetNodeIndex(uint32_t(-1));
        shape->SetLocalFrame(frame);
        shape->SetSurfaceIndex(uint32_t(surface));
        m_scene.mesh->EditCollisionShapes().Add(shape);
    }

    DynamicModelScene m_scene;
    tQuerySurface* m_surfaces[2] = {};
};
