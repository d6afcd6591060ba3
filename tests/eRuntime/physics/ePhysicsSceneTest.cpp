#include "support/PhysicsScene.h"
#include "support/PoseTestSupport.h"

#include "eRuntime/physics/controller/eSimulatedControllerConfig.h"
#include "eRuntime/physics/eSimulatedState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// Whole scenes of boxes on a keyframed ground, stepped by the physics world at two
// sub-steps of 1/60 s a frame.

namespace {

constexpr float kG = 9.8f;
const mVec3 kUnit(0.5f); // half extents of a unit cube

bool AllAsleep(PhysicsScene& scene, const std::vector<int>& boxes)
{
    return std::all_of(boxes.begin(), boxes.end(), [&](int box) { return scene.IsAsleep(box); });
}

bool NoneAsleep(PhysicsScene& scene, const std::vector<int>& boxes)
{
    return std::none_of(boxes.begin(), boxes.end(), [&](int box) { return scene.IsAsleep(box); });
}

// Frames until every box sleeps, at most limit; the frames taken, or limit + 1.
int FramesUntilAsleep(PhysicsScene& scene, const std::vector<int>& boxes, int limit)
{
    for (int frame = 0; frame <= limit; ++frame) {
        if (AllAsleep(scene, boxes)) {
            return frame;
        }
        scene.Frames(1);
    }
    return limit + 1;
}

// Kinetic and potential energy of the boxes (gravity along -z).
double Energy(PhysicsScene& scene, const std::vector<int>& boxes)
{
    double total = 0.0;
    for (const int box : boxes) {
        const eRigidBodyState& body = scene.Body(box);
        const eSimulatedControllerConfig& config = *scene.Config(box);
        const double mass = 1.0 / config.GetInvMass();
        const mVec3& v = body.GetLinearVelocity();
        const mVec3& w = body.GetAngularVelocity(); // body axes, as the inertia
        const mVec3& invInertia = config.GetInvInertia();
        total += 0.5 * mass * v.Dot(v) + mass * kG * body.GetLocalToWorld().origin.z;
        total += 0.5 * (w.x * w.x / invInertia.x + w.y * w.y / invInertia.y + w.z * w.z / invInertia.z);
    }
    return total;
}

// Seeded draws in [0, 1), the same on every run.
class tDraws {
public:
    explicit tDraws(uint32_t seed) : m_state(seed) {}
    float Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return float(m_state >> 8) / float(1u << 24);
    }

private:
    uint32_t m_state;
};

// A pile of unit cubes dropped from seeded random places above a 4 m square.
std::vector<int> DropPile(PhysicsScene& scene, uint32_t seed, int count)
{
    tDraws draws(seed);
    std::vector<int> boxes;
    for (int i = 0; i < count; ++i) {
        mVec3 axis(draws.Next(), draws.Next(), 1.0f);
        axis.Normalize();
        mBasis basis;
        basis.SetAxisAngle(axis, draws.Next() * 90.0f);
        const mVec3 position(draws.Next() * 4.0f - 2.0f, draws.Next() * 4.0f - 2.0f, 1.0f + 1.2f * float(i));
        boxes.push_back(scene.AddBox(kUnit, mOCS(position, basis)));
    }
    return boxes;
}

uint64_t HashOfBodies(PhysicsScene& scene, const std::vector<int>& boxes)
{
    uint64_t hash = 1469598103934665603ull;
    for (const int box : boxes) {
        const mOCS& frame = scene.Body(box).GetLocalToWorld();
        unsigned char bytes[sizeof(mOCS)];
        std::memcpy(bytes, &frame, sizeof(mOCS));
        for (const unsigned char byte : bytes) {
            hash = (hash ^ byte) * 1099511628211ull;
        }
    }
    return hash;
}

} // namespace

TEST(ePhysicsSceneTest, ARestingBoxSinksUnderAMillimetreAndSleepsOnItsFourthStillSubStep)
{
    PhysicsScene scene;
    scene.Physics().SetTicksPerFrame(1);
    scene.AddGround();
    const int box = scene.AddBox(kUnit, AtPoint(0.0f, 0.0f, 0.5f));
    const eSimulatedState& state = *scene.Controller(box)->GetState(0);
    int previousCount = 0;
    for (int step = 0; step < 300 && !scene.IsAsleep(box); ++step) {
        previousCount = state.GetStillCount();
        scene.Frames(1, cTimeValue(10));
        EXPECT_LE(0.5f - scene.Position(box).z, 1e-3f) << step;
    }
    ASSERT_TRUE(scene.IsAsleep(box));
    EXPECT_EQ(previousCount, eSimulatedState::kStillStepsForSleep - 1) << "asleep as soon as it was still four sub-steps";
    EXPECT_EQ(scene.Body(box).GetLinearVelocity(), mVec3(0.0f));
    EXPECT_EQ(scene.Controller(box)->GetNumContacts(), 0);
    EXPECT_EQ(scene.Physics().GetFirstSleeping(), scene.Controller(box));
}

