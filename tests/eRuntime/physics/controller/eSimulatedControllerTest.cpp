/*
 * Steps a simulated controller with one ball through gravity, damping, fluids, sleep and contacts
 * and compares the outcome with closed formulas. Forces gather in the controller's state, become
 * velocity and then a new frame, and are cleared after every sub-step. Some tests run whole frames
 * through the physics world; others call a single stage on the controller, where forces stay until
 * they are cleared by hand. The fixture does by hand the setup a body needs, and separate cases
 * cover the inverse inertia of plain shapes.
 */
#include "eRuntime/physics/controller/eSimulatedController.h"

#include "eRuntime/collision/eSurface.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eBspTree.h"
#include "eRuntime/collision/shape/eCylinderShape.h"
#include "eRuntime/effect/eDynamicFluid.h"
#include "eRuntime/effect/eFluidVolume.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/physics/eRigidBodyState.h"

#include "RigidBodyRig.h"

#include "support/CountingAllocator.h"
#include "support/FluidTestSupport.h"
#include "support/PhysicsTestShapes.h"
#include "support/PlacedGeom.h"
#include "support/RoomWorldBuilder.h"

#include "cFoundation/object/cManager.h"
#include "cFoundation/system/cTimeValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Must equal the world's own sub-step, half of kFrame, because the expected values of the
// whole-frame tests are worked out from it.
constexpr float kDt = 1.0f / 60.0f;
const cTimeValue kFrame(20); // 1/30 s: two sub-steps of 1/60 s

// One ball of radius 0.5 and mass 2, the rig's body, in a world of one 2 km room, stepped
// by a physics world at two sub-steps a frame.
class eSimulatedControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Large enough to hold every path the ball takes here, since a body whose geom is outside
        // all rooms is stopped.
        m_room = &m_rooms.AddRoom(mVec3(-1000.0f), mVec3(1000.0f));
        // The rooms join the world before the geom is placed, so that there is a room for it to be
        // found in.
        m_rooms.AddToWorld(&m_world);
        m_geom.Place(&m_world, mVec3(0.0f));
        m_ball.ComputeMinAxis();

        m_config->SetMass(2.0f);
        // The inverses are derived from mass and shape and don't follow SetMass, so this has to
        // come after it and be repeated whenever a test changes the mass.
        eSimulatedControllerTemplate::DeriveInvMass(m_config, &m_ball);
        m_body.SetGeom(&m_geom);
        m_body.SetController(m_controller);
        m_body.SetShape(&m_ball);
        m_body.SetFlagsOnOff(0, eRigidBodyState::kAsleep);
        m_body.SetLocalToWorld(mOCS(mVec3(0.0f, 0.0f, 100.0f), mBasis::Identity()), true);
        m_controller->GetState(0)->SetBody(&m_body);
        // The controller is linked directly and not through Activate, which is why the controller
        // pointer and the flags are set on the body above.
        m_physics.AddToUpdateList(m_controller);
    }
    void TearDown() override
    {
        // The controller leaves the update list and the geom leaves the world while all members
        // are still alive.
        m_physics.RemoveFromUpdateList(m_controller);
        m_geom.Remove();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_physics.Update(kFrame);
        }
    }
    const mVec3& Position() const { return m_body.GetLocalToWorld().origin; }

    eWorld m_world; // outlives the rooms, which leave it
    RoomWorldBuilder m_rooms;
    eRoom* m_room = nullptr;
    PlacedGeom m_geom; // in the one big room
    tBallShape m_ball {0.5f};
    RigidBodyRig m_rig;
    eRigidBodyControllerTemplate& m_tmpl = m_rig.tmpl;
    eRigidBodyControllerConfig* const m_config = m_rig.config;
    eRigidBodyController* const m_controller = m_rig.controller;
    eRigidBodyState m_body;
    ePhysics m_physics;
};

} // namespace

