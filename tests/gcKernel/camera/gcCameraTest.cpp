// The game camera: its start state, the mode stack (pushes with their defaults, cuts,
// replacement, the merge of a full stack, delayed starts), the per-frame walk with its
// blends, completed blends, shake and pitch clamp, the messages it sends and the camera that
// is current while they are handled, the view update's guards, fog and weather from the
// room's environment, and the projection settings.

#include "entity/EntityTestSupport.h"
#include "script/EventLogTestSupport.h"
#include "script/StateMachineTestSupport.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/script/gcMessageHandler.h"
#include "gcKernel/script/gcStateMessages.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomEnvironment.h"

#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// Drives a gcCamera through pushes and time steps and checks its mode stack, pose, springs,
// messages and engine camera against worked values. The fixture supplies a new camera and a hero
// entity. Push places a record, Run steps the stack through Update, and the tests that look at the
// engine camera's position, fog or projection call UpdateView. Handlers added by Listen write to
// the static tEventLog, so a test clears the log before a step when earlier messages would blur
// the result. Timing matters: a mode pushed over one that has run less than half a second waits,
// which is why many blends follow a run of 0.5 s or more.
constexpr float kTolerance = 1e-3f;

cTimeValue Seconds(float seconds)
{
    return cTimeValue::FromSeconds(seconds);
}

// googletest builds a new fixture for each TEST_F, so the camera and hero start afresh, while
// static state such as the event log and the current camera carries over between tests and needs
// the care taken in the constructor and destructor.
class gcCameraTest : public StateMachineTest {
protected:
    gcCameraTest()
    {
        // The log is static, so lines left by an earlier test would otherwise count towards this
        // one's.
        tEventLog::s_lines.clear();
        m_hero = m_scope.MakeEntity(m_scope.MakeTemplate("Hero", 0), "Hero");
    }
    // Checking here covers each test in the class: whatever messages were sent, the current camera
    // must be null again once the test body has ended.
    ~gcCameraTest() override { EXPECT_EQ(gcCamera::GetCurrent(), nullptr) << "the current camera was restored"; }

    // The entity's own handler of message runs a logging action tagged tag, then hook.
    void Listen(gcEntity* entity, gcStateMessages::gcSystemMessage message, const char* tag,
                std::function<void()> hook = {})
    {
        // The default hook is an empty function, for handlers that need to log and do nothing
        // more. The hook is moved into the event, so anything it captures by reference must
        // outlive the last update that can reach the handler.
        gcMessageHandler* const handler = gcMessageHandler::New(m_scope.Pool(), nullptr);
        handler->SetMessage(gcStateMessages::GetSystemMessage(message));
        handler->SetAction(gcMessageHandler::kEvent);
        tEventLog::Into(*handler->GetEvent(), tag, std::move(hook));
        entity->GetMessageHandlers().Add(handler);
    }

    // A look-from-point record at pivot, looking along heading and pitch.
    gcCameraModeRecord& Push(cTimeValue blendLength, const mVec3& pivot, float heading = 0.0f, float pitch = 0.0f,
                             cHandleT<gcEntity> target = {})
    {
        // PushMode tells the target about the new mode before it returns, so a handler for that
        // message runs before the pivot and angles below are written. The returned reference
        // points into the camera's stack, and later pushes can replace, merge or move records.
        gcCameraModeRecord& record = m_camera.PushMode(kCameraMode_LookFromPoint, blendLength, target);
        record.pivot = pivot;
        record.baseHPR = {heading, pitch, 0.0f};
        return record;
    }
    // Steps the mode stack directly. Leaving out UpdateView also means the snapping flag set by a
    // cut is not cleared by this call.
    void Run(float seconds) { m_camera.Update(Seconds(seconds)); }
    float X() const { return m_camera.GetPosition().x; }

    // Members are destroyed in reverse order, so m_camera goes before the scope that made the
    // entities its records name. Keep the scope declared first.
    tEntityScope m_scope;
    gcEntity* m_hero = nullptr;
    gcCamera m_camera {nullptr};
};

// ---- Start state ----

