/*
 * Checks when a simulated body counts as still, what falling asleep and waking do to it, and how
 * both spread through touching bodies. Small cases use a rig with one controller; the large ones
 * use a chain of balls whose neighbours are joined by contact pairs, the links along which a wake
 * travels and an island is gathered. The chain works with or without a physics world, but a world
 * it is linked into must outlive it, since its destructor takes pairs and controllers out of the
 * rings.
 */
#include "eRuntime/physics/eSimulatedState.h"

#include "eRuntime/physics/eCollisionPair.h"
#include "eRuntime/physics/eConstraintSolver.h"
#include "eRuntime/physics/eContactImpulse.h"
#include "eRuntime/physics/ePhysics.h"

#include "controller/RigidBodyRig.h"

#include "support/PhysicsScene.h"
#include "support/PhysicsTestShapes.h"

#include "cFoundation/system/cTimeValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A row of balls 0.9 apart (radius 0.5: each overlaps the next), each driven by a
// rigid-body controller of its own and joined to the next by a pair that holds a contact
// record. In no broadphase: the pairs are built here, and linked into the world's rings
// only when a test links them.
class tBallChain {
public:
    explicit tBallChain(int count) : m_bodies(count), m_slots(count, nullptr)
    {
        // The store must exist before the first contact is added below, and is destroyed only
        // after the destructor has removed them all. One contact for each of the count - 1 pairs
        // fits within count.
        eContactImpulseStore::Create(count);
        eRigidBodyControllerConfig* const config = eRigidBodyControllerConfig::New(&m_pool, &m_tmpl);
        config->SetConfigName(cName("Ball"));
        m_tmpl.GetBodyConfigs().Add(config);
        eSimulatedControllerTemplate::DeriveInvMass(config, &m_ball);
        m_model = eDynamicModel::New(&m_pool, nullptr);
        for (int i = 0; i < count; ++i) {
            ePhysicsControllerTemplate::CreateAndResetInstance(&m_pool, m_model, &m_tmpl, &m_slots[i]);
            eRigidBodyState& body = m_bodies[i];
            body.SetShape(&m_ball);
            body.SetSurface(m_surface.Handle());
            body.SetCollisionMask(SceneSurface::kMask);
            body.SetFlagsOnOff(eRigidBodyState::kSimulated, eRigidBodyState::kAsleep);
            body.SetLocalToWorld(mOCS(mVec3(0.9f * float(i), 0.0f, 0.0f), mBasis::Identity()), false);
            // The controller knows the body through its state, and the body knows the controller;
            // both directions have to be set.
            body.SetController(m_slots[i]);
            State(i).SetBody(&body);
        }
        // Bodies keep pointers to their pairs, so the vector must not reallocate while it fills.
        // Reserving all count - 1 places keeps every address fixed.
        m_pairs.reserve(count - 1);
        const auto solver = std::make_unique<eConstraintSolver>();
        for (int i = 0; i + 1 < count; ++i) {
            eCollisionPair& pair = m_pairs.emplace_back(&m_bodies[i], &m_bodies[i + 1]);
            m_bodies[i].AddToPair(&pair);
            m_bodies[i + 1].AddToPair(&pair);
            // The contact lies midway between the two centres, at 0.45 for balls 0 and 1 (centres
            // 0 and 0.9), with its normal along the row.
            pair.AddExternalContact(mVec3(0.9f * float(i) + 0.45f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), solver.get());
        }
    }
    ~tBallChain()
    {
        for (eCollisionPair& pair : m_pairs) {
            // A pair that was never linked has no ring neighbour. This test also keeps
            // ePhysics::Get() from being used in a chain without a world.
            if (pair.GetRingNext() != nullptr) {
                ePhysics::Get()->GetBroadphase()->UnlinkPair(&pair);
            }
            pair.RemoveContacts();
            pair.GetBodyA()->RemoveFromPair(&pair);
            pair.GetBodyB()->RemoveFromPair(&pair);
        }
        for (ePhysicsController*& slot : m_slots) {
            if (ePhysics* const physics = ePhysics::Get()) {
                physics->RemoveFromUpdateList(static_cast<eSimulatedController*>(slot));
            }
            // Runs while the pool and the model passed to it still exist; the model is deleted
            // only after the last slot.
            ePhysicsControllerTemplate::CreateAndResetInstance(&m_pool, m_model, nullptr, &slot);
        }
        delete m_model;
        eContactImpulseStore::Destroy();
    }
    tBallChain(const tBallChain&) = delete;
    tBallChain& operator=(const tBallChain&) = delete;

