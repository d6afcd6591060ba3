/*
 * Exercises a controller that pulls the rotation, position and scale of an animation key towards
 * its own override values. The flags choose the channels and the weight says how far they move.
 * SampledKey gives the starting key and Override the target, with values that differ on every
 * channel, so a channel moved or skipped by mistake shows up after Apply.
 */
#include "eRuntime/anim/eModelNodeController.h"

#include "eRuntime/anim/eAnimationKey.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A sampled key away from the controller's values on every channel.
eAnimationKey SampledKey()
{
    eAnimationKey key;
    key.rotation = mQuat(0.0f, 0.0f, 0.0f, 1.0f);
    key.position = mVec3(2.0f, 4.0f, -6.0f);
    key.scale = mVec3(1.0f, 1.0f, 1.0f);
    return key;
}

// Overrides: a quarter turn about z (SetQuat's convention: w = cos 45°, z = sin 45°), a
// position and a scale, on the channels flagged.
eModelNodeController Override(float weight, bool rot, bool pos, bool scale)
{
    eModelNodeController controller;
    const float half = std::sqrt(0.5f);
    controller.SetRotation(mQuat(0.0f, 0.0f, half, half));
    controller.SetPosition(mVec3(4.0f, 0.0f, 2.0f));
    controller.SetScale(mVec3(3.0f, 2.0f, 0.5f));
    controller.SetWeight(weight);
    controller.ApplyRot(rot);
    controller.ApplyPos(pos);
    controller.ApplyScale(scale);
    return controller;
}

// Components are compared one by one, so a quaternion with all signs flipped fails here although
// it stands for the same rotation.
void ExpectQuat(const mQuat& q, const mQuat& expected)
{
    EXPECT_NEAR(q.x, expected.x, 1e-6f);
    EXPECT_NEAR(q.y, expected.y, 1e-6f);
    EXPECT_NEAR(q.z, expected.z, 1e-6f);
    EXPECT_NEAR(q.w, expected.w, 1e-6f);
}

TEST(eModelNodeController, DefaultsAndFlagBits)
{
    eModelNodeController controller = Override(0.5f, true, true, true);
    // Override has changed every value and flag, so the defaults checked below can only come from
    // Reset.
    controller.Reset();
    EXPECT_FALSE(controller.IsActive());
    EXPECT_EQ(controller.GetWeight(), 0.0f);
    ExpectQuat(controller.GetRotation(), mQuat(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(controller.GetPosition(), mVec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(controller.GetScale(), mVec3(1.0f, 1.0f, 1.0f));

    // The weight is still 0 after Reset, so IsActive depends on the flags and not on the weight.
    controller.ApplyScale(true);
    EXPECT_TRUE(controller.IsActive());
    EXPECT_TRUE(controller.IsApplyScale());
    EXPECT_FALSE(controller.IsApplyRot());
    EXPECT_FALSE(controller.IsApplyPos());
    controller.ApplyRot(true);
    controller.ApplyScale(false);
    EXPECT_TRUE(controller.IsApplyRot());
    EXPECT_FALSE(controller.IsApplyScale());
    controller.ApplyRot(false);
    EXPECT_FALSE(controller.IsActive());
}

TEST(eModelNodeController, ApplyMovesTheFlaggedChannelsByTheWeight)
{
    // Half way from no turn to 90° is 45°, and a quaternion holds the sine and cosine of half its
    // angle, hence 22.5°. The factor turns degrees into radians.
    const float halfTurnZ = std::sin(22.5f * 0.0174532924f); // 45° about z
    const float halfTurnW = std::cos(22.5f * 0.0174532924f);
    struct Case {
        const char* name;
        float weight;
        bool rot, pos, scale;
        mQuat rotation;
        mVec3 position;
        mVec3 scaleOut;
    };
    // At weight 0.5 the position goes from (2, 4, -6) towards (4, 0, 2) and stops at (3, 2, -2). A
    // weight of 1.5 must stop at the override itself; carried on in a straight line it would reach
    // (5, -2, 6).
    const Case cases[] = {
        {"weight 0 leaves every channel", 0.0f, true, true, true, {0, 0, 0, 1}, {2, 4, -6}, {1, 1, 1}},
        {"half way on every channel", 0.5f, true, true, true, {0, 0, halfTurnZ, halfTurnW}, {3, 2, -2}, {2, 1.5f, 0.75f}},
        {"weight 1.5 copies the position only", 1.5f, false, true, false, {0, 0, 0, 1}, {4, 0, 2}, {1, 1, 1}},
        {"weight 1 copies rotation and scale", 1.0f, true, false, true, {0, 0, std::sqrt(0.5f), std::sqrt(0.5f)},
            {2, 4, -6}, {3, 2, 0.5f}},
        {"no flag, full weight, changes nothing", 1.0f, false, false, false, {0, 0, 0, 1}, {2, 4, -6}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eAnimationKey key = SampledKey();
        Override(c.weight, c.rot, c.pos, c.scale).Apply(&key);
        ExpectQuat(key.rotation, c.rotation);
        EXPECT_TRUE(key.position.ApproxEqual(c.position, 1e-6f));
        EXPECT_TRUE(key.scale.ApproxEqual(c.scaleOut, 1e-6f));
    }
}

// A weight of 0 keeps the key bit for bit, whatever the flags.
TEST(eModelNodeController, WeightZeroKeepsTheKeyExactly)
{
    eAnimationKey key;
    key.rotation = mQuat(0.1f, -0.7f, 0.1f, 0.7f);
    key.position = mVec3(0.3f, 1e-7f, -9.1f);
    key.scale = mVec3(1.1f, 0.9f, 2.3f);
    const eAnimationKey before = key;
    Override(0.0f, true, true, true).Apply(&key);
    // Exact comparison is meant: blending or normalising again at weight 0 could change the last
    // bits, which a tolerance would hide.
    EXPECT_EQ(key.rotation.x, before.rotation.x);
    EXPECT_EQ(key.rotation.y, before.rotation.y);
    EXPECT_EQ(key.rotation.z, before.rotation.z);
    EXPECT_EQ(key.rotation.w, before.rotation.w);
    EXPECT_EQ(key.position, before.position);
    EXPECT_EQ(key.scale, before.scale);
}

} // namespace