TEST(ePhysicsSceneTest, EveryContactTheConfigurationAllowsGetsItsRecords)
{
    // 400 boxes landing at once need about 3,600 records a sub-step, more than a solver of
    // the least size holds: the ones beyond it must not fall through the ground.
    PhysicsScene scene({.pairs = 1000, .treeNodes = 500, .contacts = 2000});
    scene.AddGround();
    std::vector<int> boxes;
    for (int i = 0; i < 400; ++i) {
        boxes.push_back(
            scene.AddBox(kUnit, AtPoint(2.0f * float(i % 20) - 19.0f, 2.0f * float(i / 20) - 19.0f, 0.55f)));
    }
    scene.Frames(60);
    for (const int box : boxes) {
        EXPECT_NEAR(scene.Position(box).z, 0.5f, 2e-3f) << box;
    }
}

TEST(ePhysicsSceneTest, AColumnOfTenStandsAMinuteAndSleepsWithinThreeSeconds)
{
    PhysicsScene scene;
    scene.AddGround();
    const std::vector<int> column = scene.AddColumn(10);
    EXPECT_LE(FramesUntilAsleep(scene, column, 90), 90);
    const mVec3 top = scene.Position(column.back()); // settled
    for (int second = 0; second < 60; ++second) {
        scene.Frames(30);
        mVec3 drift;
        drift.Sub(scene.Position(column.back()), top);
        ASSERT_LT(drift.Length(), 0.01f) << second;
    }
    EXPECT_TRUE(AllAsleep(scene, column));
}

namespace {

// A wall pyramid of rows × (rows + 1) / 2 cubes stands within 5 cm of where it was built
// and falls asleep within 10 s, the world solving with its default passes unless told.
void ExpectPyramidStandsAndSleeps(int rows, int solvePasses = 10)
{
    PhysicsScene scene({.pairs = 4000, .treeNodes = 500, .contacts = 4000});
    scene.Physics().SetSolveIterations(solvePasses);
    scene.AddGround();
    const std::vector<int> pyramid = scene.AddPyramid(rows);
    std::vector<mVec3> start;
    for (const int box : pyramid) {
        start.push_back(scene.Position(box));
    }
    EXPECT_LE(FramesUntilAsleep(scene, pyramid, 300), 300);
    for (size_t i = 0; i < pyramid.size(); ++i) {
        mVec3 drift;
        drift.Sub(scene.Position(pyramid[i]), start[i]);
        EXPECT_LT(drift.Length(), 0.05f) << i;
    }
}

} // namespace

TEST(ePhysicsSceneTest, APyramidOf55BoxesStandsAndSleeps)
{
    ExpectPyramidStandsAndSleeps(10);
}

// Twenty rows need more than the default ten passes: with ten the relaxation leaves the
// lower rows a little unbalanced every sub-step, nothing levels a box that has tipped, and
// the wall creeps apart by up to half a metre before it can sleep. Levels that build such
// walls raise the world's passes.
TEST(ePhysicsSceneTest, APyramidOf210BoxesStandsAndSleepsWithThirtySolverPasses)
{
    ExpectPyramidStandsAndSleeps(20, 30);
}

TEST(ePhysicsSceneTest, PokingASleepingStackWakesItsWholeIslandAndNothingElse)
{
    PhysicsScene scene;
    scene.AddGround();
    const std::vector<int> stack = scene.AddColumn(4);
    const std::vector<int> apart = scene.AddColumn(2, 5.0f);
    std::vector<int> all = stack;
    all.insert(all.end(), apart.begin(), apart.end());
    ASSERT_LE(FramesUntilAsleep(scene, all, 120), 120);

    scene.Controller(stack.back())->ApplyImpulse(0, mVec3(0.5f, 0.0f, 0.0f), mVec3(0.0f));
    EXPECT_TRUE(NoneAsleep(scene, stack)) << "the wake ran down the stack at once";
    EXPECT_TRUE(AllAsleep(scene, apart));
    for (const int box : stack) {
        EXPECT_EQ(scene.Controller(box)->GetState(0)->GetStillCount(), 0) << box;
    }
    EXPECT_LE(FramesUntilAsleep(scene, stack, 300), 300) << "and the stack falls asleep again";
}