    int GetSize() const { return static_cast<int>(m_bodies.size()); }
    // The template holds a single body config, so state 0 is the one that drives ball i.
    eSimulatedState& State(int i) { return *static_cast<eRigidBodyController*>(m_slots[i])->GetState(0); }
    bool IsAsleep(int i) const { return (m_bodies[i].GetFlags() & eRigidBodyState::kAsleep) != 0; }
    int CountAsleep() const
    {
        int asleep = 0;
        for (int i = 0; i < GetSize(); ++i) {
            asleep += IsAsleep(i) ? 1 : 0;
        }
        return asleep;
    }
    eCollisionPair& Pair(int i) { return m_pairs[i]; }
    // Pairs and controllers into the world's awake rings. The bodies are in no world, so
    // the step neither moves them nor counts their still sub-steps.
    void Link(ePhysics& physics)
    {
        for (eCollisionPair& pair : m_pairs) {
            physics.GetBroadphase()->LinkPair(&pair);
        }
        for (ePhysicsController* controller : m_slots) {
            physics.AddToUpdateList(static_cast<eSimulatedController*>(controller));
        }
    }

private:
    // Declared first and so destroyed last, after the members set up from it.
    cDynamicMemPool m_pool {"tBallChain", 64u << 20, 0};
    SceneSurface m_surface;
    tBallShape m_ball {0.5f};
    eRigidBodyControllerTemplate m_tmpl {nullptr};
    eDynamicModel* m_model = nullptr;
    std::vector<eRigidBodyState> m_bodies;
    std::vector<ePhysicsController*> m_slots;
    std::vector<eCollisionPair> m_pairs;
};

} // namespace

TEST(eSimulatedStateTest, ABodyCountsTheSubStepsItKeepsStillBelowBothSpeeds)
{
    struct Case {
        mVec3 linear, angular;
        unsigned int flags;
        bool still;
    };
    // Linear speed has to be below 0.05 and angular speed below 0.02, measured as vector lengths.
    // Reaching a limit exactly already counts as moving, and kNeverStill overrides even zero
    // speed.
    const Case cases[] = {
        {mVec3(0.0f), mVec3(0.0f), 0, true},
        {mVec3(0.03f, 0.0f, 0.0399f), mVec3(0.0f, 0.0199f, 0.0f), 0, true}, // lengths 0.0499 and 0.0199
        {mVec3(0.03f, 0.0f, 0.04f), mVec3(0.0f), 0, false}, // 0.05 is not below
        {mVec3(0.0f), mVec3(0.0f, 0.0f, 0.02f), 0, false},
        {mVec3(0.0f), mVec3(0.0f), eRigidBodyState::kNeverStill, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.linear.x << " " << c.angular.z << " " << c.flags);
        RigidBodyRig rig;
        eRigidBodyState body;
        body.SetFlagsOnOff(c.flags, 0);
        body.SetLinearVelocity(c.linear);
        body.SetAngularVelocity(c.angular);
        eSimulatedState& state = *rig.controller->GetState(0);
        state.SetBody(&body);
        // Starting from 3 tells the outcomes apart: a still step gives 4, which is enough for
        // sleep, and any other resets to 0.
        state.SetStillCount(3);
        state.UpdateSleeping();
        EXPECT_EQ(state.GetStillCount(), c.still ? 4 : 0);
        EXPECT_EQ(state.IsReadyForSleep(), c.still);
    }
}