TEST_F(eSimulatedControllerTest, FreeFallIsTheSumOfTheDiscreteSteps)
{
    const int frames = 30;
    Frames(frames);
    // The velocity steps first and the forces are spent before the frame steps, so
    // v(n) = -g n dt and z(n) = z0 - g dt² (1 + 2 + ... + n) = z0 - g dt² n (n + 1) / 2.
    const float n = 2.0f * frames;
    // Thirty frames are 60 sub-steps, or one second: the speed reaches g and the fall is g × 60 ×
    // 61 / 7200, about 0.508 g, where continuous motion would give 0.5 g.
    const float g = m_physics.GetGravity();
    EXPECT_NEAR(m_body.GetLinearVelocity().z, -g * kDt * n, 1e-3f);
    EXPECT_NEAR(Position().z, 100.0f - g * kDt * kDt * n * (n + 1.0f) / 2.0f, 1e-3f);
    EXPECT_EQ(Position().x, 0.0f);
    EXPECT_EQ(m_controller->GetState(0)->GetForce(), mVec3(0.0f)) << "cleared after every sub-step";
}

TEST_F(eSimulatedControllerTest, GravityFollowsTheScalesAndCanBeSwitchedOff)
{
    m_tmpl.SetGravityScale(0.5f);
    m_controller->SetGravityScale(20.0f);
    // The controller's own scale is held between 0 and 10, so 20 becomes 10 and -1 becomes 0.
    EXPECT_EQ(m_controller->GetGravityScale(), 10.0f);
    m_controller->SetGravityScale(-1.0f);
    EXPECT_EQ(m_controller->GetGravityScale(), 0.0f);
    m_controller->SetGravityScale(2.0f);
    m_controller->AddExternalForces(kDt, 9.8f);
    // A mass of 2 at 9.8 weighs 19.6, and the scales 0.5 and 2 cancel out, so the force is -19.6.
    EXPECT_NEAR(m_controller->GetState(0)->GetForce().z, -9.8f * 2.0f * 0.5f * 2.0f, 1e-5f); // weight × both scales
    // Forces add up until they are cleared. Without this the old weight would still be there and
    // hide that gravity is off.
    m_controller->ClearExternalForces();
    m_controller->DisableGravity(true);
    m_controller->AddExternalForces(kDt, 9.8f);
    EXPECT_EQ(m_controller->GetState(0)->GetForce(), mVec3(0.0f));
}

TEST_F(eSimulatedControllerTest, DampingIsAFactorPerSubStep)
{
    m_controller->DisableGravity(true);
    m_config->SetLinearDamping(0.5f);
    m_body.SetLinearVelocity(mVec3(8.0f, 0.0f, 0.0f));
    // Both steps halve the speed, from 8 to 4 and then to 2, although the second is a quarter as
    // long. Changing the length of the sub-step therefore changes how fast a body slows down over
    // time.
    for (const float dt : {kDt, kDt / 4.0f}) {
        const float before = m_body.GetLinearVelocity().x;
        m_controller->IntegrateVelocity(dt);
        EXPECT_FLOAT_EQ(m_body.GetLinearVelocity().x, before * 0.5f) << dt;
    }
}

TEST_F(eSimulatedControllerTest, ASteadySpinTurnsTheBodyByOmegaTimesT)
{
    m_controller->DisableGravity(true);
    m_body.SetAngularVelocity(mVec3(0.0f, 0.0f, 1.5f)); // rad/s about z
    // Thirty frames of 1/30 s at 1.5 rad/s turn the body by 1.5 rad, which is read from where its
    // x axis points.
    Frames(30); // one second
    const mBasis& basis = m_body.GetLocalToWorld().basis;
    // Counter-clockwise seen from +z: the x axis turns towards y, as GetVelocity has it.
    EXPECT_NEAR(std::atan2(basis[0].y, basis[0].x), 1.5f, 1e-3f);
    // Many small turns must not stretch or shrink the axes.
    EXPECT_NEAR(basis[0].Length(), 1.0f, 1e-5f);
    EXPECT_EQ(Position(), mVec3(0.0f, 0.0f, 100.0f));
}