TEST(ePhysicsSceneTest, BoxesBounceOnlyAboveTheRestingSpeedAndThenWithTheirRestitution)
{
    // Restitution acts only when the approach is faster than four sub-steps of gravity's
    // speed at 30 Hz (4 g / (30 ticks)); below it a landing box stays down.
    const float threshold = 4.0f * kG / (30.0f * 2.0f);
    struct Case {
        float impact; // m/s
        float restitution;
    };
    for (const Case c : {Case{0.8f * threshold, 0.8f}, Case{4.0f, 0.5f}, Case{6.0f, 0.3f}}) {
        SCOPED_TRACE(c.impact);
        PhysicsScene scene;
        scene.Contact().restitution = c.restitution;
        scene.AddGround();
        const float height = c.impact * c.impact / (2.0f * kG);
        const int box = scene.AddBox(kUnit, AtPoint(0.0f, 0.0f, 0.5f + height));
        float rebound = 0.0f;
        bool landed = false;
        for (int frame = 0; frame < 120; ++frame) {
            scene.Frames(1);
            const float vz = scene.Body(box).GetLinearVelocity().z;
            landed = landed || vz > -0.1f;
            if (landed) {
                rebound = std::max(rebound, vz);
            }
        }
        if (c.impact < threshold) {
            EXPECT_LT(rebound, 0.1f);
        } else {
            EXPECT_NEAR(rebound, c.restitution * c.impact, 0.15f * c.restitution * c.impact);
        }
    }
}

TEST(ePhysicsSceneTest, ABoxOnAnInclineSticksBelowTheFrictionAngleAndSlidesAboveIt)
{
    const float friction = 0.5f;
    for (const float degrees : {20.0f, 35.0f}) {
        SCOPED_TRACE(degrees);
        PhysicsScene scene;
        scene.Contact().friction = friction;
        mBasis tilt;
        tilt.SetAxisAngle(mVec3(0.0f, 1.0f, 0.0f), -degrees); // the slope falls towards +x
        scene.AddKeyframed(mVec3(20.0f, 5.0f, 0.5f), mOCS(mVec3(0.0f, 0.0f, -0.5f), tilt));
        // On the slope: half a box and half the slab above the slab's centre, along its normal.
        const mVec3 normal = tilt[2];
        mVec3 centre(0.0f, 0.0f, -0.5f);
        centre.AddScaled(normal, 1.0f + 0.001f);
        const int box = scene.AddBox(kUnit, mOCS(centre, tilt));
        scene.Frames(15); // settle on the slope
        mVec3 downhill;
        downhill.Negate(tilt[0]); // the slab's x axis points uphill
        const float startAlong = scene.Position(box).Dot(downhill);
        const float startSpeed = scene.Body(box).GetLinearVelocity().Dot(downhill);
        const int frames = 30;
        scene.Frames(frames);
        const float seconds = float(frames) / 30.0f;
        const float radians = degrees * 3.14159265f / 180.0f;
        if (std::tan(radians) < friction) {
            EXPECT_LT(std::fabs(scene.Position(box).Dot(downhill) - startAlong), 0.01f);
        } else {
            const float expected = kG * (std::sin(radians) - friction * std::cos(radians));
            const float measured = (scene.Body(box).GetLinearVelocity().Dot(downhill) - startSpeed) / seconds;
            EXPECT_NEAR(measured, expected, 0.1f * expected) << startSpeed;
        }
    }
}

TEST(ePhysicsSceneTest, TheEnergyOfAClosedPileNeverRises)
{
    PhysicsScene scene;
    scene.Contact().restitution = 0.5f;
    scene.AddGround();
    const std::vector<int> pile = DropPile(scene, 7, 12);
    double previous = Energy(scene, pile);
    for (int frame = 0; frame < 240; ++frame) {
        scene.Frames(1);
        const double energy = Energy(scene, pile);
        ASSERT_LE(energy, previous + 1e-3 * std::fabs(previous) + 1e-3) << frame;
        previous = energy;
    }
}