TEST(eSimulatedStateTest, SleepStopsTheBodyAndWakeUpCountsAfreshInTheAwakeRing)
{
    ePhysics physics;
    RigidBodyRig rig;
    eRigidBodyState body;
    body.SetController(rig.controller);
    body.SetFlagsOnOff(eRigidBodyState::kSimulated, eRigidBodyState::kAsleep);
    body.SetLinearVelocity(mVec3(1.0f, 2.0f, 3.0f));
    body.SetAngularVelocity(mVec3(0.5f));
    eSimulatedState& state = *rig.controller->GetState(0);
    state.SetBody(&body);
    // A count other than zero shows that Sleep leaves it alone and that WakeUp is what clears it.
    // If 7 survived the wake, the body could be ready for sleep again at once.
    state.SetStillCount(7);
    physics.AddToUpdateList(rig.controller);
    rig.controller->AddContact(mVec3(0.0f), mVec3(0.0f, 0.0f, 1.0f), nullptr, cHandleT<eSurface>(), 0, 1.0f, 1.0f);
    ASSERT_EQ(rig.controller->GetNumContacts(), 1);

    state.Sleep();
    EXPECT_NE(body.GetFlags() & eRigidBodyState::kAsleep, 0u);
    EXPECT_EQ(body.GetLinearVelocity(), mVec3(0.0f));
    EXPECT_EQ(body.GetAngularVelocity(), mVec3(0.0f));
    EXPECT_EQ(rig.controller->GetNumContacts(), 0);
    EXPECT_EQ(physics.GetFirstSleeping(), rig.controller);
    EXPECT_EQ(state.GetStillCount(), 7);

    body.SetFlagsOnOff(eRigidBodyState::kIslandMark, 0); // as an island search leaves it
    state.WakeUp();
    EXPECT_EQ(body.GetFlags() & (eRigidBodyState::kAsleep | eRigidBodyState::kIslandMark), 0u);
    EXPECT_EQ(state.GetStillCount(), 0);
    EXPECT_EQ(physics.GetFirstAwake(), rig.controller);
    // The rig is destroyed before physics, so its controller must leave the ring while both still
    // exist.
    physics.RemoveFromUpdateList(rig.controller);
}

TEST(eSimulatedStateTest, AWakeRunsDownALongTouchingChainAndStopsWhereTheContactEnds)
{
    // Long enough that a wake recursing once per body would run out of stack.
    tBallChain chain(30000);
    for (int i = 0; i < chain.GetSize(); ++i) {
        chain.State(i).Sleep();
    }
    ASSERT_EQ(chain.CountAsleep(), chain.GetSize());
    const int cut = 20000;
    // The balls still overlap and the pair stays with both bodies; only its contact is gone.
    // Waking ball 29999 therefore reaches down to 20001, and balls 0 to 20000 sleep on.
    chain.Pair(cut).RemoveContacts(); // bodies cut and cut + 1 no longer touch
    chain.State(chain.GetSize() - 1).WakeUp();
    for (int i = 0; i < chain.GetSize(); ++i) {
        ASSERT_EQ(chain.IsAsleep(i), i <= cut) << i;
    }
}

TEST(eSimulatedStateTest, AnIslandLargerThanAnyFixedListSleepsWholeOrNotAtAll)
{
    ePhysics physics;
    tBallChain chain(9000); // more states than an island list of 8192 would hold
    chain.Link(physics);
    // The restless pass must come first, as the second leaves the whole chain asleep. Ball 4500
    // sits mid-chain and must hold both halves awake; -1 matches no ball, so all 9000 are ready.
    for (const int restless : {4500, -1}) {
        SCOPED_TRACE(restless);
        for (int i = 0; i < chain.GetSize(); ++i) {
            chain.State(i).SetStillCount(i == restless ? 0 : eSimulatedState::kStillStepsForSleep);
        }
        physics.Update(cTimeValue(20));
        EXPECT_EQ(chain.CountAsleep(), restless < 0 ? chain.GetSize() : 0);
    }
}