TEST_F(eSimulatedControllerTest, SpeedsAreCutToTheShapeThicknessAndTheSpinLimit)
{
    m_controller->DisableGravity(true);
    // At this speed the ball would cover almost 17 units in one sub-step and could pass through
    // thin geometry. The step is cut to the shape's thickness.
    m_body.SetLinearVelocity(mVec3(1000.0f, 0.0f, 0.0f));
    m_body.SetAngularVelocity(mVec3(100.0f, 0.0f, 0.0f));
    m_controller->IntegrateLocalToWorld(kDt);
    const float thickness = m_ball.GetThickness();
    EXPECT_NEAR(Position().x, thickness, 1e-4f);
    // The cut is written back to the body: its velocity becomes the one that covers the thickness
    // in one step, not the 1000 it was given.
    EXPECT_NEAR(m_body.GetLinearVelocity().x, thickness / kDt, 1e-2f);
    EXPECT_NEAR(m_body.GetAngularVelocity().x, eSimulatedController::kMaxSpinPerTick * 2.0f, 1e-4f);
}

TEST_F(eSimulatedControllerTest, ABodyOutsideEveryRoomStops)
{
    m_body.SetLinearVelocity(mVec3(1.0f, 0.0f, 0.0f));
    // Just the geom is moved, beyond the room's limit of 1000, while the body's own frame stays
    // inside. It is the geom's place that decides whether the body is in a room.
    m_geom.SetLocalToWorld(mOCS(mVec3(5000.0f, 0.0f, 0.0f), mBasis::Identity()));
    m_controller->IntegrateVelocity(kDt);
    EXPECT_EQ(m_body.GetLinearVelocity(), mVec3(0.0f));
}

TEST_F(eSimulatedControllerTest, AFloatingBallSettlesAtTheSubmergedShareOfItsBuoyancy)
{
    eFluidVolume* const water = new (cMemPool::GetGlobalPool(), __FILE__, __LINE__) eFluidVolume(m_room);
    water->SetBspTree(FluidBelowZero(water));
    m_room->AddFluidVolume(water);
    // Fully under water the push is twice the weight, so the two balance with half the ball
    // submerged.
    m_config->SetBuoyancy(2.0f); // floats half under
    // With a radius of 0.5 the lowest point is at -0.2, so the ball touches the water from the
    // first step.
    m_body.SetPosition(mVec3(0.0f, 0.0f, 0.3f));
    // One hundred seconds, long enough for the bobbing to die down to the tolerance below.
    Frames(3000);
    EXPECT_TRUE(m_controller->IsInFluid());
    // Half of a ball is under water when its centre is on the surface.
    EXPECT_NEAR(Position().z, 0.0f, 0.01f);
    EXPECT_NEAR(m_body.GetLinearVelocity().z, 0.0f, 0.01f);
}

// A moving fluid whose water lies below z = 0 of its own frame, placed at position.
class tMovingWater : public eDynamicFluid {
public:
    tMovingWater(eWorld* world, const mVec3& position) : eDynamicFluid(nullptr)
    {
        eFluidVolume* const volume = new (cMemPool::GetGlobalPool(), __FILE__, __LINE__) eFluidVolume(this);
        // The surface is at zero in the fluid's own frame, so in the world it lies at the height
        // the fluid is placed at.
        volume->SetBspTree(FluidBelowZero(volume));
        SetFluidVolume(volume);
        SetVolume(1.0f);
        AddToWorld(world);
        SetLocalToWorld(mOCS(position, mBasis::Identity()));
        // Marked as placed once it is in the world and has its frame.
        SetGeomFlagsOnOff(kGeomPlaced, 0);
    }
    ~tMovingWater() override
    {
        // Takes the steps of the constructor back in reverse order: the mark goes first, then the
        // fluid leaves the world.
        SetGeomFlagsOnOff(0, kGeomPlaced);
        RemoveFromWorld();
    }
};

TEST_F(eSimulatedControllerTest, ABallFloatsInAMovingFluidAtItsFrame)
{
    const tMovingWater water(&m_world, mVec3(0.0f, 0.0f, 5.0f)); // surface at z = 5, in the room
    m_config->SetBuoyancy(2.0f);
    // Starts 0.3 above the surface, as in the test with still water, so the result has to be the
    // same but 5 higher.
    m_body.SetPosition(mVec3(0.0f, 0.0f, 5.3f));
    Frames(3000);
    EXPECT_TRUE(m_controller->IsInFluid());
    EXPECT_NEAR(Position().z, 5.0f, 0.01f);
}

