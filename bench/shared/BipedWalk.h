#pragma once

// What the walking-character benchmarks share: 100 characters on a 10 × 10 grid 6 m apart
// over a bumpy triangle mesh, walking along +x at 1 m/s for 1,000 steps of 1/60 s, and the
// peer, Bullet's btKinematicCharacterController with the same capsule (radius 0.5, half
// height 0.5) on a btBvhTriangleMeshShape of the same triangles, stepped by its dynamics
// world. The characters meet only the ground. Main thread.

#include "physics/controller/BipedRig.h"

#include "cFoundation/system/cTimeValue.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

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
constexpr int kCells = 60; // of the mesh per side, about the origin
constexpr float kCellSize = 1.5f;

inline float Bump(float x, float y)
{
    return 0.15f * std::sin(0.7f * x) * std::cos(0.9f * y);
}

inline MeshSource BumpyMesh()
{
    const float half = 0.5f * kCellSize * float(kCells);
    return GridMesh(kCells, kCells, kCellSize, -half, -half, Bump);
}

inline mVec3 StartOf(int i)
{
    const float x = kFirst + kSpacing * float(i % kSide);
    const float y = kFirst + kSpacing * float(i / kSide);
    return mVec3(x, y, Bump(x, y) + BipedModel::kStandingHeight + 0.2f);
}

// Bullet's world: the same triangles, a ghost object and a character controller each.
class BulletWorld {
public:
    BulletWorld()
        : m_dispatcher(&m_configuration),
          m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_configuration),
          m_capsule(BipedModel::kRadius, 2.0f * BipedModel::kHalfHeight)
    {
        m_world.setGravity(btVector3(0.0f, 0.0f, -9.8f));
        m_broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&m_ghostPairs);
        const MeshSource mesh = BumpyMesh();
        for (const mVec3& v : mesh.vertices) {
            m_vertices.push_back(btVector3(v.x, v.y, v.z));
        }
        for (const auto& triangle : mesh.triangles) {
            m_indices.insert(m_indices.end(), {int(triangle[0]), int(triangle[1]), int(triangle[2])});
        }
        m_triangles = std::make_unique<btTriangleIndexVertexArray>(int(mesh.triangles.size()), m_indices.data(),
            3 * int(sizeof(int)), int(m_vertices.size()), &m_vertices[0][0], int(sizeof(btVector3)));
        m_meshShape = std::make_unique<btBvhTriangleMeshShape>(m_triangles.get(), true);
        m_ground.setCollisionShape(m_meshShape.get());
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
            const mVec3 start = StartOf(i);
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
    std::vector<btVector3> m_vertices;
    std::vector<int> m_indices;
    std::unique_ptr<btTriangleIndexVertexArray> m_triangles;
    std::unique_ptr<btBvhTriangleMeshShape> m_meshShape;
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
