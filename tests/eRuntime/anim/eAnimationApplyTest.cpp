#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/anim/eAnimationKey.h"
#include "eRuntime/anim/eModelMorphState.h"

#include "anim/RotationTestSupport.h"
#include "support/AnimationTestSupport.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using A = eAnimation;

// A pose that no animation here produces, to see what a layer leaves alone.
std::vector<eAnimationKey> MarkedPose(int nodes)
{
    std::vector<eAnimationKey> pose(nodes);
    for (int n = 0; n < nodes; ++n) {
        pose[n].rotation = RotationZ(-45.0f);
        pose[n].position = mVec3(100.0f + float(n), 4.0f, -2.0f);
        pose[n].scale = mVec3(3.0f, 3.0f, 3.0f);
    }
    return pose;
}

void ExpectSameKey(const eAnimationKey& key, const eAnimationKey& expected, const char* what)
{
    EXPECT_TRUE(SameRotation(key.rotation, expected.rotation)) << what;
    EXPECT_EQ(key.position, expected.position) << what;
    EXPECT_EQ(key.scale, expected.scale) << what;
}

class eAnimationApplyTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Load(m_walk, MakeWalkAnimation())); }

    bool Load(eAnimation& animation, const StoredAnimation& stored)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("anim.anm"), [&](cFile& file) { stored.Write(file); },
                                         [&](cFile& file) { return animation.Read(file, nullptr); });
    }

    TemporaryDataFolder m_folder;
    eAnimation m_walk {nullptr};
};

} // namespace

TEST_F(eAnimationApplyTest, TimesFoldIntoTheAnimation)
{
    StoredAnimation hundred; // 100 ticks: six frames of 20
    hundred.frameLength = 20;
    hundred.frames = 6;
    StoredAnimation once = hundred;
    once.looping = false;
    eAnimation looping(nullptr);
    eAnimation nonLooping(nullptr);
    ASSERT_TRUE(Load(looping, hundred));
    ASSERT_TRUE(Load(nonLooping, once));
    const eAnimation still(nullptr);
    struct Case {
        int t;
        int looped;
        int held;
    };
    for (const Case& c : {Case {250, 50, 100}, Case {30, 30, 30}, Case {100, 0, 100}, Case {99, 99, 99},
                          Case {0, 0, 0}}) {
        EXPECT_EQ(looping.AdjustTime(c.t), c.looped) << c.t;
        EXPECT_EQ(nonLooping.AdjustTime(c.t), c.held) << c.t;
        EXPECT_EQ(still.AdjustTime(c.t), 0) << c.t;
    }
}

TEST_F(eAnimationApplyTest, SamplesBetweenFramesAndHoldsTheEnd)
{
    StoredAnimation once = MakeWalkAnimation();
    once.looping = false;
    eAnimation held(nullptr);
    ASSERT_TRUE(Load(held, once));
    struct Case {
        const eAnimation* animation;
        int t;
        float frame; // of node 0's tracks: frame k is 30k degrees, x = 5k, scale 1 + k
    };
    // 30 ticks: frames 1 and 2, half way. 80 ticks and more: the loop starts again, or the
    // held animation shows its last frame alone.
    for (const Case& c : {Case {&m_walk, 0, 0.0f}, Case {&m_walk, 30, 1.5f}, Case {&m_walk, 110, 1.5f},
                          Case {&m_walk, 79, 3.95f}, Case {&m_walk, 80, 0.0f}, Case {&held, 30, 1.5f},
                          Case {&held, 80, 4.0f}, Case {&held, 250, 4.0f}}) {
        std::vector<eAnimationKey> pose = MarkedPose(2);
        c.animation->Apply(c.t, 1.0f, pose.data(), nullptr, false);
        EXPECT_TRUE(SameRotation(pose[0].rotation, RotationZ(30.0f * c.frame))) << c.t;
        EXPECT_NEAR(pose[0].position.x, 5.0f * c.frame, 1e-5f) << c.t;
        EXPECT_EQ(pose[0].position.y, 0.0f) << c.t;
        EXPECT_NEAR(pose[0].scale.y, 1.0f + c.frame, 1e-5f) << c.t;
        // Node 1's one-key tracks, and no scale track at all.
        EXPECT_TRUE(SameRotation(pose[1].rotation, RotationZ(90.0f))) << c.t;
        EXPECT_EQ(pose[1].position, mVec3(0.0f, 2.0f, 0.0f)) << c.t;
        EXPECT_EQ(pose[1].scale, mVec3(1.0f, 1.0f, 1.0f)) << c.t;
    }
}

