// 100 walking characters over a bumpy triangle mesh, 1,000 steps at 60 Hz: our bipeds
// (capsules of radius 0.5 and half height 0.5 swept and slid by eBipedController, moved
// through ePhysics::Update) against Bullet's btKinematicCharacterController with the same
// capsule on a btBvhTriangleMeshShape of the same triangles, stepped by its dynamics
// world. The characters stand on a 10 × 10 grid 6 m apart and walk along +x at 1 m/s, so
// they meet only the ground. The time ratio of the two rows is the figure to watch; the
// counters "x" and "z" are the last character's position after a run, so the rows can be
// seen to walk alike.

#include "physics/controller/BipedRig.h"

#include "eRuntime/physics/ePhysics.h"

#include "cFoundation/system/cTimeValue.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 10; // characters per row
constexpr int kCharacters = kSide * kSide;
constexpr int kSteps = 1000;
constexpr float kStep = 1.0f / 60.0f;
const cTimeValue kFrame(10); // one 1/60 s step a frame
constexpr float kSpacing = 6.0f;
constexpr float kFirst = -42.0f; // the grid's first row and column
constexpr float kWalkSpeed = 1.0f;
constexpr int kCells = 60; // of the mesh per side, about the origin
constexpr float kCellSize = 1.5f;

float Bump(float x, float y)
{
    return 0.15f * std::sin(0.7f * x) * std::cos(0.9f * y);
}

MeshSource BumpyMesh()
{
    const float half = 0.5f * kCellSize * float(kCells);
    return GridMesh(kCells, kCells, kCellSize, -half, -half, Bump);
}

mVec3 StartOf(int i)
{
    const float x = kFirst + kSpacing * float(i % kSide);
    const float y = kFirst + kSpacing * float(i / kSide);
    return mVec3(x, y, Bump(x, y) + BipedModel::kStandingHeight + 0.2f);
}

// Our world: the mesh as the one collider of a model, and a biped model per character.
class OurWorld {
public:
    OurWorld()
    {
        m_physics.SetTicksPerFrame(1);
        m_ground.AddMesh(BumpyMesh());
        m_ground.Place(&m_world.world, mOCS::Identity(), 0.75f * kCellSize * float(kCells));
        for (int i = 0; i < kCharacters; ++i) {
            m_bipeds.push_back(std::make_unique<BipedModel>(0xBE00 + uint32_t(i)));
            m_bipeds.back()->Place(&m_world.world, StartOf(i));
        }
    }
    void Start()
    {
        for (int i = 0; i < kCharacters; ++i) {
            eBipedController& biped = m_bipeds[i]->Controller();
            biped.SetPosition(0, StartOf(i));
            biped.OnSnappedTo();
            biped.SetDesiredVelocity(mVec3(kWalkSpeed, 0.0f, 0.0f));
        }
    }
    void Step() { m_physics.Update(kFrame); }
    mVec3 LastPosition() const { return m_bipeds.back()->Position(); }

private:
    ePhysics m_physics;
    BipedWorld m_world;
    QueryModel m_ground {0xBD00};
    std::vector<std::unique_ptr<BipedModel>> m_bipeds; // leave the world before it goes
};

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

template <class World>
void BM_WalkingCharacters(benchmark::State& state)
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

BENCHMARK_TEMPLATE(BM_WalkingCharacters, OurWorld)->Name("WalkingCharacters/eBipedController")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_WalkingCharacters, BulletWorld)->Name("WalkingCharacters/Bullet")->Unit(benchmark::kMillisecond);

} // namespace

// The model sample's material, instantiated in the tests' support sources, which this
// program does not link.
template class cReflected<tPlainModelMtl, eModelMtl>;