TEST_F(gcCameraTest, ResetLeavesOneLookFromPointRecordAndCutsTheViewValues)
{
    // Each call from here to the Reset moves some state off its start value, so the checks that
    // follow can't pass merely because nothing had changed.
    Push(Seconds(1.0f), mVec3(1.0f, 2.0f, 3.0f));
    Run(0.5f);
    m_camera.SetFOV(40.0f, Seconds(1.0f));
    m_camera.SetCollisionMask(4u);
    m_camera.SetShakeIntensity(0.5f);
    m_camera.SetCinematicChannel(true);
    m_camera.SetFreeCamera(true);
    m_camera.SetPaused(true);
    m_camera.SetOrthoZoom(3.0f, 0);

    m_camera.Reset();
    ASSERT_EQ(m_camera.GetModeCount(), 1);
    EXPECT_EQ(m_camera.GetMode(0).type, kCameraMode_LookFromPoint);
    EXPECT_EQ(m_camera.GetMode(0).pivot, mVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_camera.GetPosition(), mVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_camera.GetHPR(), gcCameraHPR {});
    EXPECT_EQ(m_camera.GetCollisionMask(), 0xFFFFFFFFu);
    EXPECT_EQ(m_camera.GetCollisionAvoidanceMask(), 0xFFFFFFFFu);
    EXPECT_EQ(m_camera.GetShakeIntensity(), 0.0f);
    EXPECT_FALSE(m_camera.IsCinematicChannel());
    EXPECT_FALSE(m_camera.IsFreeCamera());
    EXPECT_FALSE(m_camera.IsOrtho());
    EXPECT_FALSE(m_camera.IsSnapping());
    EXPECT_FALSE(m_camera.IsPaused());
    // Fog at rest lies at the engine camera's far distance, so the expected value is read from the
    // camera rather than written as a number.
    const float farDistance = m_camera.GetEngineCamera().GetFar();
    const struct {
        const char* name;
        const gcCameraSpring& spring;
        float value;
    } springs[] = {
        {"FoV", m_camera.GetFOV(), eCamera::GetInitialFOV()},
        {"OrthoZoom", m_camera.GetOrthoZoom(), 1.0f},
        {"fog near", m_camera.GetFogNear(), farDistance},
        {"fog far", m_camera.GetFogFar(), farDistance},
        {"weather", m_camera.GetWeather(), 0.0f},
    };
    // Current and desired must be equal and the velocity zero: a spring reset in its current value
    // alone would start moving again on the next update.
    for (const auto& c : springs) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.spring.current, c.value);
        EXPECT_EQ(c.spring.desired, c.value);
        EXPECT_EQ(c.spring.velocity, 0.0f);
        EXPECT_EQ(c.spring.acceleration, 0.5f);
        EXPECT_EQ(c.spring.deceleration, 0.85f);
    }
    EXPECT_EQ(m_camera.GetFogColor().current, mVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_camera.GetAmbientColor().acceleration, 0.5f);
    EXPECT_EQ(m_camera.GetAmbientColor().deceleration, 0.85f);
}

// ---- Pushes ----

TEST_F(gcCameraTest, APushStartsAtTheCamerasPoseWithTheModeDefaults)
{
    // A cut followed by a full second gives the camera a pose other than zero and carries the
    // lower record past the half-second wait. The new record must then copy that pose and start at
    // elapsed 0.
    Push(0, mVec3(1.0f, 2.0f, 3.0f), 30.0f, -10.0f);
    Run(1.0f);
    const gcCameraModeRecord& record = m_camera.PushMode(kCameraMode_FollowEntity, Seconds(2.0f), m_hero);
    ASSERT_EQ(m_camera.GetModeCount(), 2);
    EXPECT_EQ(&record, &m_camera.GetTopMode());
    EXPECT_EQ(record.type, kCameraMode_FollowEntity);
    EXPECT_EQ(int(record.blendLength), 1200);
    EXPECT_EQ(int(record.elapsed), 0) << "the record below has run long enough";
    EXPECT_EQ(record.pivot, mVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(record.baseHPR, (gcCameraHPR {30.0f, -10.0f, 0.0f}));
    EXPECT_EQ(record.follow.target.Get(), m_hero);
    EXPECT_EQ(record.follow.followDistance.current, 5.0f);
    EXPECT_EQ(record.follow.followDistance.desired, 5.0f);
    EXPECT_EQ(record.follow.followHPR.desired, (gcCameraHPR {30.0f, -10.0f, 0.0f}));
    const struct {
        const char* name;
        float acceleration, deceleration, maxSpeed;
        float wantAcceleration, wantDeceleration, wantMaxSpeed;
    } springs[] = {
        {"local", record.localHPR.acceleration, record.localHPR.deceleration, record.localHPR.maxSpeed, 0.7f, 0.7f,
         15.0f},
        {"follow distance", record.follow.followDistance.acceleration, record.follow.followDistance.deceleration,
         record.follow.followDistance.maxSpeed, 0.25f, 0.25f, 5.0f},
        {"Z offset", record.follow.zOffset.acceleration, record.follow.zOffset.deceleration,
         record.follow.zOffset.maxSpeed, 0.75f, 0.75f, 5.0f},
        {"tracked height", record.follow.trackedHeight.acceleration, record.follow.trackedHeight.deceleration,
         record.follow.trackedHeight.maxSpeed, 0.1f, 0.7f, 7.5f},
        {"follow orientation", record.follow.followHPR.acceleration, record.follow.followHPR.deceleration,
         record.follow.followHPR.maxSpeed, 0.1f, 0.1f, 30.0f},
        {"avoidance", record.follow.avoidanceHPR.acceleration, record.follow.avoidanceHPR.deceleration,
         record.follow.avoidanceHPR.maxSpeed, 0.5f, 0.85f, 240.0f},
        {"additional", record.follow.additionalHPR.acceleration, record.follow.additionalHPR.deceleration,
         record.follow.additionalHPR.maxSpeed, 0.925f, 0.925f, 10.0f},
        {"offset keeps the constructed", record.follow.offsetHPR.acceleration, record.follow.offsetHPR.deceleration,
         record.follow.offsetHPR.maxSpeed, 1.0f, 1.0f, 100000.0f},
    };
    // The wanted numbers differ from spring to spring, so a default assigned to the wrong spring
    // shows up under that spring's name. The last row is the one that a push leaves with its
    // constructed values.
    for (const auto& c : springs) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.acceleration, c.wantAcceleration);
        EXPECT_EQ(c.deceleration, c.wantDeceleration);
        EXPECT_EQ(c.maxSpeed, c.wantMaxSpeed);
    }
}

