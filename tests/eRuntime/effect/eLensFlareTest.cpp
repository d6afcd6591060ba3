/*
 * Draws a lens flare through a recording material and a recording ray walk, and checks which
 * sprites come out, where, and with what opacity and roll. The perspective camera relates a light
 * to a screen offset, and the orthographic camera made from it is the one the sprites are drawn
 * for. Most drawing tests go through DrawFor, which takes a light position, derives its direction
 * and calls Draw; a visible light costs one ray and one material record per sprite. The other
 * tests cover the defaults, the fade function and the stored form.
 */
#include "eRuntime/effect/eLensFlare.h"

#include "effect/EffectTestSupport.h"
#include "render/device/VertexStreamTestSupport.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "eRuntime/collision/query/eRayCast.h"
#include "eRuntime/effect/eLensFlareGroup.h"
#include "eRuntime/render/eSprite.h"
#include "eRuntime/render/eSpriteMtl.h"
#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eRect.h"
#include "eRuntime/view/eViewport.h"
#include "mAlgebra/mAngle.h"
#include "mAlgebra/mVec2.h"
#include "support/DataFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every ray meets a wall of surface bits wallMask; a cast whose mask shares none passes.
class FlareWallWalk : public eRayCastWalk {
public:
    // Install hands back the walk it replaces. The destructor installs that one again, so no later
    // cast can reach this object once it is gone.
    FlareWallWalk() : m_previous(Install(this)) {}
    ~FlareWallWalk() { Install(m_previous); }

    bool Walk(eRayCast& cast, const eWorld* /*world*/, const eRoom* /*hintRoom*/) override
    {
        // The cast is recorded before the mask is tested, so rays that pass are counted as well as
        // rays that hit.
        casts.push_back({cast.ray.origin, cast.ray.direction, cast.ray.length});
        // With wallMask 0x4, a cast of mask 0xFFFFFFFF gives 0x4 and hits, while a cast of mask
        // 0x3 gives 0 and passes. The default wallMask of 0 blocks nothing.
        return (cast.GetCollisionMask() & wallMask) != 0;
    }

    struct Cast {
        mVec3 origin, direction;
        float length;
    };
    unsigned int wallMask = 0;
    std::vector<Cast> casts;

private:
    eRayCastWalk* m_previous;
};

// The roll of a sprite frame in the sprite plane (x, 0, y), in degrees.
float Roll(const mOCS& frame) { return mAngle::ToDegrees(std::atan2(frame.basis[0].z, frame.basis[0].x)); }

// A flare of three sprites seen by a 640 x 480 camera at the origin looking along +y, with
// the orthographic screen camera made from it.
class eLensFlareTest : public eVertexBufferRecordingTest {
protected:
    void SetUp() override
    {
        eVertexBufferRecordingTest::SetUp();
        ASSERT_TRUE(cManager::Add(&material));
        sprite->SetMaterial(cHandleT<eSpriteMtl>(&material));
        sprite->SetSize(mVec2(32.0f, 32.0f));
        ASSERT_TRUE(cManager::Add(sprite.get()));
        // The order matters: tests index the material records and the sprite list by it, with
        // offset 1 first and -1 last.
        for (const float offset : {1.0f, 0.0f, -1.0f}) {
            eLensFlareSprite* const entry = eLensFlareSprite::New(&pool, nullptr);
            entry->SetSprite(cHandleT<eSprite>(sprite.get()));
            // The arguments are offset, scale, opacity and degrees.
            entry->SetPlacement(offset, 1.0f, 1.0f, 180.0f);
            flare.GetSprites().Add(entry);
        }
        const eViewport viewport(0, 0, 640, 480);
        camera.SetViewport(&viewport, false);
        camera.SetCameraToWorld(mOCS::Identity(), true);
        // The screen camera is derived from the other one, so the viewport and the transform have
        // to be set first.
        screen.MakeOrtho(&camera);
        // The render flags are shared by all cameras, so they are saved here before sprite drawing
        // is turned on, and put back in TearDown.
        previousFlags = eCamera::GetRenderFlags();
        eCamera::SetRenderFlagsOnOff(eCamera::kRender_SpritesFont, 0);
    }
    void TearDown() override
    {
        eMaterial::ClearLastMaterial(); // the material goes with the test
        // Turning on the saved bits and turning off their complement restores every flag, whatever
        // a test has changed.
        eCamera::SetRenderFlagsOnOff(previousFlags, ~previousFlags);
        // The sprite leaves the manager before it is deleted, and it goes before the material it
        // uses.
        cManager::Remove(sprite.get());
        sprite.reset();
        cManager::Remove(&material);
        eVertexBufferRecordingTest::TearDown();
    }

