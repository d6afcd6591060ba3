/*
 * Drives biped entities through a small physics scene and compares where they end up with
 * worked-out numbers. A test makes creatures through m_scene, plays root motion on them or writes
 * into their common controller state, steps the scene at 60 frames a second, and then reads the
 * entity's position, the controller's answers and the physics biped behind it. Network tests write
 * one entity's movement into a byte buffer and read it into another, with a sentinel behind it to
 * prove that both sides agree on the length. Template tests send settings through a file and back.
 */
#include "CreatureTestSupport.h"
#include "HitTargetTestSupport.h"

#include "../../script/EventLogTestSupport.h"

#include "nav/PathTestSupport.h"

#include "gcKernel/entity/controller/gcControllerAngles.h"
#include "gcKernel/entity/controller/gcNPCBipedController.h"
#include "gcKernel/entity/controller/gcNPCBipedControllerTemplate.h"
#include "gcKernel/entity/controller/gcPCBipedController.h"
#include "gcKernel/entity/controller/gcPCBipedControllerTemplate.h"

#include "eRuntime/physics/controller/eBipedController.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

const mVec3 kBipedStart(0.0f, -10.0f, tCreatureScene::kStandingHeight);
constexpr float kWalkSpeed = 1.5f; // units per second
constexpr int kFramesPerSecond = 60;

gcBipedController* Biped(const gcEntity* entity) { return entity->GetPrimaryController<gcBipedController>(); }

// Null when the entity has no physics controller or one of another type; the type is checked first
// because static_cast would not notice. Callers that use the result unchecked must have made the
// entity with its biped.
eBipedController* PhysicsOf(gcEntity* entity)
{
    ePhysicsController* const controller = entity->GetModel().GetCurrentPhysicsController();
    return controller != nullptr && controller->IsA(eBipedController::Type()) ? static_cast<eBipedController*>(controller)
                                                                              : nullptr;
}

class gcBipedControllerTest : public testing::Test {
protected:
    template <class T = gcPCBipedControllerTemplate>
    gcEntity* Make(
        const char* name, const mVec3& position = kBipedStart, bool biped = true, T** controllerTemplate = nullptr)
    {
        return m_scene.MakeCreature<T>(name, position, biped, controllerTemplate);
    }
    // Plays a walk of root motion velocity (in the entity's axes) through its controller.
    void Walk(gcEntity* entity, const mVec3& velocity = mVec3(0.0f, kWalkSpeed, 0.0f), int flags = 0)
    {
        // The request alone does not move the entity; the animation starts in the scene's next
        // step. At the default speed a step then covers 1.5 / 60 = 0.025 units.
        entity->GetPrimaryController()->PlayAnimation(m_scene.RootMotionConfig(velocity, flags), cTimeValue(), false);
    }

    tCreatureScene m_scene;
};

// What scripts do while an entity follows a path: head for the path's lead point.
void HeadForLeadPoint(gcEntity* entity, const ePath& path)
{
    gcEntityControllerCommonState& common = Common(entity);
    mVec3 lead;
    path.GetPosAt(common.m_pathController.leadT, &lead);
    mVec3 toLead;
    toLead.Sub(lead, PositionOf(*entity));
    toLead.z = 0.0f;
    // A squared length of 1e-6 is a distance of 0.001. Nearer than that the direction is mostly
    // rounding noise, so the last heading stays.
    if (toLead.Dot(toLead) > 1e-6f) {
        common.m_fDesiredMoveHeading = gcControllerAngles::HeadingOfDirection(toLead);
    }
}

} // namespace

// ---- Walking ----

