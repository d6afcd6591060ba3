#pragma once

// What the walking-character benchmarks share: 100 characters on a 10 × 10 grid 6 m apart,
// walking along +x at 1 m/s for 1,000 steps of 1/60 s over a ground, which is a bumpy
// triangle mesh (MeshGround) or a rolling heightmap (HeightmapGround); the ground as our
// engine holds it (OurGround); and the peer, Bullet's btKinematicCharacterController with
// the same capsule (radius 0.5, half height 0.5) on the same ground (a btBvhTriangleMeshShape
// of the same triangles, a btHeightfieldTerrainShape of the same heights), stepped by its
// dynamics world. The characters meet only the ground. Main thread.

#include "physics/controller/BipedRig.h"
#include "shared/BenchHeightmap.h"

#include "eRuntime/terrain/eHeightmap.h"

#include "cFoundation/system/cTimeValue.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace bipedwalk {


constexpr int kSide = 10; // characters per row
constexpr int kCharacters = kSide * kSide;
constexpr int kSteps = 1000;
constexpr float kStep = 1.0f / 60.0f;
inline const cTimeValue kFrame(10); // one 1/60 s step a frame
constexpr float kSpacing = 6.0f;
constexpr float kFirst = -42.0f; // the grid's first row and column
constexpr float kWalkSpeed = 1.0f;

// A bumpy triangle mesh of 60 × 60 cells of 1.5 m about the origin.
struct MeshGround {
    static constexpr int kCells = 60; // per side
    static constexpr float kCellSize = 1.5f;

    static float Height(float x, float y) { return 0.15f * std::sin(0.7f * x) * std::cos(0.9f * y); }
    static MeshSource Mesh()
    {
        const float half = 0.5f * kCellSize * float(kCells);
        return GridMesh(kCells, kCells, kCellSize, -half, -half, Height);
    }
};

// A rolling heightmap of 33 × 33 samples 4 m apart (128 m a side) about the origin, its
// heights above 0 as a height file's are.
struct HeightmapGround {
    static constexpr int kSamples = eHeightmapTemplate::kSize33; // per side

    static float Height(float x, float y) { return 1.0f + 0.6f * std::sin(0.2f * x) * std::cos(0.15f * y); }
};

template <class Ground>
mVec3 StartOf(int i)
{
    const float x = kFirst + kSpacing * float(i % kSide);
    const float y = kFirst + kSpacing * float(i / kSide);
    return mVec3(x, y, Ground::Height(x, y) + BipedModel::kStandingHeight + 0.2f);
}

// The ground in our world: static geometry the bipeds stand on. Main thread; it leaves
// the world before the world goes.
template <class Ground>
class OurGround;

// The mesh as the one collider of a model.
template <>
class OurGround<MeshGround> {
public:
    explicit OurGround(eWorld* world)
    {
        m_model.AddMesh(MeshGround::Mesh());
        m_model.Place(world, mOCS::Identity(), 0.75f * MeshGround::kCellSize * float(MeshGround::kCells));
    }

private:
    QueryModel m_model {0xB1D0};
};

// An engine heightmap whose tiles are on a hard surface of the bipeds' collision mask.
template <>
class OurGround<HeightmapGround> {
public:
    explicit OurGround(eWorld* world)
    {
        m_terrain.Register(&m_surface);
        benchheightmap::BuildCentredHeightmap(&m_terrain, "walk", HeightmapGround::kSamples, &m_surface,
            HeightmapGround::Height);
        eHeightmap* const heightmap = m_terrain.heightmap;
        heightmap->AddToWorld(world);
        heightmap->SetLocalToWorld(mOCS::Identity());
        heightmap->SetGeomFlagsOnOff(eGeom::kGeomPlaced | eGeom::kGeomCollidable, 0);
    }
    ~OurGround()
    {
        eHeightmap* const heightmap = m_terrain.heightmap;
        heightmap->SetGeomFlagsOnOff(0, eGeom::kGeomPlaced | eGeom::kGeomCollidable);
        heightmap->RemoveFromWorld();
    }
    OurGround(const OurGround&) = delete;
    OurGround& operator=(const OurGround&) = delete;

private:
    tQuerySurface m_surface {false}; // outlives the heightmap that refers to it
    TerrainScene m_terrain {0xB1D1};
};

// The ground in Bullet's world: its shape and where it stands.
template <class Ground>
class BulletGround;

// A btBvhTriangleMeshShape of the mesh's triangles.
template <>
class BulletGround<MeshGround> {
public:
    BulletGround()
    {
        const MeshSource mesh = MeshGround::Mesh();
        for (const mVec3& v : mesh.vertices) {
            m_vertices.push_back(btVector3(v.x, v.y, v.z));
        }
        for (const auto& triangle : mesh.triangles) {
            m_indices.insert(m_indices.end(), {int(triangle[0]), int(triangle[1]), int(triangle[2])});
        }
        m_triangles = std::make_unique<btTriangleIndexVertexArray>(int(mesh.triangles.size()), m_indices.data(),
            3 * int(sizeof(int)), int(m_vertices.size()), &m_vertices[0][0], int(sizeof(btVector3)));
        m_shape = std::make_unique<btBvhTriangleMeshShape>(m_triangles.get(), true);
    }
    btCollisionShape* Shape() const { return m_shape.get(); }
    btTransform Frame() const { return btTransform::getIdentity(); }

private:
    std::vector<btVector3> m_vertices;
    std::vector<int> m_indices;
    std::unique_ptr<btTriangleIndexVertexArray> m_triangles;
    std::unique_ptr<btBvhTriangleMeshShape> m_shape;
};