TEST_F(eAnimationApplyTest, WeightsBlendOverThePose)
{
    // At time 0 node 0 samples no turn, (0, 0, 0) and scale 1.
    struct Case {
        float weight;
        float degrees; // of the blended rotation from -45
        mVec3 position;
        float scale;
    };
    for (const Case& c : {Case {1.0f, 0.0f, mVec3(0.0f, 0.0f, 0.0f), 1.0f},
                          Case {0.5f, -22.5f, mVec3(50.0f, 2.0f, -1.0f), 2.0f},
                          Case {0.0f, -45.0f, mVec3(100.0f, 4.0f, -2.0f), 3.0f}}) {
        std::vector<eAnimationKey> pose = MarkedPose(2);
        m_walk.Apply(0, c.weight, pose.data(), nullptr, false);
        EXPECT_TRUE(SameRotation(pose[0].rotation, RotationZ(c.degrees))) << c.weight;
        EXPECT_TRUE(pose[0].position.ApproxEqual(c.position, 1e-5f)) << c.weight;
        EXPECT_NEAR(pose[0].scale.z, c.scale, 1e-5f) << c.weight;
    }

    // Rotations blend along the shorter arc: from 300 degrees (-60) half way to 0 is -30.
    std::vector<eAnimationKey> pose = MarkedPose(2);
    pose[0].rotation = RotationZ(300.0f);
    m_walk.Apply(0, 0.5f, pose.data(), nullptr, false);
    EXPECT_TRUE(SameRotation(pose[0].rotation, RotationZ(-30.0f)));
}

TEST_F(eAnimationApplyTest, IndexTablesNameSharedKeys)
{
    StoredAnimation shared;
    shared.frameLength = 20;
    shared.frames = 5;
    shared.nodeFlags = {eAnimation::kNode_NoScale};
    shared.rotationKeys = {StoredAnimation::RotationZ(0.0f), StoredAnimation::RotationZ(60.0f),
                           StoredAnimation::RotationZ(120.0f)};
    shared.rotationIndices = {0, 0, 1, 2, 2};
    shared.positionKeys = {{0, 0, 0}, {10, 20, 30}};
    shared.positionIndices = {1, 1, 0, 0, 1};
    eAnimation animation(nullptr);
    ASSERT_TRUE(Load(animation, shared));
    struct Case {
        int t;
        float degrees;
        mVec3 position;
    };
    for (const Case& c : {Case {10, 0.0f, mVec3(10.0f, 20.0f, 30.0f)}, Case {30, 30.0f, mVec3(5.0f, 10.0f, 15.0f)},
                          Case {50, 90.0f, mVec3(0.0f, 0.0f, 0.0f)}, Case {75, 120.0f, mVec3(7.5f, 15.0f, 22.5f)}}) {
        std::vector<eAnimationKey> pose = MarkedPose(1);
        animation.Apply(c.t, 1.0f, pose.data(), nullptr, false);
        EXPECT_TRUE(SameRotation(pose[0].rotation, RotationZ(c.degrees))) << c.t;
        EXPECT_TRUE(pose[0].position.ApproxEqual(c.position, 1e-5f)) << c.t;
    }
}