TEST_F(gcBipedControllerTest, BipedsWalkTheirRootMotionOverTheFloorAndFollowAPathToItsEnd)
{
    // An L-shaped path at walking height: 3.5 units along y, then 4 along x. Its first point lies
    // 1.5 units ahead of kBipedStart, which is where the first second of walking brings the biped.
    StoredPath stored;
    stored.points = {PathPoint(0.0f, -8.5f, kBipedStart.z), PathPoint(0.0f, -5.0f, kBipedStart.z),
                     PathPoint(4.0f, -5.0f, kBipedStart.z)};
    stored.Measure();
    ePath path(nullptr);
    ASSERT_TRUE(ReadPath(m_scene.Folder(), path, stored));
    path.SetGUID(cGUID(0xC4E9, 1));
    ASSERT_TRUE(cManager::Add(&path));

    for (const bool player : {true, false}) {
        SCOPED_TRACE(player ? "PC" : "NPC");
        gcEntity* const walker = player ? Make<gcPCBipedControllerTemplate>("walker")
                                        : Make<gcNPCBipedControllerTemplate>("walker");
        // Ends with the pass, so the PC walker is out of the way when the NPC walker starts from
        // the same spot.
        const tLeavesWorld leaves(walker);
        ASSERT_NE(PhysicsOf(walker), nullptr);
        EXPECT_TRUE(Biped(walker)->IsPhysicsBased());
        Walk(walker);

        m_scene.Steps(walker, kFramesPerSecond);
        EXPECT_NEAR(PositionOf(*walker).x, kBipedStart.x, 0.01f);
        EXPECT_NEAR(PositionOf(*walker).y, kBipedStart.y + kWalkSpeed, 0.1f);
        EXPECT_NEAR(PositionOf(*walker).z, kBipedStart.z, 0.05f);
        EXPECT_TRUE(Biped(walker)->IsOnGround());
        EXPECT_FALSE(Biped(walker)->IsFalling());
        EXPECT_NEAR(Common(walker).m_velocity.y, kWalkSpeed, 0.1f);

        Biped(walker)->FollowPath(&path, 0.0f, 1.0f, true, false, false, false, false, nullptr);
        // Asserted because the loop below takes a cleared flag as arrival; had the path never been
        // taken up, zero frames would look like a quick success.
        ASSERT_NE(Common(walker).m_nFlags & gcEntityControllerCommonState::kFollowingPath, 0u);
        int frames = 0;
        // The controller clears the flag on arrival. At 1.5 units a second the whole path takes
        // about 5 s, or 300 frames; the limit of 1200 frames is there to end the loop when the
        // walker never arrives.
        for (; frames < 20 * kFramesPerSecond &&
               (Common(walker).m_nFlags & gcEntityControllerCommonState::kFollowingPath) != 0;
             ++frames) {
            // The heading is renewed before every step, as the lead point moves on while the
            // walker follows. Without it the walker would keep straight on and miss the corner at
            // (0, -5).
            HeadForLeadPoint(walker, path);
            m_scene.Step(walker);
        }
        EXPECT_EQ(Common(walker).m_nFlags & gcEntityControllerCommonState::kFollowingPath, 0u);
        // The path is 7.5 units long from where the walker joined it.
        EXPECT_LT(frames, 8 * kFramesPerSecond);
        mVec3 end;
        path.GetPosAt(path.GetEndT(), &end);
        // It arrives once within the path's tolerance of the end: 2.5 × the collider height.
        mVec3 left;
        left.Sub(end, PositionOf(*walker));
        left.z = 0.0f;
        EXPECT_LT(left.Length(), 2.5f * walker->GetModel().GetColliderHeight() + 0.2f);
        // The last leg runs along x, so stopping early shows in x only; y must already be close to
        // -5, which proves that the corner was taken.
        EXPECT_NEAR(PositionOf(*walker).y, end.y, 0.3f);
        EXPECT_NEAR(PositionOf(*walker).z, kBipedStart.z, 0.05f);
    }
    cManager::Remove(&path);
}

TEST_F(gcBipedControllerTest, APCBipedWithoutAPhysicsControllerDoesNotMove)
{
    gcEntity* const walker = Make("walker", kBipedStart, false);
    EXPECT_EQ(PhysicsOf(walker), nullptr);
    EXPECT_FALSE(Biped(walker)->IsPhysicsBased());
    Walk(walker);
    m_scene.Steps(walker, 30);
    // Half a second of this walk would cover 0.75 units. The comparison is exact because without a
    // physics biped nothing at all may move the entity.
    EXPECT_EQ(PositionOf(*walker), kBipedStart);
    EXPECT_FALSE(Biped(walker)->IsOnGround());
    EXPECT_FALSE(Biped(walker)->IsFalling());
    EXPECT_EQ(Biped(walker)->GetShape(), 0);
}