// The engine camera would read a sudden jump as a huge speed, so a cut has to reach it as a cut,
// and for one view update only. The test follows the snapping flag from the push, through the
// update that uses it, to the blend after it.
TEST_F(gcCameraTest, ACutLeavesOneRecordTellsItsTargetAndCutsTheEngineCameraOnce)
{
    Listen(m_hero, gcStateMessages::kCameraModeSet, "set");
    Push(0, mVec3(0.0f, 0.0f, 0.0f));
    // This full view update uses up the first cut, so the snapping flag seen later must come from
    // the second one.
    m_camera.UpdateView(Seconds(1.0f));
    Push(Seconds(1.0f), mVec3(1.0f, 0.0f, 0.0f));
    Run(0.1f);
    ASSERT_EQ(m_camera.GetModeCount(), 2);
    tEventLog::s_lines.clear();

    // The two records on the stack, one still blending, are both dropped at once. The message sent
    // to the hero carries 600, which is 1.0 in ticks.
    Push(0, mVec3(50.0f, 0.0f, 0.0f), 0.0f, 0.0f, m_hero);
    EXPECT_EQ(m_camera.GetModeCount(), 1);
    EXPECT_TRUE(m_camera.IsSnapping());
    ASSERT_EQ(tEventLog::s_lines.size(), 1u);
    EXPECT_EQ(tEventLog::s_lines[0].param1, 600) << "<Param1> = 1.0 for a cut";
    EXPECT_EQ(tEventLog::s_lines[0].param2, 0);
    EXPECT_EQ(tEventLog::s_lines[0].initiator, m_hero);
    EXPECT_EQ(tEventLog::s_lines[0].participant, nullptr);

    const eCamera& engine = m_camera.GetEngineCamera();
    mVec3 velocity;
    // Half a second is exactly the 300 ticks that the next push needs below it. With a shorter
    // step the following blend would still be waiting during the 0.1 s update, and the velocity
    // check would find no movement.
    m_camera.UpdateView(Seconds(0.5f));
    EXPECT_EQ(engine.GetCameraToWorld().origin, mVec3(50.0f, 0.0f, 0.0f));
    engine.GetVelocity(&velocity);
    EXPECT_EQ(velocity, mVec3(0.0f, 0.0f, 0.0f)) << "a jump of 50 as a cut";
    EXPECT_FALSE(m_camera.IsSnapping()) << "cleared at the end of the view update";

    // The blend goes from 50 to 60 in 0.5 s. After 0.1 s it is a fifth of the way in time, with
    // weight 3 * 0.04 - 2 * 0.008 = 0.104, so the camera has moved about 1.04.
    Push(Seconds(0.5f), mVec3(60.0f, 0.0f, 0.0f), 0.0f, 0.0f, m_hero);
    EXPECT_EQ(tEventLog::s_lines.back().param1, 0) << "<Param1> = 0.0 for a blend";
    m_camera.UpdateView(Seconds(0.1f));
    engine.GetVelocity(&velocity);
    EXPECT_GT(velocity.x, 0.0f) << "the next frame blends and moves";
}