TEST_F(eSimulatedControllerTest, AMovingFluidOutsideEveryRoomStillHoldsABodyItReaches)
{
    // Its origin lies outside the room, its water (everything below z = 5) reaches the ball.
    const tMovingWater water(&m_world, mVec3(5000.0f, 0.0f, 5.0f));
    // The top of the ball is at 2.5, well below the surface, so all of it is under water. The
    // config's buoyancy is left as it is and has to be above 1 for the net force to point up.
    m_body.SetPosition(mVec3(0.0f, 0.0f, 2.0f));
    m_controller->AddExternalForces(kDt, 9.8f);
    EXPECT_TRUE(m_controller->IsInFluid());
    EXPECT_GT(m_controller->GetState(0)->GetForce().z, 0.0f) << "buoyancy outweighs gravity under water";
}

TEST_F(eSimulatedControllerTest, ATiltedSurfacePushesHeavyBodiesNoHarderPerKilogram)
{
    eFluidVolume water(nullptr);
    eBspTree* const tree = new (cMemPool::GetGlobalPool(), __FILE__, __LINE__) eBspTree(&water);
    cArray<eBspNode> nodes;
    nodes.SetSize(1, eBspNode {});
    cArray<mPlane> planes;
    // A plane through the origin that leans towards x, so the push on the ball gets a sideways
    // part.
    mVec3 normal(0.1f, 0.0f, 1.0f);
    normal.Normalize();
    planes.SetSize(1, mPlane(normal.x, normal.y, normal.z, 0.0f));
    tree->SetNodes(nodes, planes);
    water.SetBspTree(tree);
    // Deep enough that the ball is completely submerged in both passes, which leaves the mass as
    // the one difference between them.
    m_body.SetPosition(mVec3(0.0f, 0.0f, -5.0f));
    float sidePerMass[2] = {};
    const float masses[2] = {1.0f, 1000.0f};
    for (int i = 0; i < 2; ++i) {
        m_config->SetMass(masses[i]);
        eSimulatedControllerTemplate::DeriveInvMass(m_config, &m_ball);
        // Takes away the force of the pass before, which would otherwise be counted again in the
        // next one.
        m_controller->ClearExternalForces();
        ASSERT_TRUE(m_controller->AddFluidForces(mOCS::Identity(), &water, m_body.GetLocalToWorld(), mVec3(0.0f, 0.0f, -9.8f),
            &m_ball, &m_tmpl, m_config, 0));
        // Force divided by mass is the acceleration, and this has to be the same for 1 and for
        // 1000.
        sidePerMass[i] = m_controller->GetState(0)->GetForce().x / masses[i];
    }
    // Makes sure there is a sideways push at all, as two zeros would pass the comparison that
    // follows.
    EXPECT_GT(std::fabs(sidePerMass[0]), 0.0f);
    EXPECT_NEAR(sidePerMass[1], sidePerMass[0], std::fabs(sidePerMass[0]) * 1e-3f);
}