// The wanted motion reaches the physics biped as its desired velocity.
TEST_F(gcBipedControllerTest, RootMotionIsSteeredAlongTheDesiredHeadingAndScaled)
{
    struct tCase {
        const char* what;
        float moveHeading;
        float movementScale;
        float verticalScale;
        mVec3 expected;
    };
    const mVec3 motion(0.0f, 2.0f, 0.5f);
    // Headings are in degrees from +y toward -x: 90 turns (0, 2) into (-2, 0), and -180 turns it
    // into (0, -2). Neither the heading nor the movement scale touches the vertical 0.5; the
    // vertical scale does, 0.5 × 3 = 1.5.
    const tCase cases[] = {
        {"unit scales leave the motion alone", 0.0f, 1.0f, 1.0f, motion},
        {"the movement scale scales the horizontal part only", 0.0f, 0.5f, 1.0f, mVec3(0.0f, 1.0f, 0.5f)},
        {"DesiredMoveScaleV scales the vertical part only", 0.0f, 1.0f, 3.0f, mVec3(0.0f, 2.0f, 1.5f)},
        {"a desired heading of 90 turns it toward -x", 90.0f, 1.0f, 1.0f, mVec3(-2.0f, 0.0f, 0.5f)},
        {"a desired heading across the seam turns it the short way", -180.0f, 1.0f, 1.0f, mVec3(0.0f, -2.0f, 0.5f)},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        gcEntity* const walker = Make("walker");
        const tLeavesWorld leaves(walker);
        Walk(walker, motion);
        m_scene.Step(walker); // the animation starts
        // Set after the step that starts the animation and followed by a single Move, which has to
        // take the new values in. The velocity asked of the physics biped is compared, so the
        // result does not depend on how far the physics then lets it go.
        Common(walker).m_fDesiredMoveHeading = c.moveHeading;
        Biped(walker)->SetMovementScale(c.movementScale);
        Biped(walker)->SetDesiredMoveScaleV(c.verticalScale);
        walker->Move(tCreatureScene::kFrame);
        const mVec3& velocity = PhysicsOf(walker)->GetDesiredVelocity();
        EXPECT_NEAR(velocity.x, c.expected.x, 0.02f);
        EXPECT_NEAR(velocity.y, c.expected.y, 0.02f);
        EXPECT_NEAR(velocity.z, c.expected.z, 0.02f);
    }
}

TEST_F(gcBipedControllerTest, DesiredPitchAndRollStayZeroUnlessPitchingIsAllowedOrTheBipedWalksOnWalls)
{
    struct tCase {
        bool allowPitch;
        bool wallWalk;
        bool kept;
    };
    for (const tCase& c : {tCase {false, false, false}, tCase {true, false, true}, tCase {false, true, true}}) {
        SCOPED_TRACE(testing::Message() << "allow pitch " << c.allowPitch << ", wall walk " << c.wallWalk);
        gcPCBipedControllerTemplate* controllerTemplate = nullptr;
        gcEntity* const walker = Make("walker", kBipedStart, true, &controllerTemplate);
        const tLeavesWorld leaves(walker);
        // The template is changed after the entity was made, so the controller has to look the
        // setting up when it updates instead of keeping a copy from its creation.
        controllerTemplate->SetAllowPitchChange(c.allowPitch);
        Biped(walker)->EnableWallWalk(c.wallWalk);
        EXPECT_EQ(Biped(walker)->IsWallWalkEnabled(), c.wallWalk);
        Common(walker).m_desiredRot = mVec3(30.0f, 20.0f, 10.0f);
        Biped(walker)->Update(tCreatureScene::kFrame);
        // x is the heading and stays in every case; y and z are pitch and roll, zeroed unless one
        // of the two permissions is on.
        EXPECT_EQ(Common(walker).m_desiredRot, c.kept ? mVec3(30.0f, 20.0f, 10.0f) : mVec3(30.0f, 0.0f, 0.0f));
    }
}