// A top record that has not run yet gives its place to the next push. Without that, four pushes in
// one frame would leave five records, three of them never seen.
TEST_F(gcCameraTest, ABurstOfPushesInOneFrameLeavesOnlyTheLast)
{
    Run(1.0f);
    for (int i = 1; i <= 4; ++i) {
        Push(Seconds(1.0f), mVec3(float(i), 0.0f, 0.0f));
    }
    ASSERT_EQ(m_camera.GetModeCount(), 2);
    EXPECT_EQ(m_camera.GetTopMode().pivot.x, 4.0f);
}

// Each push after the one before has run a while; the seventh merges the bottom two.
TEST_F(gcCameraTest, AFullStackMergesItsBottomTwoRecords)
{
    for (const bool tracking : {false, true}) {
        SCOPED_TRACE(tracking ? "the second tracks its target" : "plain records");
        m_camera.Reset();
        // The cut is the first of seven pushes, and no blend of 10 s can finish in this test.
        // Shorter ones would complete, remove the records below them and keep the stack from
        // filling.
        Push(0, mVec3(0.0f, 0.0f, 0.0f));
        Run(0.6f);
        gcCameraModeRecord& second = Push(Seconds(10.0f), mVec3(10.0f, 0.0f, 0.0f), 0.0f, 0.0f, m_hero);
        // The flag is set straight after the push, while the reference still points at the second
        // record; the merge later moves records down.
        second.trackTarget = tracking;
        Run(0.6f);
        for (int i = 3; i <= 7; ++i) {
            Push(Seconds(10.0f), mVec3(float(i), 0.0f, 0.0f));
            // No run follows the seventh push. The second record has then run 0.6 s on its own and
            // 0.6 s after each of pushes 3 to 6, 3 s in all, which the expected weight depends on.
            if (i < 7) {
                Run(0.6f);
            }
        }
        ASSERT_EQ(m_camera.GetModeCount(), gcCamera::kMaxModes);
        const gcCameraModeRecord& bottom = m_camera.GetMode(0);
        EXPECT_EQ(m_camera.GetMode(1).pivot.x, 3.0f) << "the others moved down";
        EXPECT_EQ(m_camera.GetTopMode().pivot.x, 7.0f);
        // A second record that tracks its target can't be frozen into a fixed pose. The merged
        // record becomes entity-relative and keeps the target and the tracking flag, so the pose
        // checks below don't apply to it.
        if (tracking) {
            EXPECT_EQ(bottom.type, kCameraMode_EntityRelative);
            EXPECT_TRUE(bottom.trackTarget);
            EXPECT_EQ(bottom.follow.target.Get(), m_hero);
            continue;
        }
        // The second had run 3 s of its 10: weight (3 - 0.6) * 0.09 = 0.216.
        EXPECT_EQ(bottom.type, kCameraMode_LookFromPoint);
        // At 0.3 of the blend the weight is 0.216, so the point between x = 0 and x = 10 is 2.16.
        EXPECT_NEAR(bottom.finalPosition.x, 2.16f, kTolerance);
        // The merge ends the blend between the two records where it stood. If it ran on, this
        // tenth of a second would move x beyond 2.16.
        Run(0.1f);
        EXPECT_NEAR(m_camera.GetMode(0).finalPosition.x, 2.16f, kTolerance) << "the merged record holds its pose";
    }
}

TEST_F(gcCameraTest, AModePushedTooSoonWaitsUntilTheOneBelowHasRunHalfASecond)
{
    Push(0, mVec3(0.0f, 0.0f, 0.0f));
    Run(0.2f);
    const gcCameraModeRecord& waiting = Push(Seconds(1.0f), mVec3(10.0f, 0.0f, 0.0f));
    // The lower record has run 120 of the 300 ticks it must have, so the new one starts at 120 -
    // 300 = -180 and counts up to zero before its blend begins.
    EXPECT_EQ(int(waiting.elapsed), -180);
    Run(0.2f);
    EXPECT_EQ(int(waiting.elapsed), -60);
    EXPECT_EQ(int(m_camera.GetMode(0).elapsed), 240) << "the one below runs on";
    EXPECT_EQ(X(), 0.0f) << "the waiting mode takes no part";
    // The step of 120 ticks crosses zero from -60, and the 60 left over count towards the blend:
    // 60 of 600 is 0.1, with weight 0.03 - 0.002 = 0.028.
    Run(0.2f);
    EXPECT_EQ(int(waiting.elapsed), 60);
    EXPECT_NEAR(X(), 10.0f * 0.028f, kTolerance) << "a tenth into its blend";
}