// Three nodes: node 0 stays out of partial layers (and carries nothing), node 1 drives only
// its rotation, node 2 all three channels from keys of its own.
TEST_F(eAnimationApplyTest, PartialBodyAnimationsDriveOnlyWhatTheyName)
{
    StoredAnimation arm;
    arm.frameLength = 20;
    arm.frames = 2;
    arm.partialBody = true;
    arm.nodeFlags = {A::kNode_NotPartial,
                     A::kNode_OneRotationKey | A::kNode_OnePositionKey | A::kNode_OneScaleKey |
                         A::kNode_PositionNotDriven | A::kNode_ScaleNotDriven,
                     A::kNode_OneRotationKey | A::kNode_OnePositionKey | A::kNode_OneScaleKey};
    arm.rotationKeys = {StoredAnimation::RotationZ(10.0f), StoredAnimation::RotationZ(20.0f)};
    arm.positionKeys = {{1, 1, 1}, {2, 2, 2}};
    arm.scaleKeys = {{5, 5, 5}, {6, 6, 6}};
    eAnimation animation(nullptr);
    ASSERT_TRUE(Load(animation, arm));
    const std::vector<eAnimationKey> marked = MarkedPose(3);

    std::vector<eAnimationKey> pose = marked;
    animation.Apply(10, 1.0f, pose.data(), nullptr, false);
    for (int n = 0; n < 3; ++n) {
        ExpectSameKey(pose[n], marked[n], "main layers apply no partial-body animation");
    }

    animation.Apply(10, 1.0f, pose.data(), nullptr, true);
    ExpectSameKey(pose[0], marked[0], "node left out of partial layers");
    EXPECT_TRUE(SameRotation(pose[1].rotation, RotationZ(10.0f)));
    EXPECT_EQ(pose[1].position, marked[1].position);
    EXPECT_EQ(pose[1].scale, marked[1].scale);
    EXPECT_TRUE(SameRotation(pose[2].rotation, RotationZ(20.0f)));
    EXPECT_EQ(pose[2].position, mVec3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(pose[2].scale, mVec3(6.0f, 6.0f, 6.0f));

}

// More nodes than one run of rotations holds, and not a whole number of four-lane groups:
// node n turns by n + 10k degrees at frame k, every fifth by n degrees alone; in the
// partial-body copy every seventh from the fourth on stays out of partial layers and
// every seventh from the sixth on leaves its rotation to the pose.
TEST_F(eAnimationApplyTest, EachOfManyNodesTakesItsOwnRotation)
{
    constexpr int kNodes = 75;
    const auto oneKey = [](int n) { return n % 5 == 0; };
    const auto leftOut = [](int n) { return n % 7 == 3; };
    const auto notDriven = [](int n) { return n % 7 == 5; };
    const auto make = [&](bool partialBody) {
        StoredAnimation many;
        many.frameLength = 20;
        many.frames = 3;
        many.partialBody = partialBody;
        for (int n = 0; n < kNodes; ++n) {
            uint8_t flags = A::kNode_OnePositionKey | A::kNode_NoScale | (oneKey(n) ? A::kNode_OneRotationKey : 0);
            if (partialBody && leftOut(n)) {
                many.nodeFlags.push_back(flags | A::kNode_NotPartial);
                continue;
            }
            many.nodeFlags.push_back(flags | (partialBody && notDriven(n) ? A::kNode_RotationNotDriven : 0));
            for (int k = 0; k < (oneKey(n) ? 1 : many.frames); ++k) {
                many.rotationKeys.push_back(StoredAnimation::RotationZ(float(n + 10 * k)));
            }
            many.positionKeys.push_back({int16_t(n), 0, 0});
        }
        return many;
    };
    eAnimation full(nullptr);
    eAnimation partial(nullptr);
    ASSERT_TRUE(Load(full, make(false)));
    ASSERT_TRUE(Load(partial, make(true)));
    // At 10 ticks, half way from frame 0 to frame 1.
    const auto sampled = [&](int n) { return float(n) + (oneKey(n) ? 0.0f : 5.0f); };
    struct Case {
        const eAnimation* animation;
        float weight;
        bool partialLayer;
    };
    for (const Case& c : {Case {&full, 1.0f, false}, Case {&full, 0.5f, false}, Case {&partial, 0.25f, true}}) {
        std::vector<eAnimationKey> pose = MarkedPose(kNodes);
        c.animation->Apply(10, c.weight, pose.data(), nullptr, c.partialLayer);
        for (int n = 0; n < kNodes; ++n) {
            const bool kept = c.partialLayer && (leftOut(n) || notDriven(n));
            const float degrees = kept ? -45.0f : -45.0f + (sampled(n) + 45.0f) * c.weight;
            EXPECT_TRUE(SameRotation(pose[n].rotation, RotationZ(degrees))) << "node " << n << ", weight " << c.weight;
            if (!(c.partialLayer && leftOut(n))) {
                EXPECT_NEAR(pose[n].position.x, 100.0f + float(n) - 100.0f * c.weight, 1e-4f)
                    << "node " << n;
            }
        }
    }
}

TEST_F(eAnimationApplyTest, MorphWeightsOfTheTwoFramesMerge)
{
    // Target 2 is in frames 0 (0.5) and 1 (1.0); target 7 only in frame 1 (0.25); target 9
    // only in frame 4.
    StoredAnimation face = MakeWalkAnimation();
    face.hasMorphTargets = true;
    face.morphFrames = {{0, 1}, {1, 2}, {3, 0}, {3, 0}, {3, 1}};
    face.morphTargets = {2, 2, 7, 9};
    face.morphValues = {StoredAnimation::MorphValue(0.5f), StoredAnimation::MorphValue(1.0f),
                        StoredAnimation::MorphValue(0.25f), StoredAnimation::MorphValue(-1.0f)};
    eAnimation animation(nullptr);
    ASSERT_TRUE(Load(animation, face));
    std::vector<eAnimationKey> pose = MarkedPose(2);

    eModelMorphState morph;
    morph.weights.SetSize(10, 0.0f);
    // Time 2 lies a tenth of the way to frame 1: target 2 moves by the fraction, target 7
    // takes frame 1's value whole; the first layer that names a target sets it whatever
    // its weight.
    animation.Apply(2, 0.3f, pose.data(), &morph, false);
    EXPECT_EQ(morph.setMask, (1u << 2) | (1u << 7));
    EXPECT_NEAR(morph.weights[2], 0.55f, 1e-6f);
    EXPECT_EQ(morph.weights[7], 0.25f);
    // A later layer blends over them by its weight.
    animation.Apply(0, 0.5f, pose.data(), &morph, false);
    EXPECT_NEAR(morph.weights[2], 0.525f, 1e-6f);
    EXPECT_EQ(morph.weights[7], 0.25f);
    animation.Apply(70, 1.0f, pose.data(), &morph, false); // frames 3 and 4
    EXPECT_EQ(morph.weights[9], -1.0f);
    EXPECT_EQ(morph.weights[2], 0.525f);

    // Targets beyond the model's weights are left out; an animation without morph targets
    // leaves the state alone.
    eModelMorphState few;
    few.weights.SetSize(4, 0.0f);
    animation.Apply(2, 1.0f, pose.data(), &few, false);
    EXPECT_EQ(few.setMask, 1u << 2);
    eModelMorphState untouched;
    untouched.weights.SetSize(10, 0.0f);
    m_walk.Apply(2, 1.0f, pose.data(), &untouched, false);
    EXPECT_EQ(untouched.setMask, 0u);
}

// Where the division of the time by the frame length rounds up at the very end of a long
// animation, the next key would be the one past the last frame.
TEST_F(eAnimationApplyTest, KeysStayInsideTheFramesAtTheEndOfLongAnimations)
{
    StoredAnimation hours;
    hours.frameLength = 1000;
    hours.frames = 20000;
    hours.hasMorphTargets = true;
    hours.morphTargets = {1};
    hours.morphValues = {StoredAnimation::MorphValue(0.5f)};
    hours.nodeFlags = {A::kNode_OneRotationKey | A::kNode_NoScale};
    hours.rotationKeys = {StoredAnimation::RotationZ(0.0f)};
    for (int k = 0; k < hours.frames; ++k) {
        hours.positionKeys.push_back({int16_t(k % 1000), 0, 0});
        hours.morphFrames.push_back({0, uint16_t(k + 1 == hours.frames ? 1 : 0)});
    }
    eAnimation animation(nullptr);
    ASSERT_TRUE(Load(animation, hours));
    ASSERT_EQ(animation.GetLength(), 1000 * 19999);
    std::vector<eAnimationKey> pose = MarkedPose(1);
    eModelMorphState morph;
    morph.weights.SetSize(2, 0.0f);
    for (const int t : {1000 * 19999 - 1, 1000 * 19999 - 64}) {
        animation.Apply(t, 1.0f, pose.data(), &morph, false);
        EXPECT_NEAR(pose[0].position.x, 999.0f, 1.0f) << t;
    }
    EXPECT_EQ(morph.weights[1], 0.5f);
}