TEST_F(gcBipedControllerTest, ABipedInMidAirFallsUnlessItsAnimationDisablesGravity)
{
    gcEntity* const faller = Make("faller", mVec3(0.0f, 0.0f, 6.0f));
    m_scene.Steps(faller, 3);
    EXPECT_TRUE(Biped(faller)->IsFalling());
    EXPECT_FALSE(Biped(faller)->IsOnGround());
    // Time runs at 600 units a second, so a frame is 10 and three frames off the ground make 30.
    EXPECT_EQ(Biped(faller)->GetTimeSinceOnGround(), cTimeValue(30));
    EXPECT_LT(Biped(faller)->GetPrevVerticalVelocity(), 0.0f);

    // Requested, then playing: not falling, and held where it is.
    Walk(faller, mVec3(0.0f), gcEntityAnimationConfig::kDisableGravity);
    EXPECT_FALSE(Biped(faller)->IsFalling());
    // The height is taken after this step, once the animation is playing; from then on ten further
    // frames may not change it by more than 0.001.
    m_scene.Step(faller);
    const float held = PositionOf(*faller).z;
    m_scene.Steps(faller, 10);
    EXPECT_FALSE(Biped(faller)->IsFalling());
    EXPECT_NEAR(PositionOf(*faller).z, held, 1e-3f);

    Walk(faller, mVec3(0.0f));
    m_scene.Steps(faller, 2 * kFramesPerSecond);
    EXPECT_TRUE(Biped(faller)->IsOnGround());
    EXPECT_EQ(Biped(faller)->GetTimeSinceOnGround(), cTimeValue(0));
    EXPECT_NEAR(PositionOf(*faller).z, tCreatureScene::kStandingHeight, 0.05f);
}

// ---- Surface touches ----

namespace {

// True when the physics biped of entity saved a contact on surface in its last step.
bool Touches(gcEntity* entity, const eSurface* surface)
{
    const eSavedContactList& contacts = PhysicsOf(entity)->GetSavedContacts();
    for (int i = 0; i < contacts.GetNumContacts(); ++i) {
        if (contacts.GetContact(i).surface == surface) {
            return true;
        }
    }
    return false;
}

} // namespace

// Each contact on a game surface runs its "OnTouched" once per step, for the biped's own
// entity only; an engine surface (the floor's) has no event to run.
TEST_F(gcBipedControllerTest, APlayerBipedRunsTheOnTouchedOfTheGameSurfacesItTouchesWhenItIsLocal)
{
    struct tCase {
        const char* what;
        mVec3 start;
        mVec3 centre; // of the target sphere
        float radius;
        bool walks;
        bool remote;
        bool meetsTarget; // else it meets the floor alone
        bool reports;
    };
    const float h = tCreatureScene::kStandingHeight;
    // The first walker starts 1 unit from the near side of the sphere, at y = -9, and so meets it
    // within the 60 frames. In the second case the sphere's top is at -2.5 + 3 = 0.5, and the
    // biped starts standing on it. In the last, the sphere is out of reach at (20, 20).
    const tCase cases[] = {
        {"walking against a game surface", kBipedStart, mVec3(0.0f, -8.5f, h), 0.5f, true, false, true, true},
        {"standing on a game surface", mVec3(10.0f, 0.0f, 0.5f + h), mVec3(10.0f, 0.0f, -2.5f), 3.0f, false, false,
            true, true},
        {"a remote biped walking against it", kBipedStart, mVec3(0.0f, -8.5f, h), 0.5f, true, true, true, false},
        {"standing on the floor's engine surface", kBipedStart, mVec3(20.0f, 20.0f, h), 0.5f, false, false, false, false},
    };
    uint32_t guidBase = 0xC4F0;
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        tHitTarget target(guidBase++, m_scene.World(), c.centre, c.radius);
        std::vector<mVec3> locations;
        tEventLog::s_lines.clear();
        // The parameters are read inside the event's own run, where GetCurParams describes the
        // contact. A failed ASSERT in here leaves the lambda and not the test, so that call
        // records no location.
        tEventLog::Into(target.surface->GetOnTouched(), "touched", [&locations, &c] {
            const mOCS* const location = gcEvent::GetCurParams()->location;
            ASSERT_NE(location, nullptr);
            locations.push_back(location->origin);
            // The line from the sphere's centre to the contact is the true normal. fabs lets
            // basis[1] point either way along it.
            mVec3 radial;
            radial.Sub(location->origin, c.centre);
            radial.Normalize();
            EXPECT_NEAR(std::fabs(location->basis[1].Dot(radial)), 1.0f, 1e-3f) << "its direction is the contact normal";
        });
        gcEntity* const walker = c.remote ? m_scene.MakeRemoteCreature<gcPCBipedControllerTemplate>("walker", c.start)
                                          : Make("walker", c.start);
        const tLeavesWorld leaves(walker);
        const std::unique_ptr<tRemoteScope> net(c.remote ? new tRemoteScope : nullptr);
        ASSERT_EQ(walker->IsLocallyControlled(), !c.remote);
        if (c.walks) {
            Walk(walker);
        }
        int stepsTouching = 0;
        bool touchedFloor = false;
        for (int frame = 0; frame < kFramesPerSecond; ++frame) {
            m_scene.Step(walker);
            // Counted independently of the event log, one for each step with contact. If the
            // walker touches in 20 steps, 20 lines are expected from a local biped and none from a
            // remote one.
            stepsTouching += Touches(walker, target.surface) ? 1 : 0;
            touchedFloor = touchedFloor || Touches(walker, m_scene.FloorSurface());
        }
        // The physics biped met the geometry in every case; only the reports differ.
        if (c.meetsTarget) {
            EXPECT_GT(stepsTouching, 0);
        } else {
            EXPECT_TRUE(touchedFloor);
            EXPECT_EQ(stepsTouching, 0);
        }
        EXPECT_EQ(int(tEventLog::s_lines.size()), c.reports ? stepsTouching : 0);
        for (const tEventLog::tLine& line : tEventLog::s_lines) {
            EXPECT_EQ(line.initiator, walker);
            EXPECT_EQ(line.participant, &target.owner);
        }
        for (const mVec3& location : locations) {
            EXPECT_NEAR(location.Distance(c.centre), c.radius, 0.05f) << "at the contact, on the sphere";
        }
    }
    // s_lines is static and would otherwise carry these entries into later tests.
    tEventLog::s_lines.clear();
}

