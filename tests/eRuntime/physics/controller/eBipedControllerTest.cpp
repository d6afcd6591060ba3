/*
 * Drives a biped controller frame by frame over small hand-built grounds and checks where it ends
 * up, what it takes for ground and how fast it falls. A test usually places the grounds, then the
 * biped, sets a desired velocity and calls Update() directly with kFrame; one test steps the whole
 * physics world instead, and two hand made-up contacts straight to the callbacks. The fixture
 * shares the worlds, the grounds and the main biped, while tests that vary the ground clear it and
 * use a local walker for each case.
 */
#include "eRuntime/physics/controller/eBipedController.h"

#include "BipedRig.h"
#include "RigidBodyRig.h"
#include "support/PoseTestSupport.h"

#include "eRuntime/collision/eContact.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/physics/eRigidBodyState.h"

#include "cFoundation/system/cTimeValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float kGravity = 9.8f;
// Expected values are computed with kDt while Update() is given kFrame, so the two must describe
// the same step: 20 ticks for 1/30 s means 600 ticks per second.
constexpr float kDt = 1.0f / 30.0f;
const cTimeValue kFrame(20); // 1/30 s
constexpr float kPi = 3.14159265f;

// A biped in a world of one room, with ground models added by each test. The physics
// world exists so that the biped joins its ring.
class eBipedControllerTest : public testing::Test {
protected:
    // A floor whose top is z = 0, 60 m square about the origin.
    QueryModel& AddFloor()
    {
        QueryModel& floor = AddGround();
        floor.AddBox(AtPoint(0.0f, 0.0f, -0.5f), mVec3(30.0f, 30.0f, 0.5f));
        floor.Place(&m_world.world, mOCS::Identity(), 45.0f);
        return floor;
    }
    QueryModel& AddGround()
    {
        // The id follows the number of models held, so models alive together differ, and it starts
        // over after m_ground.clear(). The unique_ptr keeps a returned reference good when the
        // vector grows; it ends when the model is cleared.
        m_ground.push_back(std::make_unique<QueryModel>(0xB1D0 + uint32_t(m_ground.size())));
        return *m_ground.back();
    }
    // Frames of 1/30 s with the desired velocity.
    static void Walk(BipedModel& biped, const mVec3& velocity, int frames)
    {
        biped.Controller().SetDesiredVelocity(velocity);
        for (int i = 0; i < frames; ++i) {
            biped.Controller().Update(kFrame, kGravity);
        }
    }
    void Walk(const mVec3& velocity, int frames) { Walk(m_biped, velocity, frames); }
    eBipedController& Place(const mVec3& position) { return m_biped.Place(&m_world.world, position); }

    // Members are destroyed in reverse order: the biped first, then the grounds, and last the two
    // worlds they were placed in. Declaring the biped above the worlds would leave it alive after
    // them.
    ePhysics m_physics;
    BipedWorld m_world;
    std::vector<std::unique_ptr<QueryModel>> m_ground;
    BipedModel m_biped {0xB1C0};
};

// A floor at z = 0 that rises at x = 1 at angle degrees, as one triangle mesh.
MeshSource Ramp(float degrees)
{
    const float slope = std::tan(degrees * kPi / 180.0f);
    return GridMesh(16, 8, 0.5f, -4.0f, -2.0f, [slope](float x, float /*y*/) { return x > 1.0f ? (x - 1.0f) * slope : 0.0f; });
}

} // namespace

TEST_F(eBipedControllerTest, ReadyOnlyOnceActiveOnARootShape)
{
    eBipedController& biped = Place(mVec3(0.0f, 0.0f, 5.0f));
    ASSERT_EQ(biped.GetNumBodies(), 1);
    const eRigidBodyState* const state = biped.GetBody(0).state;
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetController(), &biped);
    EXPECT_NE(state->GetFlags() & eRigidBodyState::kBiped, 0u);
    EXPECT_EQ(state->GetCollisionMask(), 1u) << "the template's default mask";
    EXPECT_EQ(m_physics.GetFirstBiped(), &biped);
    EXPECT_NEAR(biped.GetColliderHeight(), 1.0f, 1e-5f);
    float invMass = 0.0f;
    mVec3 invInertia(1.0f);
    biped.GetInvMass(0, &invMass, &invInertia);
    EXPECT_EQ(invMass, 1.0f);
    EXPECT_EQ(invInertia, mVec3(0.0f));

    // Detaching must undo what activation did: leave the physics ring, clear the kBiped flag and
    // give up the state. The state outlives this and can still be read, while biped is used for
    // its address alone.
    m_biped.Model()->SetPhysicsController(nullptr);
    EXPECT_EQ(m_physics.GetFirstBiped(), nullptr);
    EXPECT_EQ(state->GetFlags() & eRigidBodyState::kBiped, 0u);
    EXPECT_NE(state->GetController(), &biped);
}