// A btHeightfieldTerrainShape of the heightmap's heights. Bullet centres the field on its
// frame, halfway between its lowest and highest height.
template <>
class BulletGround<HeightmapGround> {
public:
    BulletGround() : m_heights(benchheightmap::CentredHeights(HeightmapGround::kSamples, HeightmapGround::Height))
    {
        const auto [low, high] = std::minmax_element(m_heights.begin(), m_heights.end());
        const int side = HeightmapGround::kSamples;
        m_shape = std::make_unique<btHeightfieldTerrainShape>(side, side, m_heights.data(), 1.0f, *low, *high, 2,
            PHY_FLOAT, false);
        m_shape->setLocalScaling(btVector3(benchheightmap::kSpacing, benchheightmap::kSpacing, 1.0f));
        m_middle = 0.5f * (*low + *high);
    }
    btCollisionShape* Shape() const { return m_shape.get(); }
    btTransform Frame() const { return btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 0.0f, m_middle)); }

private:
    std::vector<float> m_heights;
    std::unique_ptr<btHeightfieldTerrainShape> m_shape;
    float m_middle = 0.0f;
};

// Bullet's world: the same ground, a ghost object and a character controller each.
template <class Ground>
class BulletWorld {
public:
    BulletWorld()
        : m_dispatcher(&m_configuration),
          m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_configuration),
          m_capsule(BipedModel::kRadius, 2.0f * BipedModel::kHalfHeight)
    {
        m_world.setGravity(btVector3(0.0f, 0.0f, -9.8f));
        m_broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&m_ghostPairs);
        m_ground.setCollisionShape(m_groundShape.Shape());
        m_ground.setWorldTransform(m_groundShape.Frame());
        m_world.addCollisionObject(&m_ground, btBroadphaseProxy::StaticFilter,
            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        for (int i = 0; i < kCharacters; ++i) {
            auto ghost = std::make_unique<btPairCachingGhostObject>();
            ghost->setCollisionShape(&m_capsule);
            ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
            auto character = std::make_unique<btKinematicCharacterController>(ghost.get(), &m_capsule, 0.18f,
                btVector3(0.0f, 0.0f, 1.0f));
            character->setMaxSlope(50.0f * SIMD_PI / 180.0f);
            character->setGravity(btVector3(0.0f, 0.0f, -9.8f));
            m_world.addCollisionObject(ghost.get(), btBroadphaseProxy::CharacterFilter,
                btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
            m_world.addAction(character.get());
            m_ghosts.push_back(std::move(ghost));
            m_characters.push_back(std::move(character));
        }
    }
    ~BulletWorld()
    {
        for (int i = 0; i < kCharacters; ++i) {
            m_world.removeAction(m_characters[i].get());
            m_world.removeCollisionObject(m_ghosts[i].get());
        }
        m_world.removeCollisionObject(&m_ground);
    }
    void Start()
    {
        for (int i = 0; i < kCharacters; ++i) {
            const mVec3 start = StartOf<Ground>(i);
            m_characters[i]->warp(btVector3(start.x, start.y, start.z));
            m_characters[i]->setWalkDirection(btVector3(kWalkSpeed * kStep, 0.0f, 0.0f));
        }
    }
    void Step() { m_world.stepSimulation(kStep, 0); }
    mVec3 LastPosition() const
    {
        const btVector3& at = m_ghosts.back()->getWorldTransform().getOrigin();
        return mVec3(at.x(), at.y(), at.z());
    }

private:
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world;
    btGhostPairCallback m_ghostPairs;
    btCapsuleShapeZ m_capsule;
    BulletGround<Ground> m_groundShape;
    btCollisionObject m_ground;
    std::vector<std::unique_ptr<btPairCachingGhostObject>> m_ghosts;
    std::vector<std::unique_ptr<btKinematicCharacterController>> m_characters;
};

// Runs kSteps steps of World (Start(), Step(), LastPosition()) per iteration; the counters
// "x" and "z" are the last character's position after a run.
template <class World>
void WalkCharacters(benchmark::State& state)
{
    World world;
    for (auto _ : state) {
        world.Start();
        for (int step = 0; step < kSteps; ++step) {
            world.Step();
        }
        benchmark::ClobberMemory();
    }
    const mVec3 last = world.LastPosition();
    state.counters["x"] = last.x;
    state.counters["z"] = last.z;
    state.SetItemsProcessed(state.iterations() * kCharacters * kSteps);
}

} // namespace bipedwalk
