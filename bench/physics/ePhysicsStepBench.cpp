// 1,000 falling spheres stepped 1,000 times at 60 Hz: our physics world with its rigid-body
// controllers against Bullet's btDiscreteDynamicsWorld, both with collisions off (neither
// world files a body in a broadphase), so that each side spends its time on gathering forces
// and integrating. Our world lets no body cross more than its shape's thickness in a step;
// Bullet's bodies are held to the same speed. The time ratio of the two rows is the figure
// to watch; the counter "z" is the height of the last body after the run, so the rows can be
// seen to fall alike.

#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/physics/controller/eRigidBodyController.h"
#include "eRuntime/physics/controller/eRigidBodyControllerConfig.h"
#include "eRuntime/physics/controller/eRigidBodyControllerTemplate.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/physics/eRigidBodyState.h"

#include "support/PhysicsTestShapes.h"
#include "support/QueuedGeom.h"
#include "support/RoomWorldBuilder.h"

#include "cFoundation/system/cTimeValue.h"

#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

constexpr int kBodies = 1000;
constexpr int kSteps = 1000;
constexpr float kStep = 1.0f / 60.0f;
const cTimeValue kFrame(10); // one 1/60 s sub-step a frame
constexpr float kStartHeight = 900.0f;
constexpr float kRadius = 0.5f;

// The fastest our world lets a ball of kRadius move: its thickness a step.
float SpeedLimit()
{
    tBallShape ball(kRadius);
    ball.ComputeMinAxis();
    return ball.GetThickness() / kStep;
}

class BenchGeom : public QueuedGeom {
public:
    void Draw(const eDrawInfo& /*drawInfo*/) const override {}
    void Place(eWorld* world)
    {
        SetVolume(1.0f);
        AddToWorld(world);
        SetGeomFlagsOnOff(kGeomPlaced, 0);
    }
};

// Our world: one room of 20 km, one placed geometry that owns every body, and a rigid-body
// controller per body made from one template.
class OurWorld {
public:
    OurWorld()
    {
        m_rooms.AddRoom(mVec3(-10000.0f), mVec3(10000.0f));
        m_rooms.AddToWorld(&m_world);
        m_geom.Place(&m_world);
        m_ball.ComputeMinAxis();
        eRigidBodyControllerConfig* const config = eRigidBodyControllerConfig::New(&m_pool, &m_tmpl);
        config->SetMass(2.0f);
        m_tmpl.GetBodyConfigs().Add(config);
        eSimulatedControllerTemplate::DeriveInvMass(config, &m_ball);
        m_model = eDynamicModel::New(&m_pool, nullptr);
        m_physics.SetTicksPerFrame(1);
        m_bodies.resize(kBodies);
        m_slots.resize(kBodies, nullptr);
        for (int i = 0; i < kBodies; ++i) {
            eRigidBodyState& body = m_bodies[i];
            body.SetGeom(&m_geom);
            body.SetShape(&m_ball);
            body.SetFlagsOnOff(0, eRigidBodyState::kAsleep);
            ePhysicsControllerTemplate::CreateAndResetInstance(&m_pool, m_model, &m_tmpl, &m_slots[i]);
            auto* const controller = static_cast<eRigidBodyController*>(m_slots[i]);
            controller->GetState(0)->SetBody(&body);
            m_physics.AddToUpdateList(controller);
        }
    }
    ~OurWorld()
    {
        for (ePhysicsController*& slot : m_slots) {
            m_physics.RemoveFromUpdateList(static_cast<eRigidBodyController*>(slot));
            ePhysicsControllerTemplate::CreateAndResetInstance(&m_pool, m_model, nullptr, &slot);
        }
        delete m_model;
        m_geom.SetGeomFlagsOnOff(0, eGeom::kGeomPlaced);
        m_geom.RemoveFromWorld();
    }
    void Start()
    {
        for (int i = 0; i < kBodies; ++i) {
            m_bodies[i].SetLinearVelocity(mVec3(0.0f));
            m_bodies[i].SetLocalToWorld(mOCS(mVec3(float(i % 32) * 2.0f, float(i / 32) * 2.0f, kStartHeight), mBasis::Identity()), true);
        }
    }
    void Step() { m_physics.Update(kFrame); }
    float LastHeight() const { return m_bodies.back().GetLocalToWorld().origin.z; }

private:
    cDynamicMemPool m_pool {"ePhysicsStepBench", 8 << 20, 0};
    eWorld m_world; // outlives the rooms, which leave it
    RoomWorldBuilder m_rooms;
    BenchGeom m_geom;
    tBallShape m_ball {kRadius};
    eRigidBodyControllerTemplate m_tmpl {nullptr};
    eDynamicModel* m_model = nullptr;
    std::vector<eRigidBodyState> m_bodies;
    std::vector<ePhysicsController*> m_slots;
    ePhysics m_physics;
};