    // A light 1024 m away whose projection lies at screen (x, y), and the offset the camera
    // projects it to.
    mVec3 LightAt(float x, float y, mVec2* outOffset) const
    {
        mVec3 near;
        camera.XformScreenToWorld(mVec2(x, y), &near);
        // The camera stands at the origin, so the normalised point is also the direction from the
        // camera through that screen position.
        near.Normalize();
        mVec3 light;
        light.Scale(near, 1024.0f);
        mVec3 projected;
        // The light is projected back rather than returning (x, y), so the tests compare against
        // the offset the camera itself computes, rounding included.
        camera.XformWorldToScreen(light, &projected, -1, -1);
        *outOffset = mVec2(projected.x, projected.y);
        return light;
    }

    // Draws for the light at point, shining away from it past the camera.
    void DrawFor(const mVec3& point)
    {
        mVec3 direction;
        direction.Scale(point, -1.0f);
        direction.Normalize();
        flare.Draw(nullptr, camera, screen, point, direction);
    }

    cDynamicMemPool pool {"eLensFlareTest", 256 * 1024, 0};
    RecordingSpriteMtl material;
    std::unique_ptr<eSprite> sprite {eSprite::New(&pool, nullptr)};
    eLensFlare flare {nullptr};
    eCamera camera;
    eCamera screen;
    FlareWallWalk walls;
    uint32_t previousFlags = 0;
};

} // namespace

TEST_F(eLensFlareTest, TypesAndDefaults)
{
    EXPECT_EQ(eLensFlare::Type()->GetTypeId(), 411u);
    EXPECT_STREQ(eLensFlare::Type()->GetFileExtension(), "lfl");
    EXPECT_EQ(eLensFlareSprite::Type()->GetTypeId(), 410u);
    eLensFlareGroup group(nullptr);
    EXPECT_EQ(group.GetManagedType(), eLensFlare::Type());
    EXPECT_STREQ(group.GetDataDirectory(), "LensFlares");
    EXPECT_EQ(eLensFlare(nullptr).GetSurfaceMaskToHit().GetMask(), 0xFFFFFFFFu);
    const eLensFlareSprite entry;
    EXPECT_EQ(entry.GetScale(), 1.0f);
    EXPECT_EQ(entry.GetDegrees(), 180.0f);
    EXPECT_FALSE(entry.GetFlag(eLensFlareSprite::kRotateX));
}