// ---- The walk and its blends ----

TEST_F(gcCameraTest, BlendsFollowSmoothstepAndACompletedOneRemovesTheRecordsBelow)
{
    Push(0, mVec3(0.0f, 0.0f, 0.0f));
    // Exactly the half second the next push needs, so its blend starts at 0 and each
    // quarter-second step lands on a quarter of the blend.
    Run(0.5f);
    Push(Seconds(1.0f), mVec3(8.0f, 0.0f, 0.0f));
    const struct {
        float progress;
        float weight;
        int modes;
    } steps[] = {{0.25f, 0.15625f, 2}, {0.5f, 0.5f, 2}, {0.75f, 0.84375f, 2}, {1.0f, 1.0f, 1}};
    // The weights are 3t² - 2t³, which puts x at 1.25, 4, 6.75 and 8. On the last step the blend
    // is complete, the record below no longer counts and is removed, and the blended mode becomes
    // mode 0.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.progress);
        Run(0.25f);
        EXPECT_NEAR(X(), 8.0f * step.weight, kTolerance);
        EXPECT_EQ(m_camera.GetModeCount(), step.modes);
    }
    EXPECT_EQ(m_camera.GetMode(0).pivot.x, 8.0f);
}

TEST_F(gcCameraTest, AHeadingBlendTurnsTheShortWayAndKeepsTurningThatWay)
{
    Push(0, mVec3(0.0f, 0.0f, 0.0f), 170.0f);
    Run(0.5f);
    Push(Seconds(1.0f), mVec3(0.0f, 0.0f, 0.0f), -170.0f);
    Run(0.5f);
    // The short way from 170 to -170 is +20, so half the weight gives 180. The sign is ignored
    // because 180 and -180 are the same heading.
    EXPECT_NEAR(std::fabs(m_camera.GetHPR().heading), 180.0f, kTolerance) << "through 180, not through 0";
    // The upper heading moves on until the short way from 170 points the other way round:
    // the accumulated 185 keeps the turn going upwards.
    m_camera.GetTopMode().baseHPR.heading = -5.0f;
    // The weight at three quarters is 0.84375. Going on upwards gives 170 + 156.09 = 326.09, which
    // wraps to about -33.91. Choosing the short way afresh would take -175 instead and swing the
    // camera back to about 22.3.
    Run(0.25f);
    EXPECT_NEAR(m_camera.GetHPR().heading, gcCameraAngles::Wrap(170.0f + 185.0f * 0.84375f), kTolerance);
    EXPECT_NEAR(m_camera.GetTopMode().finalAccumulator.heading, 185.0f, kTolerance);
}

TEST_F(gcCameraTest, ShakeStaysWithinItsAmplitudeForOneFrame)
{
    Push(0, mVec3(0.0f, 0.0f, 0.0f), 10.0f, 0.0f);
    for (int frame = 0; frame < 200; ++frame) {
        // The intensity is set again before each step because an update uses it up and leaves it
        // at zero. Many frames are tried so that the bound is checked against more than one
        // offset.
        m_camera.SetShakeIntensity(0.25f);
        Run(1.0f / 60.0f);
        EXPECT_EQ(m_camera.GetShakeIntensity(), 0.0f);
        const gcCameraHPR hpr = m_camera.GetHPR();
        const float dh = hpr.heading - 10.0f;
        // A unit direction times an amplitude of at most 0.25 x 4 degrees.
        ASSERT_LE(dh * dh + hpr.pitch * hpr.pitch + hpr.roll * hpr.roll, 1.0f + kTolerance) << "frame " << frame;
    }
    Run(1.0f / 60.0f);
    EXPECT_EQ(m_camera.GetHPR(), (gcCameraHPR {10.0f, 0.0f, 0.0f})) << "gone the next frame";
}