// A broadphase that files nothing and finds no pairs, so that Bullet's world, as ours,
// keeps no tree of its bodies up to date when nothing collides.
class NoBroadphase : public btBroadphaseInterface {
public:
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int /*shapeType*/,
        void* userPtr, int group, int mask, btDispatcher* /*dispatcher*/) override
    {
        return &m_proxies.emplace_back(aabbMin, aabbMax, userPtr, group, mask);
    }
    void destroyProxy(btBroadphaseProxy* /*proxy*/, btDispatcher* /*dispatcher*/) override {}
    void setAabb(btBroadphaseProxy* /*proxy*/, const btVector3& /*aabbMin*/, const btVector3& /*aabbMax*/,
        btDispatcher* /*dispatcher*/) override
    {
    }
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override
    {
        aabbMin = proxy->m_aabbMin;
        aabbMax = proxy->m_aabbMax;
    }
    void rayTest(const btVector3& /*from*/, const btVector3& /*to*/, btBroadphaseRayCallback& /*callback*/,
        const btVector3& /*aabbMin*/, const btVector3& /*aabbMax*/) override
    {
    }
    void aabbTest(const btVector3& /*aabbMin*/, const btVector3& /*aabbMax*/,
        btBroadphaseAabbCallback& /*callback*/) override
    {
    }
    void calculateOverlappingPairs(btDispatcher* /*dispatcher*/) override {}
    btOverlappingPairCache* getOverlappingPairCache() override { return &m_pairs; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &m_pairs; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override
    {
        aabbMin = btVector3(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
        aabbMax = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    }
    void printStats() override {}

private:
    std::deque<btBroadphaseProxy> m_proxies;
    btNullPairCache m_pairs;
};

// Bullet's dynamics world with our speed limit: before its bodies move, each one's speed
// is cut to the limit.
class SpeedLimitedWorld : public btDiscreteDynamicsWorld {
public:
    SpeedLimitedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
        btCollisionConfiguration* configuration, float limit)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), m_limit(limit)
    {
    }

protected:
    void integrateTransforms(btScalar timeStep) override
    {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* const body = m_nonStaticRigidBodies[i];
            const btScalar speed = body->getLinearVelocity().length();
            if (speed > m_limit) {
                body->setLinearVelocity(body->getLinearVelocity() * (m_limit / speed));
            }
        }
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    }

private:
    const btScalar m_limit; // metres a second
};

// Bullet's world with the same spheres, filed in no broadphase and held to our speed limit.
class BulletWorld {
public:
    BulletWorld()
        : m_dispatcher(&m_configuration),
          m_world(&m_dispatcher, &m_broadphase, &m_solver, &m_configuration, SpeedLimit()),
          m_sphere(kRadius)
    {
        m_world.setGravity(btVector3(0.0f, 0.0f, -9.8f));
        btVector3 inertia;
        m_sphere.calculateLocalInertia(2.0f, inertia);
        for (int i = 0; i < kBodies; ++i) {
            const btRigidBody::btRigidBodyConstructionInfo info(2.0f, nullptr, &m_sphere, inertia);
            m_bodies.push_back(std::make_unique<btRigidBody>(info));
            m_bodies.back()->setActivationState(DISABLE_DEACTIVATION);
            m_world.addRigidBody(m_bodies.back().get());
        }
    }
    ~BulletWorld()
    {
        for (const auto& body : m_bodies) {
            m_world.removeRigidBody(body.get());
        }
    }
    void Start()
    {
        for (int i = 0; i < kBodies; ++i) {
            btTransform frame;
            frame.setIdentity();
            frame.setOrigin(btVector3(float(i % 32) * 2.0f, float(i / 32) * 2.0f, kStartHeight));
            m_bodies[i]->setWorldTransform(frame);
            m_bodies[i]->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        }
    }
    void Step() { m_world.stepSimulation(kStep, 0); }
    float LastHeight() const { return m_bodies.back()->getWorldTransform().getOrigin().z(); }

private:
    btDefaultCollisionConfiguration m_configuration;
    btCollisionDispatcher m_dispatcher;
    NoBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    SpeedLimitedWorld m_world;
    btSphereShape m_sphere;
    std::vector<std::unique_ptr<btRigidBody>> m_bodies;
};

template <class World>
void BM_FallingBodies(benchmark::State& state)
{
    World world;
    for (auto _ : state) {
        world.Start();
        for (int step = 0; step < kSteps; ++step) {
            world.Step();
        }
        benchmark::ClobberMemory();
    }
    state.counters["z"] = world.LastHeight();
    state.SetItemsProcessed(state.iterations() * kBodies * kSteps);
}

BENCHMARK_TEMPLATE(BM_FallingBodies, OurWorld)->Name("FallingBodies/ePhysics")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_FallingBodies, BulletWorld)->Name("FallingBodies/Bullet")->Unit(benchmark::kMillisecond);

} // namespace
