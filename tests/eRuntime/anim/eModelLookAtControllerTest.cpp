#include "eRuntime/anim/eModelLookAtController.h"

#include "eRuntime/anim/eAnimationKey.h"
#include "eRuntime/anim/eDynamicMeshNode.h"
#include "eRuntime/anim/eDynamicModelLookAtTemplate.h"
#include "eRuntime/anim/eModelNodeController.h"

#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kTolerance = 1e-5f;
constexpr int kFullFade = 150; // ticks: a quarter second

using Limits = eDynamicModelLookAtTemplate::eSettings;

// Limits that let every heading and pitch through.
constexpr Limits kWide {true, -180.0f, 180.0f, -90.0f, 90.0f, 0.0f};

// A controller turned by one look-at record and its settings, under a parent frame.
class LookAtRig {
public:
    explicit LookAtRig(const Limits& limits = kWide) : m_settings(nullptr)
    {
        m_settings.SetSettings(limits);
        m_record.restPos = mVec3(0.0f, 0.0f, 1.0f);
        m_parent = mOCS::Identity();
        m_controller.Enable(true);
        m_controller.Activate(true);
    }

    eModelLookAtController& Controller() { return m_controller; }
    eDynamicMeshLookAt& Record() { return m_record; }
    mOCS& Parent() { return m_parent; }

    void Aim(float heading, float pitch) { m_controller.SetTarget(mVec3(heading, pitch, 0.0f)); }
    void AimAt(const mVec3& point)
    {
        m_controller.SetTarget(point);
        m_controller.LookAtPoint(true);
    }

    // One update; a long elapsed time leaves the fade full, so the output is the turn.
    mOCS Turn(cTimeValue elapsed = cTimeValue(1000), const mQuat& animated = mQuat::Identity(),
              bool parentHasScale = false, bool withSettings = true)
    {
        mOCS out = mOCS::Identity();
        m_controller.LookAt(m_parent, animated, elapsed, withSettings ? &m_settings : nullptr, &m_record,
                            parentHasScale, &out);
        return out;
    }

private:
    eDynamicModelLookAtTemplate m_settings;
    eDynamicMeshLookAt m_record;
    mOCS m_parent;
    eModelLookAtController m_controller;
};

mBasis HeadingPitch(float heading, float pitch)
{
    mBasis basis;
    basis.SetHP(heading, pitch);
    return basis;
}