TEST_F(gcCameraTest, PitchStaysClampedWhateverTheLocalOrientationAndShakeAdd)
{
    gcCameraModeRecord& record = Push(0, mVec3(0.0f, 0.0f, 0.0f), 0.0f, 80.0f);
    // Base pitch and local pitch add up to 110, so the clamp must act on the sum and not on either
    // part alone.
    record.localHPR.Snap({0.0f, 30.0f, 0.0f});
    for (int frame = 0; frame < 50; ++frame) {
        m_camera.SetShakeIntensity(1.0f);
        Run(1.0f / 60.0f);
        ASSERT_LE(m_camera.GetHPR().pitch, gcCameraAngles::kMaxPitch) << "frame " << frame;
    }
    // With no shake in this last step the pitch must sit exactly on the limit, where the frames
    // above could only be checked against it as an upper bound.
    Run(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(m_camera.GetHPR().pitch, gcCameraAngles::kMaxPitch);
}

// ---- Messages ----

TEST_F(gcCameraTest, TheTopRecordsTargetOrTheManagerHearsEachUpdateWithThisCameraCurrent)
{
    gcEntity* const manager = m_scope.MakeEntity(m_scope.MakeTemplate("Director", 0), "Director");
    gcEntity* const below = m_scope.MakeEntity(m_scope.MakeTemplate("Extra", 0), "Extra");
    const gcCamera* current = nullptr;
    const auto seeCurrent = [&current] { current = gcCamera::GetCurrent(); };
    Listen(m_hero, gcStateMessages::kCameraUpdate, "hero", seeCurrent);
    Listen(manager, gcStateMessages::kCameraUpdate, "manager", seeCurrent);
    Listen(below, gcStateMessages::kCameraUpdate, "below", seeCurrent);
    // The receiver is the top record's target, or the manager in its place if there is one. A
    // manager without a target on the top record hears nothing, and the cinematic channel silences
    // the update altogether.
    const struct {
        const char* name;
        bool target, managed, cinematic;
        const char* tags;
    } cases[] = {
        {"the target", true, false, false, "hero"},
        {"the manager instead", true, true, false, "manager"},
        {"no target", false, true, false, ""},
        {"the cinematic channel", true, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_camera.Reset();
        m_camera.SetManagerEntity(c.managed ? cHandleT<gcEntity>(manager) : cHandleT<gcEntity>());
        m_camera.SetCinematicChannel(c.cinematic);
        // This record stays on the stack through the later blend, so its target would be logged as
        // "below" if the camera told more than the top record's target.
        Push(0, mVec3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, below);
        Run(0.6f);
        Push(Seconds(1.0f), mVec3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, c.target ? cHandleT<gcEntity>(m_hero) : cHandleT<gcEntity>());
        // The 0.6 s run has already sent its own update message, to the lower target or the
        // manager. Clearing the log leaves the messages of the one step under test.
        tEventLog::s_lines.clear();
        current = nullptr;
        Run(0.1f);
        EXPECT_EQ(tEventLog::Tags(), c.tags);
        if (!tEventLog::s_lines.empty()) {
            EXPECT_EQ(tEventLog::Lines(), std::string(c.tags) + "(0,0)");
            EXPECT_EQ(tEventLog::s_lines[0].initiator, c.managed ? manager : m_hero);
            EXPECT_EQ(current, &m_camera);
        }
        // The camera is current just for the time its message is being handled, so it must be null
        // here even in the cases where a handler ran.
        EXPECT_EQ(gcCamera::GetCurrent(), nullptr);
    }
}

// Told again, each handler would run until the stack overflowed.
TEST_F(gcCameraTest, AHandlerThatPushesOrUpdatesItsOwnCameraIsNotToldAgain)
{
    Push(0, mVec3(0.0f, 0.0f, 0.0f));
    // The lower record has run long enough for a push to start at 0. The push made inside the
    // handler finds the outer push's record not yet run and replaces it, which leaves two records
    // and not three.
    Run(1.0f);
    const auto pushAgain = [this] { Push(Seconds(1.0f), mVec3(5.0f, 0.0f, 0.0f), 0.0f, 0.0f, m_hero); };
    Listen(m_hero, gcStateMessages::kCameraModeSet, "set", pushAgain);
    // The nested Run updates the same camera from inside its own update message. The log must
    // still show one "update", because the message is not sent again while it is being handled.
    Listen(m_hero, gcStateMessages::kCameraUpdate, "update", [this] { Run(0.1f); });
    Push(Seconds(1.0f), mVec3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, m_hero);
    EXPECT_EQ(tEventLog::Tags(), "set");
    EXPECT_EQ(m_camera.GetModeCount(), 2) << "the handler's push took the new record's place";
    tEventLog::s_lines.clear();
    Run(0.1f);
    EXPECT_EQ(tEventLog::Tags(), "update");
}

// ---- The view update ----

TEST_F(gcCameraTest, TheViewUpdateWaitsForTimeAndForTheFreeCamerasStepInputs)
{
    Listen(m_hero, gcStateMessages::kCameraUpdate, "update");
    Push(0, mVec3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, m_hero);
    // With zero or negative ticks the whole update is skipped: no time is added, no message goes
    // out, and the cut made above stays pending for the first real frame.
    for (const int ticks : {0, -10}) {
        m_camera.UpdateView(ticks);
    }
    EXPECT_EQ(int(m_camera.GetTopMode().elapsed), 0);
    EXPECT_EQ(tEventLog::Tags(), "");
    EXPECT_TRUE(m_camera.IsSnapping()) << "no frame ran";

    eInputJoystick::eInputState& pad = eInputJoystick::s_state[2];
    // The joystick state is static and shared with other tests, so it is saved here and put back
    // at the end. The checks in between are EXPECTs, which let the test run on to the restoring
    // line.
    const eInputJoystick::eInputState saved = pad;
    m_camera.SetFreeCamera(true);
    const struct {
        const char* name;
        uint8_t r1Raw;
        bool r2Pressed;
        int elapsed;
    } cases[] = {
        {"no step input", 0, false, 0},
        {"R1 held", 1, false, 6},
        {"R2 pressed", 0, true, 12},
    };
    // Elapsed time adds up over the cases. Without input the free camera stands still at 0, then
    // R1 and R2 each let one update of 6 ticks through, giving 6 and then 12.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pad.buttons[eInputJoystick::kR1].raw = c.r1Raw;
        pad.buttons[eInputJoystick::kR2].pressed = c.r2Pressed;
        m_camera.UpdateView(6);
        EXPECT_EQ(int(m_camera.GetTopMode().elapsed), c.elapsed);
    }
    pad = saved;
}

// A cut applies the room's environment at once; a room without one turns fog off.
TEST_F(gcCameraTest, TheRoomsEnvironmentSetsFogAndWeather)
{
    eRoomEnvironment environment(nullptr);
    // The environment needs a GUID and a place in cManager before a room's handle can find it.
    environment.SetGUID(cGUID(0xCA3u, 1));
    ASSERT_TRUE(cManager::Add(&environment));
    environment.SetFogRange(10.0f, 100.0f);
    environment.SetFogColor(eColor(0xFF, 0xFF, 0x80, 0x00));
    environment.SetFadeTime(Seconds(2.0f));
    eRoom bare(nullptr);
    eRoom misty(nullptr);
    misty.SetEnvironment(cHandleT<eRoomEnvironment>(&environment));
    eCamera& engine = m_camera.GetEngineCamera();
    const float farDistance = engine.GetFar();
    // In the first two cases the environment has fog and weather switched on but is not reached
    // through the camera's room, so it must have no effect. Fog that is off shows as a near
    // distance equal to the far distance.
    const struct {
        const char* name;
        const eRoom* room;
        bool fog, weather;
        float fogNear, weatherAmount;
    } cases[] = {
        {"no room", nullptr, true, true, farDistance, 0.0f},
        {"a room without environment", &bare, true, true, farDistance, 0.0f},
        {"fog off", &misty, false, false, farDistance, 0.0f},
        {"fog and weather on", &misty, true, true, 10.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        environment.SetFogEnabled(c.fog);
        environment.SetWeatherEnabled(c.weather);
        engine.AddToWorld(nullptr, c.room);
        // A cut in each case makes the springs jump to the new room's values; a blend would fade
        // them, and the exact comparisons would fail.
        Push(0, mVec3(0.0f, 0.0f, 0.0f));
        m_camera.UpdateView(Seconds(0.1f));
        EXPECT_EQ(m_camera.GetFogNear().current, c.fogNear);
        EXPECT_EQ(m_camera.GetWeather().current, c.weatherAmount);
        eColor color;
        float fogNear = 0.0f;
        float fogFar = 0.0f;
        engine.GetFogInfo(&color, &fogNear, &fogFar);
        EXPECT_EQ(fogNear, c.fogNear);
        // The engine's fog flag follows from the distance: it is set when fog begins nearer than
        // the far plane, as with 10 here.
        EXPECT_EQ((engine.GetFlags() & eCamera::kCameraFlag_Fog) != 0, c.fogNear < farDistance);
        EXPECT_EQ(engine.GetWeatherAlpha(), c.weatherAmount);
        if (c.fogNear < farDistance) {
            EXPECT_EQ(fogFar, 100.0f);
            EXPECT_EQ(uint32_t(color) & 0xFFFFFFu, 0xFF8000u);
        }
    }

    // Moving into a room during the update fades over the environment's time; the colour of
    // fog that was off jumps.
    environment.SetFogEnabled(true);
    // The handler changes rooms in the middle of an update, after the message and before fog is
    // worked out. It is called for the last push alone, since the cut below has no target.
    Listen(m_hero, gcStateMessages::kCameraUpdate, "moved", [&] { engine.AddToWorld(nullptr, &misty); });
    engine.AddToWorld(nullptr, &bare);
    Push(0, mVec3(0.0f, 0.0f, 0.0f));
    m_camera.UpdateView(Seconds(0.5f));
    Push(Seconds(1.0f), mVec3(0.0f, 0.0f, 0.0f), 0.0f, 0.0f, m_hero);
    m_camera.UpdateView(Seconds(0.1f));
    EXPECT_EQ(tEventLog::Tags(), "moved");
    // The fade takes the environment's 2 s, so the fog's top speed is the whole distance from far
    // to 10 divided by 2. After 0.1 s the near distance must lie strictly between the two ends.
    EXPECT_NEAR(m_camera.GetFogNear().maxSpeed, (farDistance - 10.0f) / 2.0f, 0.01f);
    EXPECT_LT(m_camera.GetFogNear().current, farDistance);
    EXPECT_GT(m_camera.GetFogNear().current, 10.0f);
    EXPECT_NEAR(m_camera.GetFogColor().current.x, 1.0f, kTolerance);
    EXPECT_NEAR(m_camera.GetFogColor().current.y, 128.0f / 255.0f, kTolerance);
    // The environment is a local object, so it has to leave the manager before it is destroyed. An
    // ASSERT added above this line could return early and skip the removal.
    cManager::Remove(&environment);
}

TEST_F(gcCameraTest, TheProjectionFollowsItsSpringsAndSettings)
{
    const eCamera& engine = m_camera.GetEngineCamera();
    // The switch to an orthographic frustum takes effect in the call itself, while the zoom value
    // reaches the engine camera with the next view update.
    m_camera.SetOrthoZoom(8.0f, 0);
    EXPECT_TRUE(m_camera.IsOrtho());
    EXPECT_TRUE(engine.GetFrustum().IsOrtho());
    m_camera.UpdateView(Seconds(0.1f));
    EXPECT_NEAR(engine.GetOrthoZoom(), 8.0f, kTolerance);

    m_camera.SetFOV(90.0f, 0);
    EXPECT_FALSE(m_camera.IsOrtho());
    m_camera.UpdateView(Seconds(0.1f));
    // An ASSERT, because the angles read next have meaning only for a perspective frustum.
    ASSERT_FALSE(engine.GetFrustum().IsOrtho());
    float horizontal = 0.0f;
    float vertical = 0.0f;
    engine.GetFrustum().GetFOV(&horizontal, &vertical);
    EXPECT_NEAR(std::max(horizontal, vertical), 90.0f, 0.01f) << "across the longer side";

    // Widening, then asked to narrow: the old speed goes; asked to widen further, it stays.
    m_camera.SetFOV(120.0f, Seconds(1.0f));
    m_camera.UpdateView(Seconds(0.1f));
    const float widening = m_camera.GetFOV().velocity;
    ASSERT_GT(widening, 0.0f);
    // The speed is kept when the new goal lies the same way as the movement: from just past 90
    // both 120 and 130 are wider. The goal of 60 lies the other way, so the speed drops to zero at
    // once.
    m_camera.SetFOV(130.0f, Seconds(1.0f));
    EXPECT_EQ(m_camera.GetFOV().velocity, widening);
    m_camera.SetFOV(60.0f, Seconds(1.0f));
    EXPECT_EQ(m_camera.GetFOV().velocity, 0.0f);

    m_camera.SetFarCull(300.0f);
    // The far distance needs no view update; the call sets it on the engine camera directly.
    EXPECT_NEAR(engine.GetFar(), 300.0f, kTolerance);
    // A time of 0 sets the colour without a fade. The first byte is alpha, and the others divide
    // by 255: 0x33 is 51 / 255 = 0.2, 0x66 is 0.4 and 0x99 is 0.6.
    m_camera.SetAmbientColor(eColor(0xFF, 0x33, 0x66, 0x99), 0);
    m_camera.UpdateView(Seconds(0.1f));
    EXPECT_NEAR(engine.GetAmbient().x, 0.2f, kTolerance);
    EXPECT_NEAR(engine.GetAmbient().y, 0.4f, kTolerance);
    EXPECT_NEAR(engine.GetAmbient().z, 0.6f, kTolerance);
}

} // namespace