TEST_F(eBipedControllerTest, FallsAtTheSpeedGravityGivesAndLands)
{
    AddFloor();
    eBipedController& biped = Place(mVec3(0.0f, 0.0f, 8.0f));
    // Each frame adds kDt * kGravity, about 0.327 m/s, so the tenth shows 3.27 m/s. By then the
    // biped has dropped only about 0.6 m and is still well above the floor.
    for (int frame = 1; frame <= 10; ++frame) {
        biped.Update(kFrame, kGravity);
        SCOPED_TRACE(frame);
        EXPECT_NEAR(biped.GetVerticalSpeed(), float(frame) * kDt * kGravity, 1e-3f) << "free fall";
        EXPECT_TRUE(biped.IsFalling());
        EXPECT_FALSE(biped.IsOnGround());
    }
    Walk(mVec3(0.0f), 60);
    EXPECT_NEAR(m_biped.Position().z, BipedModel::kStandingHeight, 2e-3f);
    EXPECT_TRUE(biped.IsOnGround());
    EXPECT_FALSE(biped.IsFalling());
    // A resting biped may report one frame's gain of 0.327 m/s, but if landing didn't clear the
    // accumulated speed, it would be near 23 m/s after these 70 frames.
    EXPECT_LT(biped.GetVerticalSpeed(), kDt * kGravity + 1e-4f) << "the distance fallen in the last step only";
}

TEST_F(eBipedControllerTest, AStepOfNoTimeKeepsTheFallSpeed)
{
    eBipedController& biped = Place(mVec3(0.0f, 0.0f, 50.0f));
    Walk(mVec3(0.0f), 5);
    const float speed = biped.GetVerticalSpeed();
    ASSERT_GT(speed, 0.0f);
    // A speed found by dividing the distance moved by the step would be 0 / 0 here. The speed
    // gained in 5 frames, about 1.63 m/s, must come through exactly, and the velocity must stay
    // finite.
    biped.Update(cTimeValue(0), kGravity);
    EXPECT_EQ(biped.GetVerticalSpeed(), speed);
    mVec3 velocity;
    mVec3 angular;
    biped.GetVelocity(0, &velocity, &angular);
    EXPECT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z));
    biped.Update(kFrame, kGravity);
    EXPECT_NEAR(biped.GetVerticalSpeed(), speed + kDt * kGravity, 1e-3f) << "the fall goes on";
}