TEST(eModelLookAtController, StartsAtZeroAndResetKeepsTheFade)
{
    eModelLookAtController controller;
    EXPECT_EQ(controller.GetTarget(), mVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(controller.GetCurrentHeading(), 0.0f);
    EXPECT_EQ(controller.GetCurrentPitch(), 0.0f);
    EXPECT_EQ(int(controller.GetFade()), 0);
    EXPECT_FALSE(controller.IsEnabled() || controller.IsActive() || controller.IsLookAtPoint() ||
                 controller.IsLockToBase());

    LookAtRig rig;
    rig.Aim(30.0f, 10.0f);
    rig.Turn(cTimeValue(40));
    rig.Controller().LockToBase(true);
    rig.Controller().LookAtPoint(true);
    rig.Controller().Reset();
    EXPECT_EQ(rig.Controller().GetTarget(), mVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(rig.Controller().GetCurrentHeading(), 0.0f);
    EXPECT_EQ(rig.Controller().GetCurrentPitch(), 0.0f);
    EXPECT_FALSE(rig.Controller().IsEnabled() || rig.Controller().IsActive() ||
                 rig.Controller().IsLookAtPoint() || rig.Controller().IsLockToBase());
    EXPECT_EQ(int(rig.Controller().GetFade()), 40);
}

TEST(eModelLookAtController, FlagSettersTouchOnlyTheirOwnBit)
{
    using Setter = void (eModelLookAtController::*)(bool);
    using Getter = bool (eModelLookAtController::*)() const;
    struct Flag {
        Setter set;
        Getter get;
    };
    const Flag flags[] = {
        {&eModelLookAtController::Enable, &eModelLookAtController::IsEnabled},
        {&eModelLookAtController::Activate, &eModelLookAtController::IsActive},
        {&eModelLookAtController::LookAtPoint, &eModelLookAtController::IsLookAtPoint},
        {&eModelLookAtController::LockToBase, &eModelLookAtController::IsLockToBase},
    };
    for (const Flag& flag : flags) {
        eModelLookAtController controller;
        (controller.*flag.set)(true);
        for (const Flag& other : flags) {
            EXPECT_EQ((controller.*other.get)(), &other == &flag);
        }
        for (const Flag& other : flags) {
            (controller.*other.set)(true);
        }
        (controller.*flag.set)(false);
        for (const Flag& other : flags) {
            EXPECT_EQ((controller.*other.get)(), &other != &flag);
        }
    }
}

// Dampening keeps its share of the remaining turn per call, whatever the elapsed time;
// limits apply before the turn.
TEST(eModelLookAtController, DampenedTurnTowardTheLimitedTarget)
{
    struct Case {
        const char* name;
        Limits limits;
        float heading, pitch; // the target
        cTimeValue elapsed;
        float headings[3], pitches[3]; // reached after each of three calls
    };
    const Case cases[] = {
        {"no dampening reaches the target at once", kWide, 30.0f, 20.0f, 1000, {30, 30, 30}, {20, 20, 20}},
        {"limits clamp the target", {true, -90, 90, -45, 45, 0.0f}, 120.0f, 60.0f, 1000, {90, 90, 90}, {45, 45, 45}},
        {"at or below the minimum takes the minimum", {true, -90, 90, -45, 45, 0.0f}, -90.0f, -80.0f, 1000,
            {-90, -90, -90}, {-45, -45, -45}},
        {"half dampening halves what is left", {true, -180, 180, -90, 90, 0.5f}, 40.0f, 20.0f, 1000,
            {20, 30, 35}, {10, 15, 17.5f}},
        {"the same with no time passing", {true, -180, 180, -90, 90, 0.5f}, 40.0f, 20.0f, 0, {20, 30, 35},
            {10, 15, 17.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LookAtRig rig(c.limits);
        rig.Aim(c.heading, c.pitch);
        for (int call = 0; call < 3; ++call) {
            rig.Turn(c.elapsed);
            EXPECT_NEAR(rig.Controller().GetCurrentHeading(), c.headings[call], kTolerance) << call;
            EXPECT_NEAR(rig.Controller().GetCurrentPitch(), c.pitches[call], kTolerance) << call;
        }
    }
}

// The turn takes the shorter way round through 180 and keeps the heading in -180 to 180;
// without clamping a target heading wraps once.
TEST(eModelLookAtController, HeadingTurnsTheShortWayAndWraps)
{
    struct Case {
        const char* name;
        float dampening;
        float from, target;
        float reached[2];
    };
    const Case cases[] = {
        {"+20 through 180", 0.0f, 170.0f, -170.0f, {-170.0f, -170.0f}},
        {"half way stops at 180, then goes on past it", 0.5f, 170.0f, -170.0f, {180.0f, -175.0f}},
        {"-20 through -180", 0.0f, -170.0f, 170.0f, {170.0f, 170.0f}},
        {"200 becomes -160", 0.0f, 0.0f, 200.0f, {-160.0f, -160.0f}},
        {"-200 becomes 160", 0.0f, 0.0f, -200.0f, {160.0f, 160.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Limits wrapping = kWide;
        wrapping.clampHeading = false;
        wrapping.dampening = c.dampening;
        LookAtRig rig(wrapping);
        rig.Controller().SetCurrentHeading(c.from);
        rig.Aim(c.target, 0.0f);
        for (const float reached : c.reached) {
            rig.Turn();
            EXPECT_NEAR(rig.Controller().GetCurrentHeading(), reached, kTolerance);
        }
    }
}

// Output basis: look basis × turn × rest basis; the origin is the rest position.
TEST(eModelLookAtController, OutputFrameComposesLookTurnAndRest)
{
    LookAtRig rig;
    rig.Record().lookBasis.SetHP(0.0f, -90.0f);
    rig.Record().restBasis.SetHP(45.0f, 0.0f);
    rig.Record().restPos = mVec3(0.5f, -1.0f, 2.0f);
    rig.Aim(30.0f, 15.0f);
    const mOCS out = rig.Turn(cTimeValue(kFullFade + 1));

    mBasis looked;
    looked.Xform(rig.Record().lookBasis, HeadingPitch(30.0f, 15.0f));
    mBasis expected;
    expected.Xform(looked, rig.Record().restBasis);
    EXPECT_TRUE(out.basis.ApproxEqual(expected, kTolerance));
    EXPECT_EQ(out.origin, mVec3(0.5f, -1.0f, 2.0f));
}

// A point is seen from the record's rest frame placed under the parent: here the parent
// is turned to heading 90 at (10, 0, 0), so the node's rest frame sits at (8, 0, 0) with
// its forward axis along -x and its left (-x local) along -y.
TEST(eModelLookAtController, PointTargetsAreSeenFromTheRestFrameInTheWorld)
{
    struct Case {
        const char* name;
        mVec3 point;
        float maxPitch;
        float heading, pitch;
        bool headingDefined; // straight up has no heading to speak of
    };
    const Case cases[] = {
        {"straight ahead", {3.0f, 0.0f, 0.0f}, 90.0f, 0.0f, 0.0f, true},
        {"to the left", {8.0f, -4.0f, 0.0f}, 90.0f, 90.0f, 0.0f, true},
        {"behind", {12.0f, 0.0f, 0.0f}, 90.0f, 180.0f, 0.0f, true},
        {"ahead and up at 45", {6.0f, 0.0f, 2.0f}, 90.0f, 0.0f, 45.0f, true},
        {"straight up, clamped to the maximum pitch", {8.0f, 0.0f, 3.0f}, 30.0f, 0.0f, 30.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Limits limits = kWide;
        limits.maxPitch = c.maxPitch;
        LookAtRig rig(limits);
        rig.Parent().basis.SetH(90.0f);
        rig.Parent().origin = mVec3(10.0f, 0.0f, 0.0f);
        rig.Record().restPos = mVec3(0.0f, 2.0f, 0.0f);
        rig.AimAt(c.point);
        rig.Turn();
        if (c.headingDefined) {
            EXPECT_NEAR(rig.Controller().GetCurrentHeading(), c.heading, 1e-4f);
        }
        EXPECT_NEAR(rig.Controller().GetCurrentPitch(), c.pitch, 1e-4f);
        EXPECT_TRUE(rig.Controller().IsLookAtPoint());
    }
}

// A point at the node itself has no direction: the zero offset is left as it is, and
// heading and pitch come out 0.
TEST(eModelLookAtController, PointAtTheNodeItselfGivesZeroAngles)
{
    for (const bool parentHasScale : {false, true}) {
        LookAtRig rig;
        rig.Controller().SetCurrentHeading(40.0f);
        rig.Record().restPos = mVec3(1.0f, 2.0f, 3.0f);
        rig.AimAt(mVec3(1.0f, 2.0f, 3.0f));
        rig.Turn(cTimeValue(1000), mQuat::Identity(), parentHasScale);
        EXPECT_EQ(rig.Controller().GetCurrentHeading(), 0.0f) << parentHasScale;
        EXPECT_EQ(rig.Controller().GetCurrentPitch(), 0.0f) << parentHasScale;
    }
}

// A scaled parent needs the affine inverse: projecting on the scaled rows would stretch
// the offset. Parent z scaled by 4; the point lies 1 ahead and 1 up in the world.
TEST(eModelLookAtController, ScaledParentsAreInvertedWhenTheFlagSaysSo)
{
    for (const bool parentHasScale : {true, false}) {
        SCOPED_TRACE(parentHasScale);
        LookAtRig rig;
        rig.Parent().basis = mBasis(mVec3(1, 0, 0), mVec3(0, 1, 0), mVec3(0, 0, 4));
        rig.Record().restPos = mVec3(0.0f, 0.0f, 0.0f);
        rig.AimAt(mVec3(0.0f, 1.0f, 1.0f));
        rig.Turn(cTimeValue(1000), mQuat::Identity(), parentHasScale);
        const float expected = parentHasScale ? std::atan(0.25f) : std::atan(4.0f);
        EXPECT_NEAR(rig.Controller().GetCurrentPitch(), expected * 57.2957802f, 1e-3f);
    }
}

// An empty entry of the template's list turns as a fresh template would: every limit is
// 0, so the node keeps to its rest direction.
TEST(eModelLookAtController, WithoutSettingsFreshDefaultsHold)
{
    LookAtRig rig;
    rig.Aim(60.0f, 30.0f);
    const mOCS out = rig.Turn(cTimeValue(1000), mQuat::Identity(), false, false);
    EXPECT_EQ(rig.Controller().GetCurrentHeading(), 0.0f);
    EXPECT_EQ(rig.Controller().GetCurrentPitch(), 0.0f);
    EXPECT_TRUE(out.basis.ApproxEqual(mBasis::Identity(), kTolerance));
}

// The fade counts elapsed ticks up while enabled and down once disabled; between 0 and a
// quarter second the output is the slerp from the animated rotation toward the turn.
TEST(eModelLookAtController, FadeBlendsFromTheAnimatedRotationAndEndsInactive)
{
    mQuat animated;
    animated.SetHP(-20.0f, 0.0f);
    struct Step {
        const char* name;
        bool enabled;
        int elapsed;
        int fade;
        float heading; // of the output basis, all turns about z
        bool active;
    };
    // Turn to heading 60 against an animated heading of -20.
    const Step steps[] = {
        {"half way in", true, 75, 75, 20.0f, true},
        {"full once past a quarter second", true, 100, kFullFade, 60.0f, true},
        {"a third of the way out", false, 50, 100, (-20.0f + 2.0f * 60.0f) / 3.0f, true},
        {"run out: the animation, inactive", false, 200, 0, -20.0f, false},
        {"enabled again for 75 ticks: half way", true, 75, 75, 20.0f, false},
    };
    LookAtRig rig;
    rig.Aim(60.0f, 0.0f);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        rig.Controller().Enable(step.enabled);
        const mOCS out = rig.Turn(cTimeValue(step.elapsed), animated);
        EXPECT_EQ(int(rig.Controller().GetFade()), step.fade);
        EXPECT_TRUE(out.basis.ApproxEqual(HeadingPitch(step.heading, 0.0f), 1e-4f));
        EXPECT_EQ(rig.Controller().IsActive(), step.active);
    }
}

// An elapsed time beyond the 16-bit counter's range must still saturate, not wrap.
TEST(eModelLookAtController, LongElapsedTimesSaturateTheFade)
{
    LookAtRig rig;
    rig.Aim(10.0f, 0.0f);
    rig.Turn(cTimeValue(40000));
    EXPECT_EQ(int(rig.Controller().GetFade()), kFullFade);
    rig.Controller().Enable(false);
    rig.Turn(cTimeValue(0x7FFFFFFF));
    EXPECT_EQ(int(rig.Controller().GetFade()), 0);
    EXPECT_FALSE(rig.Controller().IsActive());
}

// A small skeleton posed the way a model poses: root at the origin, a neck 1 up whose node
// controller turns it to heading 90 (its forward axis along -x), and a head 0.5 above the
// neck that looks at a point. The point lies along -y at head height, 90 degrees to the
// neck's left; the head's limits stop the turn at 60, so the head faces heading 150.
TEST(eModelLookAtController, TurnsAHeadUnderAnOverriddenNeck)
{
    eAnimationKey neckKey;
    neckKey.position = mVec3(0.0f, 0.0f, 1.0f);
    eModelNodeController neck;
    mQuat turned;
    turned.SetHP(90.0f, 0.0f);
    neck.SetRotation(turned);
    neck.SetWeight(1.0f);
    neck.ApplyRot(true);
    neck.Apply(&neckKey);

    mOCS neckLocal;
    neckLocal.basis.SetQuat(neckKey.rotation);
    neckLocal.origin = neckKey.position;
    mOCS neckWorld;
    neckWorld.Xform(neckLocal, mOCS::Identity());

    Limits limits = kWide;
    limits.minHeading = -60.0f;
    limits.maxHeading = 60.0f;
    LookAtRig rig(limits);
    rig.Parent() = neckWorld;
    rig.Record().restPos = mVec3(0.0f, 0.0f, 0.5f);
    rig.AimAt(mVec3(0.0f, -5.0f, 1.5f));
    mOCS headWorld;
    headWorld.Xform(rig.Turn(), neckWorld);

    EXPECT_NEAR(rig.Controller().GetCurrentHeading(), 60.0f, 1e-4f);
    EXPECT_TRUE(headWorld.origin.ApproxEqual(mVec3(0.0f, 0.0f, 1.5f), kTolerance));
    EXPECT_TRUE(headWorld.basis.ApproxEqual(HeadingPitch(150.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(headWorld.basis[1].ApproxEqual(mVec3(-0.5f, -std::sqrt(0.75f), 0.0f), 1e-5f));
}

} // namespace