TEST_F(eSimulatedControllerTest, ForcesWakeTheBodyAndEveryOperationSkipsAMissingBody)
{
    m_controller->ForceSleepState(true);
    EXPECT_TRUE(m_controller->IsSleeping());
    EXPECT_EQ(m_physics.GetFirstSleeping(), m_controller);
    // The point is 1 from the body's centre along y and the force points along x, so (0, 1, 0) ×
    // (1, 0, 0) gives a torque of (0, 0, -1).
    m_controller->ApplyPositionedForce(0, mVec3(0.0f, 1.0f, 100.0f), mVec3(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(m_controller->IsSleeping());
    EXPECT_EQ(m_physics.GetFirstAwake(), m_controller);
    EXPECT_EQ(m_controller->GetState(0)->GetTorque(), mVec3(0.0f, 0.0f, -1.0f)) << "r × f in body axes";

    m_controller->GetState(0)->SetBody(nullptr);
    m_controller->ApplyImpulse(0, mVec3(1.0f), mVec3(1.0f));
    // Both start at 1 so that the check on the mass shows a written zero. An inverse mass of zero
    // stands for something no force can move.
    float invMass = 1.0f;
    mVec3 invInertia(1.0f);
    m_controller->GetInvMass(0, &invMass, &invInertia);
    EXPECT_EQ(invMass, 0.0f);
    EXPECT_EQ(m_controller->GetColliderHeight(), 0.0f) << "no body reaches below the origin";
    // Names are looked up without the body, so this still works while the state has none.
    EXPECT_EQ(m_controller->GetSubObjectIndex(cName("Ball")), 0);
    EXPECT_EQ(m_controller->GetSubObjectIndex(cName("Nothing")), -1);
    m_controller->GetState(0)->SetBody(&m_body);
    // With the body back, the height is how far the ball reaches below its origin, its radius.
    EXPECT_FLOAT_EQ(m_controller->GetColliderHeight(), 0.5f);
}

TEST_F(eSimulatedControllerTest, TwoRunsFromTheSameStartAreBitwiseEqual)
{
    const auto run = [this]() {
        // Each run sets back what the last one left behind: the frame, both velocities and the
        // gathered forces. Anything kept elsewhere between the runs would show up as a difference.
        m_body.SetLocalToWorld(mOCS(mVec3(0.0f, 0.0f, 3.0f), mBasis::Identity()), true);
        m_body.SetLinearVelocity(mVec3(0.3f, 0.1f, 0.0f));
        m_body.SetAngularVelocity(mVec3(0.7f, -0.2f, 1.1f));
        m_controller->ClearExternalForces();
        for (int i = 0; i < 200; ++i) {
            // The force acts on a fixed point in the world, so its torque changes as the ball
            // moves and small differences between the runs would grow.
            m_controller->ApplyPositionedForce(0, mVec3(0.1f, 0.0f, 3.0f), mVec3(0.0f, 0.5f, 0.0f));
            m_physics.Update(kFrame);
        }
        return m_body.GetLocalToWorld();
    };
    const mOCS first = run();
    const mOCS second = run();
    // Compares bytes, since a comparison of floats would take 0 and -0 for equal.
    EXPECT_EQ(std::memcmp(&first, &second, sizeof(mOCS)), 0);
}

TEST_F(eSimulatedControllerTest, AFrameAllocatesNothing)
{
    eFluidVolume* const water = new (cMemPool::GetGlobalPool(), __FILE__, __LINE__) eFluidVolume(m_room);
    water->SetBspTree(FluidBelowZero(water));
    m_room->AddFluidVolume(water);
    m_body.SetPosition(mVec3(0.0f, 0.0f, 0.2f)); // in and out of the water
    // Queues a contact before the first frame so that contact handling has run once too.
    m_physics.AddExternalContact(&m_body, &m_body, mVec3(0.0f), mVec3(0.0f, 0.0f, 1.0f));
    // This frame is not counted, so storage set up on first use is not held against the thirty
    // that follow.
    Frames(1);
    const CountAllocations counter;
    Frames(30);
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_TRUE(m_controller->IsInFluid());
}

TEST(eSimulatedControllerInertiaTest, BoxSphereAndCylinderGiveTextbookInverses)
{
    eRigidBodyControllerConfig config(nullptr);
    config.SetMass(3.0f);
    eBoxShape box(nullptr);
    box.SetHalfExtents(mVec3(1.0f, 2.0f, 3.0f)); // sides 2, 4, 6
    eCylinderShape cylinder(nullptr);
    cylinder.SetSize(1.0f, 2.0f); // radius 1, height 4
    const tBallShape ball(2.0f);
    struct Case {
        const eShape* shape;
        mVec3 inertia;
    };
    // With mass 3 the box gives m(b² + c²) / 12 = 13, 10 and 5 about x, y and z. The ball of
    // radius 2 gives 0.4 × 3 × 4 = 4.8, and the cylinder 4.75 across its axis and 1.5 along it.
    const Case cases[] = {
        {&box, mVec3(3.0f * (16.0f + 36.0f) / 12.0f, 3.0f * (4.0f + 36.0f) / 12.0f, 3.0f * (4.0f + 16.0f) / 12.0f)},
        {&ball, mVec3(0.4f * 3.0f * 4.0f)},
        {&cylinder, mVec3(3.0f * (3.0f + 16.0f) / 12.0f, 3.0f * (3.0f + 16.0f) / 12.0f, 0.5f * 3.0f)},
    };
    for (const Case& c : cases) {
        eSimulatedControllerTemplate::DeriveInvMass(&config, c.shape);
        EXPECT_FLOAT_EQ(config.GetInvMass(), 1.0f / 3.0f);
        EXPECT_NEAR(config.GetInvInertia().x, 1.0f / c.inertia.x, 1e-5f) << c.shape->GetType()->GetName();
        EXPECT_NEAR(config.GetInvInertia().y, 1.0f / c.inertia.y, 1e-5f) << c.shape->GetType()->GetName();
        EXPECT_NEAR(config.GetInvInertia().z, 1.0f / c.inertia.z, 1e-5f) << c.shape->GetType()->GetName();
    }
    // A locked direction is stored as an inverse of zero, so forces have no effect on it.
    // kNoPosition clears the inverse mass and kNoRotationY just the y inertia, while x stays as
    // derived.
    config.SetFlag(eSimulatedControllerConfig::kNoRotationY | eSimulatedControllerConfig::kNoPosition, true);
    eSimulatedControllerTemplate::DeriveInvMass(&config, &box);
    EXPECT_EQ(config.GetInvMass(), 0.0f);
    EXPECT_EQ(config.GetInvInertia().y, 0.0f);
    EXPECT_GT(config.GetInvInertia().x, 0.0f);
    // Without a shape there is nothing to derive an inertia from, and all three inverses become
    // zero.
    eSimulatedControllerTemplate::DeriveInvMass(&config, nullptr);
    EXPECT_EQ(config.GetInvInertia(), mVec3(0.0f));
}

TEST_F(eSimulatedControllerTest, AFrameKeepsFourContactsEachWithItsOwnObjectOrSurface)
{
    struct tSurface : eSurface {
        tSurface() : eSurface(nullptr) {}
    };
    tSurface stone;
    tSurface mud;
    stone.SetGUID(cGUID(0x57, 0x5B0));
    mud.SetGUID(cGUID(0x57, 0x5B1));
    // Both surfaces are registered under different GUIDs before handles are made from them.
    ASSERT_TRUE(cManager::Add(&stone));
    ASSERT_TRUE(cManager::Add(&mud));
    PlacedGeom others[5];
    m_controller->AddContact(mVec3(1.0f), mVec3(0.0f, 0.0f, 1.0f), &others[0], cHandleT<eSurface>(&stone), 2, 3.0f, 0.5f);
    ASSERT_EQ(m_controller->GetNumContacts(), 1);
    const eSimulatedContact& first = *m_controller->GetContact(0);
    EXPECT_EQ(first.point, mVec3(1.0f));
    EXPECT_EQ(first.normal, mVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(first.otherObject, &others[0]);
    EXPECT_EQ(first.otherSurface, cHandleT<eSurface>(&stone));
    EXPECT_EQ(first.otherSubObject, 2);
    EXPECT_EQ(first.relativeSpeed, 3.0f);
    EXPECT_EQ(first.normalFactor, 0.5f);

    // Object and surface together identify a contact. A second report for the same pair is
    // dropped, even with another point and a higher speed.
    m_controller->AddContact(mVec3(2.0f), mVec3(1.0f), &others[0], cHandleT<eSurface>(&stone), 0, 9.0f, 1.0f);
    EXPECT_EQ(m_controller->GetNumContacts(), 1) << "the same object and surface again";
    m_controller->AddContact(mVec3(2.0f), mVec3(1.0f), &others[0], cHandleT<eSurface>(&mud), 0, 9.0f, 1.0f);
    // Two contacts are kept already, so others[1] and others[2] take the last two places and the
    // two after them are turned away. Contacts that come first stay; later ones don't replace
    // them.
    for (int i = 1; i < 5; ++i) {
        m_controller->AddContact(mVec3(2.0f), mVec3(1.0f), &others[i], cHandleT<eSurface>(&stone), 0, 9.0f, 1.0f);
    }
    EXPECT_EQ(m_controller->GetNumContacts(), eSimulatedController::kMaxContacts);
    EXPECT_EQ(m_controller->GetContact(3)->otherObject, &others[2]);
    // Deactivation empties the contact list, so no pointer to the other objects remains in it.
    m_controller->Deactivate(m_rig.model);
    EXPECT_EQ(m_controller->GetNumContacts(), 0);
    // The surfaces live on the stack, so they have to leave the manager before the test returns.
    cManager::Remove(&stone);
    cManager::Remove(&mud);
}