TEST_F(eBipedControllerTest, WalksUpWalkableRampsAndIsHeldByTooSteepOnes)
{
    struct Case {
        float degrees;
        bool climbs;
    };
    // Each case has its own ramp and walker. The walker goes out of scope at the end of the loop
    // body, before the next m_ground.clear() destroys the ramp it touched.
    for (const Case c : {Case {45.0f, true}, Case {60.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        m_ground.clear();
        QueryModel& ramp = AddGround();
        ramp.AddMesh(Ramp(c.degrees));
        ramp.Place(&m_world.world, mOCS::Identity(), 20.0f);
        BipedModel walker(0xB1E0);
        eBipedController& biped = walker.Place(&m_world.world, mVec3(-2.0f, 0.0f, BipedModel::kStandingHeight + 0.01f));
        Walk(walker, mVec3(2.0f, 0.0f, 0.0f), 90);
        const mVec3 end = walker.Position();
        if (c.climbs) {
            EXPECT_GT(end.x, 1.5f);
            EXPECT_GT(end.z, BipedModel::kStandingHeight + 0.5f) << "up the ramp";
            EXPECT_TRUE(biped.IsOnGround());
        } else {
            // A foot of radius 0.5 touches a 60 degree plane when its centre is 0.5 * tan(30°) =
            // 0.29 short of the bend, near x = 0.71, so 1.2 leaves room for a little creep.
            EXPECT_LT(end.x, 1.2f) << "held at the foot of the ramp";
            EXPECT_LT(end.z, BipedModel::kStandingHeight + 0.2f);
        }
    }
}

TEST_F(eBipedControllerTest, ContactsCountAsGroundByTheirElevation)
{
    // In free fall, so that sliding shows: each contact alone, as a sweep would report it.
    struct Case {
        float degreesFromUp;
        bool ground;
        bool sliding;
    };
    // The step limit of 0.18 used by the step test, with a radius of 0.5, gives a cosine of 1 -
    // 0.18 / 0.5 = 0.64, or a maximum slope of about 50 degrees. So 45 is walkable and 60 slides,
    // while 87 is a wall and does neither.
    const Case cases[] = {
        {45.0f, true, false},
        {60.0f, false, true},
        {87.0f, false, false}, // a wall within 5 degrees of upright
    };
    eBipedController& biped = Place(mVec3(0.0f, 0.0f, 50.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degreesFromUp);
        // A falling frame before each contact clears the ground taken in the case before, as the
        // assertions confirm, so the order of the cases doesn't matter.
        biped.Update(kFrame, kGravity);
        ASSERT_GT(biped.GetVerticalSpeed(), 0.0f);
        ASSERT_EQ(biped.GetGround(), nullptr);
        const float angle = c.degreesFromUp * kPi / 180.0f;
        eContact contact {};
        contact.normal = mVec3(-std::sin(angle), 0.0f, std::cos(angle));
        contact.geom = m_biped.Model();
        contact.collider = 0;
        eBipedController::ProcessContactCallBack(nullptr, &biped, &contact, 1);
        EXPECT_EQ(biped.GetGround() != nullptr, c.ground);
        EXPECT_EQ(biped.IsSliding(), c.sliding);
    }
}

TEST_F(eBipedControllerTest, HeldStillInACornerWithoutJitter)
{
    AddFloor();
    QueryModel& walls = AddGround();
    walls.AddBox(AtPoint(3.0f, 0.0f, 1.0f), mVec3(0.5f, 5.0f, 2.0f)); // face at x = 2.5
    walls.AddBox(AtPoint(0.0f, 3.0f, 1.0f), mVec3(5.0f, 0.5f, 2.0f)); // face at y = 2.5
    walls.Place(&m_world.world, mOCS::Identity(), 10.0f);
    Place(mVec3(0.0f, 0.0f, BipedModel::kStandingHeight + 0.01f));
    Walk(mVec3(3.0f, 3.0f, 0.0f), 45);
    mVec3 previous = m_biped.Position();
    for (int frame = 0; frame < 30; ++frame) {
        Walk(mVec3(3.0f, 3.0f, 0.0f), 1);
        const mVec3 now = m_biped.Position();
        SCOPED_TRACE(frame);
        // Each frame asks for 0.1 m per axis, a hundred times the 1 mm tolerated. Comparing with
        // the frame before catches jitter; a slow drift could pass here and is left to the
        // absolute checks after the loop.
        EXPECT_TRUE(now.ApproxEqual(previous, 1e-3f)) << now.x << ", " << now.y << ", " << now.z;
        previous = now;
    }
    EXPECT_NEAR(previous.x, 2.0f, 0.02f) << "against the wall at x = 2.5";
    EXPECT_NEAR(previous.y, 2.0f, 0.02f);
}

TEST_F(eBipedControllerTest, CrossesMeshSeamsAtFullSpeed)
{
    // One mesh of many triangles, and two meshes that meet edge to edge at x = 5.
    QueryModel& mesh = AddGround();
    mesh.AddMesh(GridMesh(10, 10, 0.5f, -5.0f, -5.0f, [](float, float) { return 0.0f; }));
    mesh.Place(&m_world.world, mOCS::Identity(), 10.0f);
    QueryModel& next = AddGround();
    next.AddMesh(GridMesh(4, 4, 2.5f, 0.0f, -5.0f, [](float, float) { return 0.0f; }));
    next.Place(&m_world.world, AtPoint(0.0f, 0.0f, 0.0f), 12.0f);
    Place(mVec3(-4.0f, -3.0f, BipedModel::kStandingHeight + 0.001f)); // over a vertex of six triangles
    Walk(mVec3(0.0f), 10);
    const mVec3 start = m_biped.Position();
    Walk(mVec3(4.0f, 2.0f, 0.0f), 45); // 6 m along x, 3 m along y, over both meshes
    const mVec3 end = m_biped.Position();
    EXPECT_NEAR(end.x - start.x, 6.0f, 0.05f);
    EXPECT_NEAR(end.y - start.y, 3.0f, 0.05f);
    EXPECT_NEAR(end.z, start.z, 2e-3f);
}

TEST_F(eBipedControllerTest, StepsUpLowStepsAndNotHighOnes)
{
    // The rounded foot rides over a step whose edge it meets at a walkable elevation: below
    // r (1 − cos max slope), 0.18 for this capsule.
    struct Case {
        float height;
        bool climbs;
    };
    // At 0.1 the rounded foot meets the edge where the cosine is (0.5 - 0.1) / 0.5 = 0.8, which is
    // 37 degrees and walkable. At 0.6 the edge is above the centre of the foot's sphere, so the
    // foot runs into the vertical face.
    for (const Case c : {Case {0.1f, true}, Case {0.6f, false}}) {
        SCOPED_TRACE(c.height);
        m_ground.clear();
        AddFloor();
        QueryModel& step = AddGround();
        step.AddBox(AtPoint(3.0f, 0.0f, c.height / 2.0f), mVec3(2.0f, 2.0f, c.height / 2.0f)); // from x = 1
        step.Place(&m_world.world, mOCS::Identity(), 10.0f);
        BipedModel walker(0xB1E0);
        walker.Place(&m_world.world, mVec3(-1.0f, 0.0f, BipedModel::kStandingHeight + 0.01f));
        Walk(walker, mVec3(2.0f, 0.0f, 0.0f), 60);
        const mVec3 end = walker.Position();
        if (c.climbs) {
            EXPECT_GT(end.x, 2.5f);
            EXPECT_NEAR(end.z, BipedModel::kStandingHeight + c.height, 5e-3f) << "on the step";
        } else {
            EXPECT_NEAR(end.x, 0.5f, 0.02f) << "against the step's face at x = 1";
            EXPECT_NEAR(end.z, BipedModel::kStandingHeight, 5e-3f);
        }
    }
}

TEST_F(eBipedControllerTest, RidesAMovingKeyframedPlatform)
{
    struct Case {
        const char* what;
        mVec3 velocity;
    };
    const Case cases[] = {
        {"sideways", mVec3(1.5f, 0.0f, 0.0f)},
        {"lifting", mVec3(0.0f, 0.0f, 1.0f)},
        {"sinking", mVec3(0.0f, 0.0f, -0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_ground.clear();
        QueryModel& platform = AddGround();
        platform.AddBox(AtPoint(0.0f, 0.0f, -0.25f), mVec3(4.0f, 4.0f, 0.25f));
        platform.Place(&m_world.world, AtPoint(0.0f, 0.0f, 10.0f), 6.0f);
        BipedModel rider(0xB1E0);
        rider.Place(&m_world.world, mVec3(0.0f, 0.0f, 10.0f + BipedModel::kStandingHeight + 0.01f));
        Walk(rider, mVec3(0.0f), 10);
        ASSERT_EQ(rider.Controller().GetGround(), platform.Model());
        const mVec3 start = rider.Position();
        mVec3 at(0.0f, 0.0f, 10.0f);
        for (int frame = 0; frame < 30; ++frame) {
            at.AddScaled(c.velocity, kDt);
            // The platform moves and updates before the rider in each frame. Update(20) covers the
            // same ticks as kFrame, so the velocity derived from the move belongs to the very step
            // that the rider takes next.
            platform.Model()->SetLocalToWorld(mOCS(at, mBasis::Identity()));
            platform.Model()->Update(20);
            Walk(rider, mVec3(0.0f), 1);
        }
        mVec3 platformVelocity;
        mVec3 angular;
        platform.Model()->GetKeyframedController()->GetVelocity(0, &platformVelocity, &angular);
        EXPECT_TRUE(platformVelocity.ApproxEqual(c.velocity, 1e-2f)) << "the move's velocity";
        mVec3 moved;
        moved.Sub(rider.Position(), start);
        mVec3 carried;
        carried.Scale(c.velocity, 30.0f * kDt);
        // 30 frames are one second, so the expected move equals the velocity. The tolerance of
        // 0.03 is below one frame of the sideways move (0.05) and of the lifting one (0.033), so a
        // rider that missed a single frame would fail.
        EXPECT_TRUE(moved.ApproxEqual(carried, 0.03f)) << moved.x << ", " << moved.y << ", " << moved.z;
        EXPECT_EQ(rider.Controller().GetGround(), platform.Model());
    }
}

TEST_F(eBipedControllerTest, StandingStillLeavesTheStateAlone)
{
    AddFloor();
    eBipedController& biped = Place(mVec3(0.0f, 0.0f, BipedModel::kStandingHeight + 0.01f));
    Walk(mVec3(0.0f), 30);
    eRigidBodyState* const state = biped.GetBody(0).state;
    // This velocity is a marker, not a motion: a biped that rewrote its state while standing would
    // replace it. Turning is handled apart from moving and must still reach the basis.
    state->SetLinearVelocity(mVec3(0.25f, 0.0f, 0.0f));
    const mVec3 position = state->GetLocalToWorld().origin;
    biped.SetDesiredHPR(mVec3(90.0f, 0.0f, 0.0f));
    biped.Update(kFrame, kGravity);
    EXPECT_EQ(state->GetLocalToWorld().origin, position);
    EXPECT_EQ(state->GetLinearVelocity(), mVec3(0.25f, 0.0f, 0.0f));
    mBasis turned;
    turned.SetHPR(90.0f, 0.0f, 0.0f);
    EXPECT_TRUE(state->GetLocalToWorld().basis.ApproxEqual(turned, 1e-6f));
}

TEST_F(eBipedControllerTest, MovesFreelyWithCollisionOffAndSkipsTinySweeps)
{
    AddFloor();
    eBipedController& biped = Place(mVec3(0.0f, 0.0f, 0.5f)); // half sunk into the floor
    biped.DisableCollision(true);
    // One frame moves 3 / 30 = 0.1 along x and -1.5 / 30 = -0.05 along z. The floor must not push
    // the biped out, and gravity must add nothing.
    Walk(mVec3(3.0f, 0.0f, -1.5f), 1);
    EXPECT_TRUE(m_biped.Position().ApproxEqual(mVec3(0.1f, 0.0f, 0.45f), 1e-6f));
    EXPECT_EQ(biped.GetVerticalSpeed(), 0.0f);

    biped.DisableCollision(false);
    // With gravity on, one frame's fall of about 0.011 m would make the sweep longer than the tiny
    // one under test.
    biped.DisableGravity(true);
    biped.SetPosition(0, mVec3(0.0f, 0.0f, 20.0f));
    Walk(mVec3(0.0005f / kDt, 0.0f, 0.0f), 1);
    EXPECT_EQ(m_biped.Position(), mVec3(0.0f, 0.0f, 20.0f)) << "a sweep of 0.0005 is skipped";
}

TEST_F(eBipedControllerTest, WallWalkingTurnsGravityAndTurningItOffRestoresIt)
{
    eBipedController& biped = Place(mVec3(0.0f, 0.0f, 50.0f));
    biped.EnableWallWalk(true);
    biped.SetGravityDirection(mVec3(1.0f, 0.0f, 0.0f));
    biped.EnableWallWalk(false);
    mVec3 gravity;
    biped.GetGravityDirection(&gravity);
    EXPECT_EQ(gravity, mVec3(0.0f, 0.0f, -1.0f));
}

TEST_F(eBipedControllerTest, TheWorldUpdatesItsBipedsAndTheyForgetGeometryThatLeaves)
{
    QueryModel& floor = AddFloor();
    eBipedController& biped = Place(mVec3(0.0f, 0.0f, BipedModel::kStandingHeight + 0.01f));
    for (int frame = 0; frame < 10; ++frame) {
        m_physics.Update(kFrame);
    }
    EXPECT_EQ(biped.GetGround(), floor.Model());
    EXPECT_NEAR(m_biped.Position().z, BipedModel::kStandingHeight, 2e-3f);
    // The ground pointer must be gone as soon as this returns, without another step, since a model
    // that leaves may be destroyed right afterwards.
    m_physics.InvalidateCacheEntries(floor.Model());
    EXPECT_EQ(biped.GetGround(), nullptr);
    EXPECT_FALSE(biped.IsOnGround());
}

TEST_F(eBipedControllerTest, SavesOneContactPerOwnerAndSurface)
{
    eBipedController& biped = Place(mVec3(0.0f, 0.0f, 50.0f));
    const eSurface* const surfaces[2] = {reinterpret_cast<const eSurface*>(0x10), reinterpret_cast<const eSurface*>(0x20)};
    eContact contacts[12] {};
    for (int i = 0; i < 12; ++i) {
        contacts[i].normal = mVec3(0.0f, 0.0f, 1.0f);
        contacts[i].owner = reinterpret_cast<cBase*>(uintptr_t(0x100 * (1 + i / 2)));
        // Six owners get two contacts each. Contacts 1, 5 and 9 repeat the pair before them, while
        // 3, 7 and 11 bring the second surface, which makes 9 different pairs for 8 places;
        // contact 11 is the one left out. The addresses are made up, so collecting may compare
        // them but not dereference them.
        contacts[i].surface = surfaces[i % 2 == 0 ? 0 : (i / 2) % 2];
    }
    eBipedController::CollectContactCallBack(nullptr, &biped, contacts, 12);
    const eSavedContactList& saved = biped.GetSavedContacts();
    ASSERT_EQ(saved.GetNumContacts(), eSavedContactList::kMaxContacts);
    EXPECT_TRUE(saved.IsInList(contacts[0].owner, surfaces[0]));
    EXPECT_FALSE(saved.IsInList(contacts[11].owner, contacts[11].surface)) << "a 9th is not saved";
    eBipedController::CollectContactCallBack(nullptr, nullptr, contacts, 12); // no user: nothing
    biped.OnSnappedTo();
    EXPECT_EQ(biped.GetSavedContacts().GetNumContacts(), 0);
}

TEST_F(eBipedControllerTest, StandingOnAnotherBipedIsNotGround)
{
    AddFloor();
    BipedModel below(0xB1E0);
    eBipedController& lower = below.Place(&m_world.world, mVec3(0.0f, 0.0f, BipedModel::kStandingHeight + 0.01f));
    eBipedController& upper = Place(mVec3(0.0f, 0.0f, 3.0f * BipedModel::kStandingHeight + 0.05f));
    for (int frame = 0; frame < 20; ++frame) {
        lower.Update(kFrame, kGravity);
        upper.Update(kFrame, kGravity);
    }
    EXPECT_TRUE(lower.IsOnGround());
    // GetGround() names whatever is underfoot, even another biped, while IsOnGround() refuses a
    // biped, so the two can't stand in for each other.
    EXPECT_EQ(upper.GetGround(), below.Model());
    EXPECT_FALSE(upper.IsOnGround());
    const mVec3 before = m_biped.Position();
    lower.SetDesiredVelocity(mVec3(0.3f, 0.0f, 0.0f));
    lower.Update(kFrame, kGravity);
    upper.Update(kFrame, kGravity);
    // The lower biped moves 0.3 / 30 = 0.01 in this frame, a hundred times the tolerance, so being
    // carried would show.
    EXPECT_NEAR(m_biped.Position().x, before.x, 1e-4f) << "another biped carries nothing";
}

TEST_F(eBipedControllerTest, SimulatedBodiesItTouchesGetExternalContacts)
{
    AddFloor();
    QueryModel& crate = AddGround();
    crate.AddBox(AtPoint(0.0f, 0.0f, 0.5f), mVec3(0.5f, 0.5f, 0.5f));
    crate.Place(&m_world.world, AtPoint(2.0f, 0.0f, 0.0f), 2.0f);
    RigidBodyRig simulated;
    eRigidBodyState& crateBody = (*crate.Model()->GetColliderState())[0];
    crateBody.SetController(simulated.controller);
    eBipedController& biped = Place(mVec3(0.0f, 0.0f, BipedModel::kStandingHeight + 0.01f));
    Walk(mVec3(0.0f), 5);
    EXPECT_EQ(m_physics.GetNumExternalContacts(), 0) << "the floor is not simulated";
    // The crate's near face is at x = 1.5, so a biped of radius 0.5 touches it at x = 1, after 10
    // of these 12 frames of 0.1 m.
    Walk(mVec3(3.0f, 0.0f, 0.0f), 12);
    ASSERT_GT(m_physics.GetNumExternalContacts(), 0);
    const ePhysics::eExternalContact& contact = m_physics.GetExternalContact(0);
    EXPECT_EQ(contact.bodyA, biped.GetBody(0).state);
    EXPECT_EQ(contact.bodyB, &crateBody);
    EXPECT_NEAR(contact.normal.x, -1.0f, 1e-3f) << "from the crate towards the biped";
    // The rig is a local and is destroyed before the crate, which the fixture holds. Without its
    // own controller back, the crate's body would keep a pointer to one that no longer exists.
    crateBody.SetController(crate.Model()->GetKeyframedController());
}