// ---- The network ----

namespace {

constexpr int kBipedStreamBytes = 256;
constexpr uint32_t kSentinel = 0x5A5A5A5Au;

// Returned by value, so the bytes outlive the entity they came from. bits marks the end of the
// sentinel, not of the movement.
struct tBipedStream {
    uint8_t bytes[kBipedStreamBytes] = {};
    int bits = 0;
};

tBipedStream WriteMovementOf(const gcEntity* entity, bool full)
{
    tBipedStream stream;
    cOutStream out(stream.bytes, kBipedStreamBytes, false);
    entity->GetPrimaryController()->WriteMovement(out, full);
    out.Write(kSentinel, 32, false);
    EXPECT_FALSE(out.HasBufferOverflowed());
    stream.bits = out.GetCurrentOffset();
    return stream;
}

// Reads stream into entity; false unless exactly what was written was read.
bool ReadMovementInto(gcEntity* entity, const tBipedStream& stream, bool full)
{
    // The whole buffer is offered, not just the written part, so reading too far shows in the
    // comparison below and not as an end of data. full must match the writer's, as it decides what
    // the stream holds.
    cInStream in(stream.bytes, kBipedStreamBytes);
    entity->GetPrimaryController()->ReadMovement(in, full);
    unsigned int sentinel = 0;
    in.Read(sentinel, 32, false);
    return sentinel == kSentinel && in.GetCurrentOffset() == stream.bits;
}

} // namespace

