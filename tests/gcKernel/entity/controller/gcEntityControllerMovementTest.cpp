// The controllers' shared movement: applying a frame (velocity, nav-mesh binding, move
// requests), root motion steered by the desired headings, easing toward the desired
// rotation, following a path and the nav-mesh position.

#include "ControllerTestSupport.h"

#include "gcKernel/entity/controller/gcControllerAngles.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"

#include "mAlgebra/mQuat.h"
#include "mAlgebra/mVec2.h"

#include <cmath>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gcCommon = gcEntityControllerCommonState;
using tLog = std::vector<std::string>;
constexpr auto kHigh = gcEntityControllerTemplate::kHighLevel;
// A sixtieth of a second, as 600 ticks make one. The expected distances follow from it: 6 units a
// second moves 0.1 in one step.
constexpr int kMovementStep = 10; // ticks

class gcEntityControllerMovementTest : public tControllerTest {
protected:
    // The machine is complete and in the template before a test spawns a walker. Its one state
    // logs the two messages the tests look for, so an empty log means that neither was sent.
    gcEntityControllerMovementTest()
    {
        gcState* const think = State(m_high, "Think");
        On(think, Sys(gcStateMessages::kNavMeshFailed), "NavMeshFailed");
        On(think, Sys(gcStateMessages::kPathCompleted), "PathCompleted");
        m_high->SetInitialState(0);
        Template().SetStateMachine(kHigh, m_high);
    }

    // The template is shared by the walkers a test spawns, so a property set through it also
    // applies to those spawned later in the test.
    gcEntityControllerTemplate& Template() { return *m_walker->GetControllers()[0]; }

    // The walker in the world at frame, its High Level machine running, not snapped this
    // frame; the log is empty.
    gcEntity* SpawnWalker(const mOCS& frame = mOCS::Identity())
    {
        gcEntity* const entity = Spawn(m_walker, "walker01", frame);
        // The helpers below act on the walker spawned last. A test that deletes its walker must
        // spawn another before it calls them again.
        m_controller = entity->GetPrimaryController();
        // A non-fatal check, since the fatal assertions of the test library can be used only in
        // functions that return void.
        EXPECT_NE(m_controller, nullptr);
        m_controller->GetStateInfo(kHigh).Send(gcStateMessages::kStateMachineEnter, m_params, m_data);
        // A snapped entity keeps its frame and ignores an applied one until the flag is cleared,
        // so the first Apply would otherwise do nothing.
        tEntityTestAccess::SetFlag(*entity, gcEntity::kSnapped, false);
        TakeLog();
        return entity;
    }
    // The walker moves to frame over one step of kMovementStep ticks.
    void Apply(const mOCS& frame)
    {
        // Works on a copy because ApplyMovement takes a pointer it may write through, and Stay
        // passes the entity's own frame.
        mOCS moved = frame;
        tControllerAccess::ApplyMovement(*m_controller, kMovementStep, &moved);
    }
    // The entity stays where it is for one step (a move request may move it).
    void Stay(const gcEntity& entity) { Apply(entity.GetLocalToWorld()); }

    gcStateMachine* m_high = Machine("Walker High");
    gcEntityTemplate* m_walker = MakeWalkerTemplate("Walker");
    gcEntityController* m_controller = nullptr;
};

float HeadingOf(const gcEntity& entity) { return gcControllerAngles::HeadingOf(entity.GetLocalToWorld().basis); }

// ---- Applying a frame ----