TEST(ePhysicsSceneTest, AKeyframedPlatformPushesAndCarriesBoxes)
{
    PhysicsScene scene;
    scene.Contact().friction = 0.8f;
    scene.AddGround();
    // A lift: a slab rising 1 m over a second with a box on it.
    const int lift = scene.AddKeyframed(mVec3(1.5f, 1.5f, 0.25f), AtPoint(0.0f, 0.0f, 0.25f));
    const int rider = scene.AddBox(kUnit, AtPoint(0.0f, 0.0f, 1.0f));
    // A pusher: a wall sliding along x into a box resting on the ground.
    const int pusher = scene.AddKeyframed(mVec3(0.25f, 1.0f, 0.5f), AtPoint(4.0f, 0.0f, 0.5f));
    const int pushed = scene.AddBox(kUnit, AtPoint(4.76f, 0.0f, 0.5f)); // against the wall
    scene.Frames(30);
    for (int frame = 1; frame <= 30; ++frame) {
        scene.MoveKeyframed(lift, AtPoint(0.0f, 0.0f, 0.25f + float(frame) / 30.0f));
        scene.MoveKeyframed(pusher, AtPoint(4.0f + float(frame) / 30.0f, 0.0f, 0.5f));
        scene.Frames(1);
    }
    EXPECT_NEAR(scene.Position(rider).z, 1.0f + 1.0f, 0.05f) << "carried up on the lift";
    EXPECT_NEAR(scene.Position(rider).x, 0.0f, 0.05f);
    EXPECT_GT(scene.Position(pushed).x, 4.75f + 0.9f) << "pushed ahead of the wall";
    EXPECT_LT(scene.Position(pushed).x, 4.75f + 1.2f);
}

TEST(ePhysicsSceneTest, TwoRunsOfASeededPileAreBitwiseEqual)
{
    const auto run = []() {
        PhysicsScene scene;
        scene.AddGround();
        const std::vector<int> pile = DropPile(scene, 1234, 10);
        std::vector<uint64_t> hashes;
        for (int frame = 0; frame < 150; ++frame) {
            scene.Frames(1);
            hashes.push_back(HashOfBodies(scene, pile));
        }
        return hashes;
    };
    EXPECT_EQ(run(), run());
}

TEST(ePhysicsSceneTest, ABodyThatNeverSleepsKeepsItsIslandAwake)
{
    PhysicsScene scene;
    scene.AddGround();
    const int bottom = scene.AddBox(kUnit, AtPoint(0.0f, 0.0f, 0.5f));
    const int wakeful = scene.AddBox(kUnit, AtPoint(0.0f, 0.0f, 1.5f), 1.0f, eSimulatedControllerConfig::kNeverSleep);
    const int top = scene.AddBox(kUnit, AtPoint(0.0f, 0.0f, 2.5f));
    const int alone = scene.AddBox(kUnit, AtPoint(5.0f, 0.0f, 0.5f));
    scene.Frames(150);
    EXPECT_TRUE(NoneAsleep(scene, {bottom, wakeful, top}));
    EXPECT_TRUE(scene.IsAsleep(alone));
    EXPECT_EQ(scene.Controller(wakeful)->GetState(0)->GetStillCount(), 0);
}

TEST(ePhysicsSceneTest, ABodyWithoutPairsNeverFallsAsleepOnItsOwn)
{
    PhysicsScene scene;
    const int floating = scene.AddBox(kUnit, AtPoint(0.0f, 0.0f, 10.0f));
    scene.Controller(floating)->DisableGravity(true);
    scene.Frames(30);
    EXPECT_FALSE(scene.IsAsleep(floating));
    EXPECT_GE(scene.Controller(floating)->GetState(0)->GetStillCount(), 60);
    scene.Controller(floating)->ForceSleepState(true); // only the game puts it to sleep
    EXPECT_TRUE(scene.IsAsleep(floating));
    EXPECT_EQ(scene.Physics().GetFirstAwake(), nullptr);
}


TEST(ePhysicsSceneTest, SleepingBoxesAreMadeExactTwoAFrame)
{
    PhysicsScene scene;
    std::vector<int> boxes;
    for (int i = 0; i < 6; ++i) {
        boxes.push_back(scene.AddBox(kUnit, AtPoint(3.0f * float(i), 0.0f, 10.0f)));
        scene.Controller(boxes.back())->DisableGravity(true);
        scene.Body(boxes.back()).SetLinearVelocity(mVec3(0.01f, 0.0f, 0.0f));
    }
    scene.Frames(1); // moved awake: their boxes fattened
    const int awake = boxes.back();
    boxes.pop_back();
    for (const int box : boxes) {
        scene.Controller(box)->ForceSleepState(true);
    }
    const auto exact = [&scene, &boxes]() {
        return std::count_if(boxes.begin(), boxes.end(), [&scene](int box) {
            return (scene.Body(box).GetFlags() & eRigidBodyState::kExactBox) != 0;
        });
    };
    ASSERT_EQ(exact(), 0);
    for (int frame = 1; frame <= 3; ++frame) {
        scene.Frames(1); // the one awake box keeps the world stepping
        EXPECT_EQ(exact(), std::min(ePhysics::kSleepingBoxesPerFrame * frame, 5)) << frame;
    }
    EXPECT_FALSE(scene.IsAsleep(awake));
}