TEST_F(gcBipedControllerTest, MovementRoundTripsWithThePhysicsBipedsState)
{
    gcEntity* const sender = Make("sender", mVec3(3.0f, 4.0f, kBipedStart.z));
    sender->SnapTo(mOCS(PositionOf(*sender), [] {
        mBasis basis;
        basis.SetHPR(40.0f, 0.0f, 0.0f);
        return basis;
    }()), true);
    gcEntityControllerCommonState& sent = Common(sender);
    // Differs from the model's heading of 40, so that full and incremental updates can be told
    // apart by what arrives.
    sent.m_desiredRot = mVec3(-30.0f, 10.0f, 5.0f);
    sent.m_fDesiredMoveScale = 0.5f;
    sent.m_fDesiredMoveHeading = 45.0f;
    sent.m_fDesiredMovePitch = -12.5f;
    eBipedController& physics = *PhysicsOf(sender);
    physics.EnableWallWalk(true);
    physics.SetCollisionMask(5);
    physics.SetGravityDirection(gcControllerAngles::DirectionOf(90.0f, -45.0f));

    struct tCase {
        const char* what;
        bool full;
        bool receiverHasBiped;
    };
    for (const tCase& c : {tCase {"full", true, true}, tCase {"incremental", false, true},
                           tCase {"to a receiver without physics biped", true, false}}) {
        SCOPED_TRACE(c.what);
        gcEntity* const receiver = Make("receiver", kBipedStart, c.receiverHasBiped);
        const tLeavesWorld leaves(receiver);
        // This must hold for the receiver without a biped too: the physics fields have to be read
        // off the stream even when there is nothing to apply them to, or the sentinel would be
        // missed.
        ASSERT_TRUE(ReadMovementInto(receiver, WriteMovementOf(sender, c.full), c.full));
        const gcEntityControllerCommonState& read = Common(receiver);
        EXPECT_TRUE(read.m_netPosition.ApproxEqual(PositionOf(*sender), kStreamTolerance));
        // A full update sends the model's angles, else the desired rotation.
        EXPECT_TRUE(read.m_desiredRot.ApproxEqual(c.full ? mVec3(40.0f, 0.0f, 0.0f) : sent.m_desiredRot, 0.25f));
        EXPECT_EQ(read.m_fDesiredMoveScale, 0.5f);
        EXPECT_EQ(read.m_fDesiredMoveHeading, 45.0f);
        EXPECT_EQ(read.m_fDesiredMovePitch, -12.5f);
        if (c.full) { // 10 units away: jumps there, turned
            EXPECT_TRUE(PositionOf(*receiver).ApproxEqual(PositionOf(*sender), kStreamTolerance));
            EXPECT_NEAR(gcControllerAngles::HeadingOf(receiver->GetLocalToWorld().basis), 40.0f, 0.25f);
        }
        eBipedController* const biped = PhysicsOf(receiver);
        if (!c.receiverHasBiped) {
            EXPECT_EQ(biped, nullptr);
            continue;
        }
        EXPECT_TRUE(biped->IsWallWalkEnabled());
        EXPECT_EQ(biped->GetCollisionMask(), 5u);
        mVec3 gravity;
        biped->GetGravityDirection(&gravity);
        EXPECT_TRUE(gravity.ApproxEqual(gcControllerAngles::DirectionOf(90.0f, -45.0f), 1e-3f));
    }

    // A zero move scale sends no move heading and pitch: the receiver keeps its own.
    sent.m_fDesiredMoveScale = 0.0f;
    gcEntity* const receiver = Make("receiver");
    // Neither the sender's 45 nor 0, so it survives only if the reader leaves the field alone. The
    // sentinel check proves that both sides skip the same bits.
    Common(receiver).m_fDesiredMoveHeading = 7.0f;
    ASSERT_TRUE(ReadMovementInto(receiver, WriteMovementOf(sender, false), false));
    EXPECT_EQ(Common(receiver).m_fDesiredMoveScale, 0.0f);
    EXPECT_EQ(Common(receiver).m_fDesiredMoveHeading, 7.0f);
}

TEST_F(gcBipedControllerTest, ARemoteBipedGlidesToANearPositionInThreeUpdatesAndJumpsToOthers)
{
    struct tCase {
        float distance;
        bool glides;
    };
    // 1.5 units is still near enough to glide and 2 is too far. At 0.0005 the gap is too small to
    // spread over several updates, so the position is simply taken.
    const tCase cases[] = {{1.0f, true}, {1.5f, true}, {2.0f, false}, {0.0005f, false}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.distance);
        gcEntity* const sender = Make("sender", mVec3(kBipedStart.x + c.distance, kBipedStart.y, kBipedStart.z));
        const tBipedStream movement = WriteMovementOf(sender, false);
        const mVec3 sent = PositionOf(*sender);
        tCreatureScene::TakeOutOfWorld(sender); // out of the way
        gcEntity* const remote = m_scene.MakeRemoteCreature<gcPCBipedControllerTemplate>("remote", kBipedStart);
        const tLeavesWorld leaves(remote);
        m_scene.Steps(remote, 3); // settles on the floor
        const tRemoteScope net;
        ASSERT_FALSE(remote->IsLocallyControlled());
        ASSERT_TRUE(ReadMovementInto(remote, movement, false));
        if (!c.glides) {
            EXPECT_TRUE(PositionOf(*remote).ApproxEqual(sent, kStreamTolerance));
            EXPECT_EQ(Common(remote).m_nNetCorrectionSteps, 0);
            continue;
        }
        // Reading a near position moves nothing yet. It sets the number of correction steps, which
        // the following updates use up.
        EXPECT_EQ(PositionOf(*remote), kBipedStart);
        EXPECT_EQ(Common(remote).m_nNetCorrectionSteps, gcBipedController::kNetCorrectionSteps);
        for (int update = 1; update <= gcBipedController::kNetCorrectionSteps; ++update) {
            m_scene.Step(remote);
            // Equal thirds: for 1.5 units the x offsets are 0.5, 1.0 and 1.5. The 3 here has to
            // agree with kNetCorrectionSteps.
            EXPECT_NEAR(PositionOf(*remote).x, kBipedStart.x + c.distance * float(update) / 3.0f, 0.01f);
            EXPECT_NEAR(PositionOf(*remote).y, kBipedStart.y, 0.01f);
        }
        EXPECT_EQ(Common(remote).m_nNetCorrectionSteps, 0);
        // One step more than the corrections, to show that the biped stays at the target and does
        // not glide past it.
        m_scene.Step(remote);
        EXPECT_NEAR(PositionOf(*remote).x, kBipedStart.x + c.distance, 0.01f);
    }
}

