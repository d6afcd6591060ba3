#include "eRuntime/anim/eAnimation.h"

#include "anim/RotationTestSupport.h"
#include "support/AnimationTestSupport.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A world move d seen from a node turned by degrees about z.
mVec3 InNodeFrame(const mVec3& d, float degrees)
{
    const float c = std::cos(degrees * kDegrees);
    const float s = std::sin(degrees * kDegrees);
    return mVec3(c * d.x - s * d.y, s * d.x + c * d.y, d.z);
}

class eAnimationNodeDeltaTest : public testing::Test {
protected:
    bool Load(eAnimation& animation, const StoredAnimation& stored)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("anim.anm"), [&](cFile& file) { stored.Write(file); },
                                         [&](cFile& file) { return animation.Read(file, nullptr); });
    }

    TemporaryDataFolder m_folder;
};

} // namespace

// The walk's node 0 turns 30 degrees and moves 5 along x per frame of 20 ticks.
TEST_F(eAnimationNodeDeltaTest, MotionBetweenTwoTimes)
{
    StoredAnimation once = MakeWalkAnimation();
    once.looping = false;
    eAnimation looping(nullptr);
    eAnimation held(nullptr);
    ASSERT_TRUE(Load(looping, MakeWalkAnimation()));
    ASSERT_TRUE(Load(held, once));
    struct Case {
        const char* name;
        const eAnimation* animation;
        int t0;
        int t1;
        mVec3 moved; // in the parent frame
        float turned; // degrees about z
        float turnedAtT0; // the node's own turn at t0
    };
    // From 70 (frame 3.5) past the end to 10 (frame 0.5): 2.5 to the last frame, 2.5 from
    // frame 0; the wrap is told by the frames alone, looping or not.
    const Case cases[] = {
        {"frame 0 to 1", &looping, 0, 20, mVec3(5.0f, 0.0f, 0.0f), 30.0f, 0.0f},
        {"inside", &looping, 10, 50, mVec3(10.0f, 0.0f, 0.0f), 60.0f, 15.0f},
        {"no time", &looping, 30, 30, mVec3(0.0f, 0.0f, 0.0f), 0.0f, 45.0f},
        {"wrapped", &looping, 70, 10, mVec3(5.0f, 0.0f, 0.0f), 30.0f, 105.0f},
        {"wrapped, held", &held, 70, 10, mVec3(5.0f, 0.0f, 0.0f), 30.0f, 105.0f},
    };
    for (const Case& c : cases) {
        mVec3 position(9.0f, 9.0f, 9.0f);
        mQuat rotation = RotationZ(77.0f);
        c.animation->CalcNodeDelta(0, c.t0, c.t1, 1.0f, &position, &rotation);
        EXPECT_TRUE(position.ApproxEqual(InNodeFrame(c.moved, c.turnedAtT0), 1e-3f))
            << c.name << ": " << position.x << ", " << position.y << ", " << position.z;
        EXPECT_TRUE(SameRotation(rotation, RotationZ(c.turned))) << c.name;
    }
}

// Two frames a second apart, 3 along x: from 0.75 s past the end to 0.25 s the root moves on
// by 1.5, as a loop of more frames would; it does not jump back.
TEST_F(eAnimationNodeDeltaTest, AWrapBetweenTheSameTwoFramesMovesOn)
{
    eAnimation walk(nullptr);
    ASSERT_TRUE(Load(walk, MakeRootMotionAnimation(mVec3(3.0f, 0.0f, 0.0f), {mVec3(0.0f, 0.0f, 0.0f)}, 2, 600)));
    mVec3 position(9.0f, 9.0f, 9.0f);
    mQuat rotation = RotationZ(77.0f);
    walk.CalcNodeDelta(0, 450, 150, 1.0f, &position, &rotation);
    EXPECT_TRUE(position.ApproxEqual(mVec3(1.5f, 0.0f, 0.0f), 1e-3f))
        << position.x << ", " << position.y << ", " << position.z;
    walk.CalcNodeDelta(0, 150, 450, 1.0f, &position, &rotation);
    EXPECT_TRUE(position.ApproxEqual(mVec3(1.5f, 0.0f, 0.0f), 1e-3f)) << "forward within the frames";
}

TEST_F(eAnimationNodeDeltaTest, WeightsBlendAndOtherNodesReadTheirOwnTracks)
{
    eAnimation walk(nullptr);
    ASSERT_TRUE(Load(walk, MakeWalkAnimation()));

    // Half of 5 along x and of a 30-degree turn, from nothing.
    mVec3 position(0.0f, 0.0f, 0.0f);
    mQuat rotation = mQuat::Identity();
    walk.CalcNodeDelta(0, 0, 20, 0.5f, &position, &rotation);
    EXPECT_TRUE(position.ApproxEqual(mVec3(2.5f, 0.0f, 0.0f), 1e-4f));
    EXPECT_TRUE(SameRotation(rotation, RotationZ(15.0f)));

    // Node 1 stands still, after node 0's tracks in every stream.
    position = mVec3(1.0f, 2.0f, 3.0f);
    rotation = RotationZ(40.0f);
    walk.CalcNodeDelta(1, 10, 70, 1.0f, &position, &rotation);
    EXPECT_TRUE(position.ApproxEqual(mVec3(0.0f, 0.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(SameRotation(rotation, mQuat::Identity()));

    // A node outside the animation leaves both outputs as they are.
    for (const int node : {2, -1}) {
        position = mVec3(1.0f, 2.0f, 3.0f);
        rotation = RotationZ(40.0f);
        walk.CalcNodeDelta(node, 0, 20, 1.0f, &position, &rotation);
        EXPECT_EQ(position, mVec3(1.0f, 2.0f, 3.0f)) << node;
        EXPECT_TRUE(SameRotation(rotation, RotationZ(40.0f))) << node;
    }
}