TEST_F(gcEntityControllerMovementTest, AMoveGivesTheVelocityAndMakesTheNavMeshPositionStale)
{
    gcEntity* const entity = SpawnWalker();
    gcCommon& common = Common(*entity);

    // Set by hand so that the two moves below can show which of them takes it away.
    common.m_nFlags |= gcCommon::kNavMeshPosCurrent;
    Stay(*entity);
    EXPECT_EQ(common.m_velocity, mVec3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(HasFlag(*entity, gcCommon::kNavMeshPosCurrent)) << "no move keeps the position current";
    EXPECT_NE(m_controller->GetCurrentNavMeshPosition(), nullptr);

    Apply(FrameAt(mVec3(0.0f, 0.5f, 0.0f)));
    EXPECT_TRUE(common.m_velocity.ApproxEqual(mVec3(0.0f, 30.0f, 0.0f), 1e-3f)) << "0.5 in 1/60 s";
    EXPECT_FALSE(HasFlag(*entity, gcCommon::kNavMeshPosCurrent));
    EXPECT_EQ(m_controller->GetCurrentNavMeshPosition(), nullptr);
    EXPECT_EQ(entity->GetLocalToWorld().origin.y, 0.5f);
    // A move within no time tells no velocity (rather than an infinite one).
    mOCS jumped = FrameAt(mVec3(0.0f, 2.0f, 0.0f));
    // From 0.5 to 2 in zero ticks: the distance cannot be divided by the time, so the velocity is
    // set to zero instead of keeping the earlier 30.
    tControllerAccess::ApplyMovement(*m_controller, 0, &jumped);
    EXPECT_EQ(common.m_velocity, mVec3(0.0f, 0.0f, 0.0f));

    // A frame just snapped to is kept for the rest of the frame.
    entity->SnapTo(FrameAt(mVec3(3.0f, 0.0f, 0.0f)), false);
    // The snap put the entity at 3 in this same frame, so the applied 9 is dropped and not queued
    // for later.
    Apply(FrameAt(mVec3(9.0f, 0.0f, 0.0f)));
    EXPECT_EQ(entity->GetLocalToWorld().origin.x, 3.0f);
}

TEST_F(gcEntityControllerMovementTest, AnEntityBoundToTheNavMeshIsUnboundWhenItMovesOffIt)
{
    MakeNavMesh(MakeSquareNavMesh(4.0f));
    struct tCase {
        const char* what;
        mVec3 to;
        uint32_t pathFlags;
        bool staysBound;
    };
    // Following a path excuses an entity from the mesh, but not while it is still on its way to
    // the path's start: there it has to stay on the mesh like any bound entity.
    const tCase cases[] = {
        {"over the mesh", mVec3(2.0f, 1.0f, 0.5f), 0, true},
        {"off the mesh", mVec3(9.0f, 9.0f, 0.5f), 0, false},
        {"off the mesh on a path", mVec3(9.0f, 9.0f, 0.5f), gcCommon::kFollowingPath, true},
        {"off the mesh heading for the path's start", mVec3(9.0f, 9.0f, 0.5f),
            gcCommon::kFollowingPath | gcCommon::kMovingToPathStart, false},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        gcEntity* const entity = SpawnWalker(FrameAt(mVec3(1.0f, 2.0f, 0.5f)));
        // The flags are set directly, with no path given, so the cases test the binding rule apart
        // from path following.
        Common(*entity).m_nFlags |= gcCommon::kBoundToNavMesh | c.pathFlags;
        Apply(FrameAt(c.to));
        EXPECT_EQ(HasFlag(*entity, gcCommon::kBoundToNavMesh), c.staysBound);
        // Losing the binding is reported to the High Level machine as a message; a walker that
        // stays bound sends nothing.
        EXPECT_EQ(TakeLog(), c.staysBound ? tLog {} : tLog {"NavMeshFailed"});
        // Each case ends by deleting its walker, so the next one starts with fresh flags and in
        // the same place.
        delete entity;
    }
}

// ---- Move requests ----

TEST_F(gcEntityControllerMovementTest, AMoveRequestInterpolatesThenLandsOnTheFrameAndEnds)
{
    const mOCS target = FrameAt(mVec3(12.0f, 0.0f, 0.0f), 90.0f);
    struct tCase {
        const char* what;
        int length;
        bool positionOnly;
        std::vector<float> xAfterSteps; // the request ends after the last one
        float heading; // at the end
    };
    // Of the 30 ticks the first step covers half the 12 units and the second the rest; the third
    // lands exactly on the target and ends the request. A length of 0, or one shorter than a step,
    // lands at once.
    const tCase cases[] = {
        {"three steps", 30, false, {6.0f, 12.0f, 12.0f}, 90.0f},
        {"length 0", 0, false, {12.0f}, 90.0f},
        {"shorter than a step", 5, false, {12.0f}, 90.0f},
        {"position only", 20, true, {12.0f, 12.0f}, 0.0f},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        gcEntity* const entity = SpawnWalker();
        gcCommon& common = Common(*entity);
        // Starts from a known 0, so that a final 90 can only have come from the landing; the
        // position-only request has to leave it at 0.
        common.m_desiredRot = mVec3(0.0f, 0.0f, 0.0f);
        entity->LerpTo(target, c.length, c.positionOnly);
        for (size_t step = 0; step < c.xAfterSteps.size(); ++step) {
            // Checked before each step: the request must still be pending even when the position
            // has already reached 12.
            EXPECT_TRUE(HasFlag(*entity, gcCommon::kMoveToFrame)) << step;
            Stay(*entity);
            EXPECT_NEAR(entity->GetLocalToWorld().origin.x, c.xAfterSteps[step], 1e-4f) << step;
        }
        EXPECT_FALSE(HasFlag(*entity, gcCommon::kMoveToFrame | gcCommon::kMovePositionOnly));
        EXPECT_NEAR(HeadingOf(*entity), c.heading, 1e-3f);
        EXPECT_NEAR(common.m_desiredRot.x, c.heading, 1e-3f) << "the entity keeps the heading it landed with";
        delete entity;
    }
}

TEST_F(gcEntityControllerMovementTest, AMoveRequestTurnsTheShortWayTowardTheTargetsHeading)
{
    gcEntity* const entity = SpawnWalker(FrameAt(mVec3(0.0f, 0.0f, 0.0f), 170.0f));
    entity->LerpTo(FrameAt(mVec3(0.0f, 0.0f, 0.0f), -170.0f), 30, false);
    Stay(*entity);
    // From 170 to -170 is 20 degrees through 180, and half of that is 10. The absolute value is
    // taken because 180 and -180 are the same heading.
    EXPECT_NEAR(std::fabs(HeadingOf(*entity)), 180.0f, 1e-3f) << "half of 20 degrees across the seam";
    // The desired heading is already the target's after the first step, while the entity itself is
    // only halfway there.
    EXPECT_NEAR(Common(*entity).m_desiredRot.x, -170.0f, 1e-3f);
}

TEST_F(gcEntityControllerMovementTest, AMoveRequestTowardAnEntityFollowsItAndEndsWhenItGoes)
{
    gcEntity* const walker = SpawnWalker();
    gcEntity* const post = Spawn(MakeWalkerTemplate("Post"), "post01", FrameAt(mVec3(0.0f, 8.0f, 0.0f)));
    // A node the post's mesh does not have stands for the post's own frame.
    walker->LerpTo(post, 7, 30, true);
    Stay(*walker);
    EXPECT_NEAR(walker->GetLocalToWorld().origin.y, 4.0f, 1e-4f);

    // The target goes in the middle of the request. The next step has to notice this, leave the
    // walker at 4 and drop the request, not head for the post's last position.
    delete post;
    Stay(*walker);
    EXPECT_NEAR(walker->GetLocalToWorld().origin.y, 4.0f, 1e-4f) << "no target, no move";
    EXPECT_FALSE(HasFlag(*walker, gcCommon::kMoveToEntityNode));
}

// ---- Root motion and rotation ----

class gcEntityControllerRootMotionTest : public gcEntityControllerMovementTest {
protected:
    // The walker playing a root motion of 6 units along its forward axis per second.
    gcEntity* SpawnWalking(const mOCS& frame = mOCS::Identity())
    {
        gcEntity* const entity = SpawnWalker(frame);
        // The animation is played on the model directly and not queued through the controller, so
        // no config is current and no config flag changes how the motion is used.
        eAnimation* const walk = MakeRootMotion(mVec3(0.0f, 6.0f, 0.0f), 0.0f, cTimeValue::TICKS_PER_SECOND);
        EXPECT_GE(int(entity->GetModel().PlayAnimation(cHandleT<eAnimation>(walk), 0)), 0);
        m_controller->SetMovementScale(1.0f);
        return entity;
    }
    // One step of kMovementStep ticks: root motion into a frame, then applied.
    mVec3 StepDisplacement(gcEntity& entity)
    {
        // A copy, as the step changes the entity's frame.
        const mVec3 before = entity.GetLocalToWorld().origin;
        // At full scale the expected length is 6 * 10 / 600 = 0.1 units, which the tests below
        // turn or shorten.
        tControllerAccess::Step(*m_controller, kMovementStep);
        mVec3 moved;
        moved.Sub(entity.GetLocalToWorld().origin, before);
        return moved;
    }
};

TEST_F(gcEntityControllerRootMotionTest, RootMotionGoesAlongTheDesiredMoveHeadingTimesTheMovementScale)
{
    struct tCase {
        const char* what;
        float heading, desiredHeading, dampening, scale;
        mVec3 expected;
    };
    // A heading of 90 points along -x. Dampening is the share of the old heading that is kept: 0.5
    // between 0 and 90 gives 45 degrees, so 0.1 splits into 0.0707 on each axis. Between 170 and
    // -170 it gives 180, which is -y.
    const tCase cases[] = {
        {"straight on", 0.0f, 0.0f, 0.85f, 1.0f, mVec3(0.0f, 0.1f, 0.0f)},
        {"desired heading taken at once", 0.0f, 90.0f, 0.0f, 1.0f, mVec3(-0.1f, 0.0f, 0.0f)},
        {"half the way with dampening 0.5", 0.0f, 90.0f, 0.5f, 1.0f, mVec3(-0.0707107f, 0.0707107f, 0.0f)},
        {"dampening 1 keeps the frame's heading", 0.0f, 90.0f, 1.0f, 1.0f, mVec3(0.0f, 0.1f, 0.0f)},
        {"across the seam", 170.0f, -170.0f, 0.5f, 1.0f, mVec3(0.0f, -0.1f, 0.0f)},
        {"half the movement scale", 0.0f, 0.0f, 0.0f, 0.5f, mVec3(0.0f, 0.05f, 0.0f)},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the spawn, so the case's walker is made from a template that already holds
        // the value.
        SetProperty(Template(), "HP Move Dampening", mVec2 {c.dampening, c.dampening});
        gcEntity* const entity = SpawnWalking(FrameAt(mVec3(0.0f, 0.0f, 0.0f), c.heading));
        Common(*entity).m_fDesiredMoveHeading = c.desiredHeading;
        m_controller->SetMovementScale(c.scale);
        EXPECT_TRUE(StepDisplacement(*entity).ApproxEqual(c.expected, 1e-4f));
        delete entity;
    }
}

TEST_F(gcEntityControllerRootMotionTest, AMovingEntitySteersFromItsVelocity)
{
    SetProperty(Template(), "HP Move Dampening", mVec2 {1.0f, 1.0f});
    gcEntity* const entity = SpawnWalking();
    // Dampening 1 keeps the heading the steering starts from. The frame faces +y, so a move along
    // +x shows that a moving entity starts from its velocity's heading and not from its frame's.
    Common(*entity).m_velocity = mVec3(5.0f, 0.0f, 0.0f); // heading -90
    EXPECT_TRUE(StepDisplacement(*entity).ApproxEqual(mVec3(0.1f, 0.0f, 0.0f), 1e-4f));
    // The speed comes from the step and not from the 5 set above: 0.1 units in a sixtieth of a
    // second is 6.
    EXPECT_TRUE(Common(*entity).m_velocity.ApproxEqual(mVec3(6.0f, 0.0f, 0.0f), 1e-3f));
}

TEST_F(gcEntityControllerRootMotionTest, TheUpdateTimeScaleScalesTheRootMotion)
{
    gcEntity* const entity = SpawnWalking();
    // Half the time passes for the animation, so half the motion comes out: 0.1 * 0.5 = 0.05.
    Common(*entity).m_fDesiredUpdateTimeScale = 0.5f;
    EXPECT_TRUE(StepDisplacement(*entity).ApproxEqual(mVec3(0.0f, 0.05f, 0.0f), 1e-4f));
}

TEST_F(gcEntityControllerRootMotionTest, ForcedMeshrootMovementGoesInTheEntitysOwnAxes)
{
    // With dampening 0 the desired heading would win at once, so ordinary steering would give 0.05
    // along +y. The expected 0.1 along -x is therefore clear proof that both settings are passed
    // over.
    SetProperty(Template(), "HP Move Dampening", mVec2 {0.0f, 0.0f});
    gcEntity* const entity = SpawnWalking(FrameAt(mVec3(0.0f, 0.0f, 0.0f), 90.0f));
    Common(*entity).m_fDesiredMoveHeading = 0.0f;
    m_controller->SetMovementScale(0.5f);
    // The controller keeps a pointer to the config as its current animation, so it has to live
    // through the steps below.
    gcEntityAnimationConfig config(nullptr);
    // The config takes the animation the model is already playing, so the flag is the one thing
    // that changes about the motion.
    config.SetAnimation(entity->GetModel().GetAnimationState()->GetAnimation());
    config.SetFlag(gcEntityAnimationConfig::kForceMeshrootMovement, true);
    m_controller->PlayAnimation(&config, 0, false);
    // PlayAnimation only queues. This update makes the config current, and the forced movement
    // applies from then on.
    tControllerAccess::HandleNextAnimation(*m_controller, kMovementStep);
    ASSERT_EQ(m_controller->GetCurrentAnimation(), &config);
    EXPECT_TRUE(StepDisplacement(*entity).ApproxEqual(mVec3(-0.1f, 0.0f, 0.0f), 1e-4f))
        << "forward at heading 90, neither the desired heading nor the scale";
}

TEST_F(gcEntityControllerRootMotionTest, ForcedMeshrootRotationTurnsByTheAnimationAndSetsTheDesiredRotation)
{
    gcEntity* const entity = SpawnWalker(FrameAt(mVec3(0.0f, 0.0f, 0.0f), 30.0f));
    gcEntityAnimationConfig config(nullptr);
    // The turn is 60 degrees over 600 ticks, so one step of 10 ticks turns by 1 degree. The key
    // has no movement, which leaves the rotation as the only effect.
    config.SetAnimation(cHandleT<eAnimation>(MakeRootMotion(mVec3(0.0f, 0.0f, 0.0f), 60.0f, 600)));
    config.SetFlag(gcEntityAnimationConfig::kForceMeshrootRotation, true);
    m_controller->PlayAnimation(&config, 0, false);
    tControllerAccess::HandleNextAnimation(*m_controller, kMovementStep);
    ASSERT_EQ(m_controller->GetCurrentAnimation(), &config);
    mOCS frame;
    mVec3 hpr;
    // The new frame and angles come back through the two pointers, so the test reads those and not
    // the entity's own frame.
    tControllerAccess::UpdateLocalToWorld(*m_controller, kMovementStep, &frame, &hpr);
    // A sixtieth of the key's 60 degrees about z, in the heading's sense.
    const float half = 0.5f * mAngle::ToRadians(1.0f);
    mVec3 turn;
    mQuat(0.0f, 0.0f, std::sin(half), std::cos(half)).GetHPR(&turn);
    EXPECT_NEAR(gcControllerAngles::HeadingOf(frame.basis), 30.0f + turn.x, 0.05f);
    EXPECT_NEAR(hpr.x, 30.0f + turn.x, 0.05f);
    // The desired rotation follows the animation, so that the easing does not pull the entity back
    // to 30.
    EXPECT_EQ(Common(*entity).m_desiredRot.x, hpr.x);
}

TEST_F(gcEntityControllerMovementTest, TheRotationEasesTowardTheDesiredOneByItsDampening)
{
    struct tCase {
        const char* what;
        mVec3 start, desired, dampening, expected;
        float tolerance = 2e-3f;
    };
    // Dampening is the share of the difference that is left after the step: at 0.85 the angles
    // cover 15 % of 40, 20 and 10, which is 6, 3 and 1.5. The last case is 0.000005 away, inside
    // the limit, so it arrives even with dampening 1; its tolerance is 0 because the default would
    // also accept an unmoved 10.
    const tCase cases[] = {
        {"0.85 closes 15 %", mVec3(0.0f, 0.0f, 0.0f), mVec3(40.0f, 20.0f, 10.0f), mVec3(0.85f, 0.85f, 0.85f),
            mVec3(6.0f, 3.0f, 1.5f)},
        {"0 takes it at once", mVec3(0.0f, 0.0f, 0.0f), mVec3(40.0f, 20.0f, 10.0f), mVec3(0.0f, 0.0f, 0.0f),
            mVec3(40.0f, 20.0f, 10.0f)},
        {"1 keeps the current one", mVec3(30.0f, 0.0f, 0.0f), mVec3(40.0f, 0.0f, 0.0f), mVec3(1.0f, 1.0f, 1.0f),
            mVec3(30.0f, 0.0f, 0.0f)},
        {"the heading turns the short way", mVec3(170.0f, 0.0f, 0.0f), mVec3(-170.0f, 0.0f, 0.0f),
            mVec3(0.5f, 0.5f, 0.5f), mVec3(180.0f, 0.0f, 0.0f)},
        {"within 1e-5 takes the desired angle", mVec3(10.0f, 0.0f, 0.0f), mVec3(10.000005f, 0.0f, 0.0f),
            mVec3(1.0f, 1.0f, 1.0f), mVec3(10.000005f, 0.0f, 0.0f), 0.0f},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        mOCS frame = mOCS::Identity();
        frame.basis.SetHPR(c.start);
        gcEntity* const entity = SpawnWalker(frame);
        // Written after the spawn, straight into the entity's shared state, where the easing reads
        // both the goal and the dampening.
        Common(*entity).m_desiredRot = c.desired;
        Common(*entity).m_rotDampening = c.dampening;
        mVec3 hpr;
        tControllerAccess::HandleHPRChange(*m_controller, &hpr, kMovementStep);
        EXPECT_TRUE(hpr.ApproxEqual(c.expected, c.tolerance)) << hpr.x << " " << hpr.y << " " << hpr.z;
        delete entity;
    }
}

TEST_F(gcEntityControllerMovementTest, WithoutAPrimaryControllerTheRotationIsTheDesiredOne)
{
    // Made without choosing a primary controller, unlike SpawnWalker, so the controller is fetched
    // by its index below.
    gcEntity* const entity = m_scope.MakeEntity(m_walker, "walker02");
    ASSERT_EQ(entity->GetPrimaryController(), nullptr);
    Common(*entity).m_desiredRot = mVec3(40.0f, 0.0f, 0.0f);
    mVec3 hpr;
    // The entity stands at heading 0 and gets the full 40 in one step, so no easing takes place.
    tControllerAccess::HandleHPRChange(*entity->GetController(0), &hpr, kMovementStep);
    EXPECT_EQ(hpr, mVec3(40.0f, 0.0f, 0.0f));
}

// ---- Paths ----

class gcEntityControllerPathTest : public gcEntityControllerMovementTest {
protected:
    gcEntityControllerPathTest() : m_path(MakePath(StraightPath())), m_onCompleted(nullptr, "OnCompleted")
    {
        // The step logs its tag when the event fires, which puts the event into the same log as
        // the machine's messages and lets a test compare their order.
        tStep* const step = tStep::New(&m_pool, nullptr);
        step->tag = "OnCompleted";
        m_onCompleted.GetExpressions().AddExpression(step);
    }

    // Ten metres along +Y from (4, 5), rising to a height of 2.
    static StoredPath StraightPath()
    {
        StoredPath path;
        path.points = {PathPoint(4.0f, 5.0f, 0.0f), PathPoint(4.0f, 10.0f, 1.0f), PathPoint(4.0f, 15.0f, 2.0f)};
        // Called once the points are in, since the path's measurements depend on them.
        path.Measure();
        return path;
    }
    // The entity walks at 6 units a second along the path until it stops following it or
    // after steps steps.
    void WalkAlong(gcEntity& entity, int steps)
    {
        // The flag is tested before each step, so a count larger than needed does no harm: the
        // walk ends when the path does.
        for (int i = 0; i < steps && HasFlag(entity, gcCommon::kFollowingPath); ++i) {
            mOCS frame = entity.GetLocalToWorld();
            frame.origin.y += 0.1f;
            // The move is applied before the path is handled, so path following sees the position
            // and velocity of this step.
            Apply(frame);
            tControllerAccess::HandleFollowPath(*m_controller, kMovementStep);
        }
    }

    ePath* m_path;
    gcEvent m_onCompleted;
};

TEST_F(gcEntityControllerPathTest, APathIsFollowedToItsEndThenCompleted)
{
    gcEntity* const entity = SpawnWalker(FrameAt(mVec3(4.0f, 5.0f, 0.0f)));
    m_controller->FollowPath(m_path, 0.0f, 1.0f, false, false, false, false, false, &m_onCompleted);
    EXPECT_TRUE(HasFlag(*entity, gcCommon::kFollowingPath));
    // At 0.1 units a step, 99 steps cover 9.9 of the ten metres along y. The second call picks up
    // from there and has steps to spare.
    WalkAlong(*entity, 99);
    WalkAlong(*entity, 99);
    EXPECT_FALSE(HasFlag(*entity, gcCommon::kFollowingPath));
    // The order matters: the state machine hears of the completion first, then the caller's event
    // fires.
    EXPECT_EQ(TakeLog(), (tLog {"PathCompleted", "OnCompleted"}));
    EXPECT_EQ(Common(*entity).m_pOnPathCompleted, nullptr);
}

TEST_F(gcEntityControllerPathTest, ANoCompletePathRunsUntilCancelled)
{
    gcEntity* const entity = SpawnWalker();
    m_controller->FollowPath(m_path, 0.0f, 1.0f, false, false, false, false, true, &m_onCompleted);
    // 200 steps make 20 units, twice the path's extent along y, so an ordinary path would have
    // completed long before.
    WalkAlong(*entity, 200);
    EXPECT_TRUE(HasFlag(*entity, gcCommon::kFollowingPath | gcCommon::kPathNoComplete));
    m_controller->CancelFollowPath();
    EXPECT_FALSE(HasFlag(*entity, gcCommon::kFollowingPath));
    EXPECT_EQ(Common(*entity).m_pathController.path.Get(), nullptr);
    // Cancelling is not completing: neither the message nor the event given to FollowPath is sent.
    EXPECT_EQ(TakeLog(), tLog {});
}

TEST_F(gcEntityControllerPathTest, SnappingPlacesTheEntityAtTheStartAndAnEmptyPathIsIgnored)
{
    gcEntity* const entity = SpawnWalker(FrameAt(mVec3(4.0f, 0.0f, 0.0f)));
    ePath* const empty = MakeLive<ePath>("Empty Path");
    // An empty path has no start to snap to, so the call is ignored as a whole, although snapping
    // is asked for.
    m_controller->FollowPath(empty, 0.0f, 1.0f, false, true, false, false, false, nullptr);
    EXPECT_FALSE(HasFlag(*entity, gcCommon::kFollowingPath));

    // The fifth argument asks for the snap. A start of 0.5 is halfway along the path, which is its
    // middle point (4, 10, 1).
    m_controller->FollowPath(m_path, 0.5f, 1.0f, false, true, false, false, false, nullptr);
    EXPECT_TRUE(entity->GetLocalToWorld().origin.ApproxEqual(mVec3(4.0f, 10.0f, 1.0f), 1e-4f));
    EXPECT_TRUE(HasFlag(*entity, gcCommon::kFollowingPath));
}

TEST_F(gcEntityControllerPathTest, TheHeightEasesTowardThePathsHeight)
{
    gcEntity* const entity = SpawnWalker(FrameAt(mVec3(4.0f, 15.0f, 4.0f)));
    mVec3 position(4.0f, 15.0f, 4.0f);
    tControllerAccess::HandleHeightOnPath(*m_controller, &position);
    EXPECT_EQ(position.z, 4.0f) << "no path";
    // The fourth argument turns the height handling on. The path is joined at its start, where the
    // height is 0, yet the walker stands at y = 15, so the height aimed for is the 2 found there.
    m_controller->FollowPath(m_path, 0.0f, 1.0f, true, false, false, false, false, nullptr);
    tControllerAccess::HandleHeightOnPath(*m_controller, &position);
    // One step keeps 0.85 of the old height: 0.3 + 3.4 = 3.7. The odd factor is 1 - 0.85 as single
    // precision gives it.
    EXPECT_FLOAT_EQ(position.z, 0.14999998f * 2.0f + 0.85f * 4.0f);
    Common(*entity).m_nFlags |= gcCommon::kPathOffsetHeight;
    // Put back because the previous call wrote the eased height into it.
    position.z = 4.0f;
    tControllerAccess::HandleHeightOnPath(*m_controller, &position);
    EXPECT_FLOAT_EQ(position.z, 0.14999998f * (2.0f + entity->GetModel().GetColliderHeight()) + 0.85f * 4.0f);
}

TEST_F(gcEntityControllerPathTest, APathThatEndsOffTheNavMeshWarns)
{
    struct tCase {
        const char* what;
        bool cancel;
        const char* warning;
    };
    const tCase cases[] = {
        {"completed", false, "Entity [walker01] completed its path and did not find a valid navmesh"},
        {"cancelled", true, "Entity [walker01] cancelled its path and did not find a valid navmesh"},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        gcEntity* const entity = SpawnWalker();
        // No nav mesh exists in this test, so an entity marked as bound finds none when its path
        // ends.
        Common(*entity).m_nFlags |= gcCommon::kBoundToNavMesh;
        // The seventh argument asks for the path's start to be reached over the mesh first. With
        // no mesh there, the walker goes straight to following the path.
        m_controller->FollowPath(m_path, 0.0f, 1.0f, false, false, false, true, false, nullptr);
        EXPECT_FALSE(HasFlag(*entity, gcCommon::kMovingToPathStart)) << "no mesh under the start";
        // Opened after FollowPath, so it captures what the end of the path logs and not what
        // starting it may have.
        const LogCapture log;
        if (c.cancel) {
            m_controller->CancelFollowPath();
        } else {
            WalkAlong(*entity, 200);
        }
        EXPECT_TRUE(log.Contains(c.warning));
        EXPECT_TRUE(HasFlag(*entity, gcCommon::kBoundToNavMesh)) << "a path's end only warns";
        delete entity;
    }
}

TEST_F(gcEntityControllerPathTest, AStartOverTheNavMeshIsReachedWithinOneMetre)
{
    MakeNavMesh(MakeSquareNavMesh(20.0f));
    gcEntity* const entity = SpawnWalker(FrameAt(mVec3(4.0f, 2.0f, 0.0f)));
    Common(*entity).m_nFlags |= gcCommon::kBoundToNavMesh;
    m_controller->FollowPath(m_path, 0.0f, 1.0f, false, false, false, true, false, nullptr);
    EXPECT_TRUE(HasFlag(*entity, gcCommon::kMovingToPathStart));
    // Fifteen steps take the walker from y = 2 to 3.5, still outside the one metre around the
    // start.
    WalkAlong(*entity, 15); // 1.5 short of the start (4, 5)
    EXPECT_TRUE(HasFlag(*entity, gcCommon::kMovingToPathStart));
    // Ten more bring it to 4.5, which is 0.5 from the start. Reaching it clears this flag alone,
    // and the path goes on.
    WalkAlong(*entity, 10);
    EXPECT_FALSE(HasFlag(*entity, gcCommon::kMovingToPathStart));
    EXPECT_TRUE(HasFlag(*entity, gcCommon::kFollowingPath));
}

// ---- The nav-mesh position ----

TEST_F(gcEntityControllerMovementTest, TheNavMeshPositionIsClampedAndSearchedAfreshEveryTwoSeconds)
{
    eNavMesh* const mesh = MakeNavMesh(MakeSquareNavMesh(4.0f));
    gcEntity* const entity = SpawnWalker(FrameAt(mVec3(1.0f, 2.0f, 0.5f)));
    eNavMeshPos& position = Common(*entity).m_navMeshPos;
    // There is no earlier result to clamp, so this first call searches and finds the mesh under
    // the walker.
    EXPECT_TRUE(m_controller->ValidateNavMeshPos());
    EXPECT_EQ(position.navMesh.Get(), mesh);
    EXPECT_EQ(position.pos.z, 0.5f) << "the model's height";

    // Within two seconds of the search the position is clamped onto its mesh: below it, the
    // clamp fails.
    m_controller->Update(1200);
    entity->SetLocalToWorld(FrameAt(mVec3(1.0f, 2.0f, -1.0f)));
    EXPECT_FALSE(m_controller->ValidateNavMeshPos());
    // Past them the search runs again, and starts the count anew.
    m_controller->Update(1);
    entity->SetLocalToWorld(FrameAt(mVec3(3.0f, 1.0f, 0.5f)));
    EXPECT_TRUE(m_controller->ValidateNavMeshPos());
    // The search itself resets the count, which gives the new result its own two seconds.
    EXPECT_EQ(int(m_controller->GetNavMeshSearchTime()), 0);
}

} // namespace