// ---- Templates ----

TEST_F(gcBipedControllerTest, TemplatesMakeTheirControllersAndAskForTriggerQueries)
{
    gcPCBipedControllerTemplate pc(nullptr);
    gcNPCBipedControllerTemplate npc(nullptr);
    EXPECT_EQ(pc.GetControllerType(), gcPCBipedController::Type());
    EXPECT_EQ(npc.GetControllerType(), gcNPCBipedController::Type());
    EXPECT_TRUE(pc.WantsQueryTriggers());
    EXPECT_TRUE(npc.WantsQueryTriggers());
    EXPECT_FALSE(pc.AllowsPitchChange());
    ASSERT_NE(pc.GetProperties()->FindProperty("Allow Pitch Change"), nullptr);
    EXPECT_NE(npc.GetProperties()->FindProperty("Allow Pitch Change"), nullptr);
}

TEST_F(gcBipedControllerTest, TemplateBlocksRoundTrip)
{
    for (const bool player : {true, false}) {
        SCOPED_TRACE(player ? "PC" : "NPC");
        gcPCBipedControllerTemplate pcSource(nullptr);
        gcNPCBipedControllerTemplate npcSource(nullptr);
        gcBipedControllerTemplate& source = player ? static_cast<gcBipedControllerTemplate&>(pcSource) : npcSource;
        source.SetAllowPitchChange(true);
        gcPCBipedControllerTemplate pcRead(nullptr);
        gcNPCBipedControllerTemplate npcRead(nullptr);
        gcBipedControllerTemplate& read = player ? static_cast<gcBipedControllerTemplate&>(pcRead) : npcRead;
        EXPECT_TRUE(WriteThenReadInOuterBlock(m_scene.Folder().Path("biped.et"), [&](cFile& file) { source.Write(file); },
                                              [&](cFile& file) { return read.Read(file, m_scene.Pool()); }));
        // A new template says false, as the test before shows for the PC class, so true has to
        // come from the file.
        EXPECT_TRUE(read.AllowsPitchChange());
        // The other class's block is not accepted.
        gcBipedControllerTemplate& other = player ? static_cast<gcBipedControllerTemplate&>(npcRead) : pcRead;
        const LogCapture log;
        EXPECT_FALSE(WriteThenReadInOuterBlock(m_scene.Folder().Path("biped.et"),
                                               [&](cFile& file) { source.Write(file); },
                                               [&](cFile& file) { return other.Read(file, m_scene.Pool()); }));
    }

    // A biped level of version 1 holds no "Allow Pitch Change": the template keeps its own.
    const gcPCBipedControllerTemplate old(nullptr);
    gcPCBipedControllerTemplate read(nullptr);
    // Set to true because the stored template is a new one that says false; a read that reset the
    // setting would be caught.
    read.SetAllowPitchChange(true);
    EXPECT_TRUE(WriteThenReadInOuterBlock(
        m_scene.Folder().Path("biped.et"),
        [&](cFile& file) {
            // Rebuilds the old layout by hand: the PC level at its present version, the biped
            // level inside it at the oldest, then the creature level. Calling that Write by its
            // class skips the biped's own, which would add its present block. The inner block is
            // destroyed first, so the two end in the right order.
            const cWriteBlock pcBlock(file, gcPCBipedControllerTemplate::kVersion);
            const cWriteBlock bipedBlock(file, gcBipedControllerTemplate::kOldestVersion);
            old.gcCreatureControllerTemplate::Write(file);
        },
        [&](cFile& file) { return read.Read(file, m_scene.Pool()); }));
    EXPECT_TRUE(read.AllowsPitchChange());
}