TEST_F(eLensFlareTest, TheFadeFallsToZeroAtTheShorterHalfOfTheScreen)
{
    struct Case {
        float x, y, fade;
    };
    // The expected fade is 1 - distance / 240, where 240 is the smaller half extent. At (120, 0)
    // that is 1 - 0.5 = 0.5, and at (300, 0) the negative result is held at 0. The point (144,
    // 192) is 240 from the centre, since 144² + 192² = 240², so it shows that the distance is
    // radial and not taken per axis.
    const Case cases[] = {{0, 0, 1.0f}, {120, 0, 0.5f}, {0, -120, 0.5f}, {-60, 0, 0.75f}, {240, 0, 0.0f},
        {300, 0, 0.0f}, {144, 192, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(eLensFlare::GetFade(mVec2(c.x, c.y), 320.0f, 240.0f), c.fade) << c.x << ", " << c.y;
    }
}

TEST_F(eLensFlareTest, ALightAtTheCentreDrawsEverySpriteThereAtFullFade)
{
    DrawFor(mVec3(0.0f, 1024.0f, 0.0f));
    ASSERT_EQ(material.applied.size(), 3u);
    for (const RecordingSpriteMtl::Applied& drawn : material.applied) {
        EXPECT_NEAR(drawn.frame.origin.x, 0.0f, 1e-3f);
        EXPECT_NEAR(drawn.frame.origin.z, 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(drawn.opacity, 1.0f);
        EXPECT_NEAR(Roll(drawn.frame), 0.0f, 1e-4f);
    }
    ASSERT_EQ(walls.casts.size(), 1u);
    const FlareWallWalk::Cast& cast = walls.casts[0];
    EXPECT_NEAR(cast.origin.y, 0.1f, 1e-5f) << "a tenth of a metre toward the light";
    EXPECT_NEAR(cast.direction.y, 1.0f, 1e-5f);
    // The length is the full distance to the light, although the ray starts 0.1 along the way:
    // 1023.9 would miss the tolerance of 0.01.
    EXPECT_NEAR(cast.length, 1024.0f, 1e-2f);
}

// Sprites sit along the line through the light at their offsets, Offset -1 mirrored.
TEST_F(eLensFlareTest, SpritesLieOnTheLineThroughTheLight)
{
    mVec2 offset;
    const mVec3 light = LightAt(96.0f, 48.0f, &offset);
    DrawFor(light);
    ASSERT_EQ(material.applied.size(), 3u);
    const float factors[3] = {1.0f, 0.0f, -1.0f};
    const float fade = eLensFlare::GetFade(offset, 320.0f, 240.0f);
    // The offset is about 107 from the centre, which gives a fade near 0.55. A light faded to 0
    // would draw nothing and leave no positions to compare.
    ASSERT_GT(fade, 0.0f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(material.applied[size_t(i)].frame.origin.x, offset.x * factors[i], 1e-2f);
        // Sprites lie in the x-z plane, so the screen's y is found in the z of the frame.
        EXPECT_NEAR(material.applied[size_t(i)].frame.origin.z, offset.y * factors[i], 1e-2f);
        EXPECT_FLOAT_EQ(material.applied[size_t(i)].opacity, fade) << "every sprite at the flare's fade";
    }
}

// With Rotate X a sprite turns by Degrees times its screen x over the half width.
TEST_F(eLensFlareTest, RotateXTurnsWithTheScreenPosition)
{
    // The three sprites from SetUp do not rotate; removing them makes the first material record
    // the one of the rotating sprite.
    flare.GetSprites().RemoveAll();
    eLensFlareSprite* const entry = eLensFlareSprite::New(&pool, nullptr);
    entry->SetSprite(cHandleT<eSprite>(sprite.get()));
    entry->SetPlacement(1.0f, 1.0f, 1.0f, 90.0f);
    entry->SetFlag(eLensFlareSprite::kRotateX, true);
    flare.GetSprites().Add(entry);
    eRect view;
    screen.GetOrthoRect(&view);
    mVec2 offset;
    // A quarter of the width is half of the half width, so 90 degrees becomes 0.5 x 90 = 45.
    const mVec3 light = LightAt(view.width * 0.25f, 0.0f, &offset);
    DrawFor(light);
    ASSERT_EQ(material.applied.size(), 1u);
    // The absolute value leaves the sense of the turn open; only its size is checked here.
    EXPECT_NEAR(std::fabs(Roll(material.applied[0].frame)), offset.x / (view.width * 0.5f) * 90.0f, 1e-2f);
    EXPECT_NEAR(std::fabs(Roll(material.applied[0].frame)), 45.0f, 0.5f);
}

TEST_F(eLensFlareTest, NothingIsDrawnForAHiddenOrFarLight)
{
    struct Case {
        const char* name;
        mVec3 light;
        unsigned int wallMask;
    };
    const Case cases[] = {
        {"behind the camera", mVec3(0.0f, -1024.0f, 0.0f), 0},
        {"a surface of the mask between", mVec3(0.0f, 1024.0f, 0.0f), 0x4},
        {"as far from the centre as the screen's shorter half", mVec3(1024.0f, 1024.0f, 0.0f), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        walls.wallMask = c.wallMask;
        // Records of an earlier case would otherwise be taken for drawing in this one.
        material.applied.clear();
        DrawFor(c.light);
        EXPECT_TRUE(material.applied.empty());
    }
    // The same wall hid the light in the loop under the default mask of all bits. With the flare's
    // mask at 0x3 they share no bit, so all three sprites are drawn again.
    walls.wallMask = 0x4;
    flare.SetSurfaceMaskToHit(cBitmask(0x3));
    DrawFor(mVec3(0.0f, 1024.0f, 0.0f));
    EXPECT_EQ(material.applied.size(), 3u) << "surfaces outside the mask do not hide it";
}

TEST_F(eLensFlareTest, TheNameShowsThePlacementButOpacityDoesNotDraw)
{
    sprite->SetName("glint");
    eLensFlareSprite& entry = *flare.GetSprites()[0];
    entry.SetPlacement(0.5f, 1.25f, 0.125f, 0.0f);
    char name[cPropertyListParams::kLabelSize];
    entry.GetName(name);
    EXPECT_STREQ(name, "glint: O= 0.50 S= 1.25 A=0.125");
    DrawFor(mVec3(0.0f, 1024.0f, 0.0f));
    ASSERT_FALSE(material.applied.empty());
    // The sprite's own opacity is 0.125, yet it is drawn at 1, the fade of a light at the centre.
    EXPECT_FLOAT_EQ(material.applied[0].opacity, 1.0f);
}

TEST_F(eLensFlareTest, StoredFormRoundTrips)
{
    TemporaryDataFolder folder;
    // Only the last sprite is changed, so finding these values at index 2 also shows that the
    // order of the list survives.
    flare.GetSprites()[2]->SetFlag(eLensFlareSprite::kRotateX, true);
    flare.GetSprites()[2]->SetPlacement(-0.5f, 2.0f, 0.25f, -90.0f);
    flare.SetSurfaceMaskToHit(cBitmask(0x81));
    const std::unique_ptr<eLensFlare> stored(eLensFlare::New(&pool, nullptr));
    eLensFlare& read = *stored; // in a pool, which its sprites are made in
    ASSERT_TRUE(WriteThenReadInOuterBlock(
        folder.Path("flare.lfl"), [&](cFile& file) { flare.Write(file); },
        [&](cFile& file) { return read.Read(file, &pool); }));
    ASSERT_EQ(read.GetNumSprites(), 3);
    const eLensFlareSprite& entry = *read.GetSprite(2);
    EXPECT_TRUE(entry.GetFlag(eLensFlareSprite::kRotateX));
    EXPECT_EQ(entry.GetOffset(), -0.5f);
    EXPECT_EQ(entry.GetScale(), 2.0f);
    EXPECT_EQ(entry.GetOpacity(), 0.25f);
    EXPECT_EQ(entry.GetDegrees(), -90.0f);
    EXPECT_EQ(read.GetSurfaceMaskToHit().GetMask(), 0x81u);

    LogCapture log;
    // These blocks hold a version number and no body, and the read has to return false for both.
    for (const unsigned int version : {2u, 4u}) {
        EXPECT_FALSE(WriteThenReadInOuterBlock(
            folder.Path("old.lfl"), [&](cFile& file) { cWriteBlock block(file, version); },
            [&](cFile& file) { return read.Read(file, &pool); }));
    }
}
