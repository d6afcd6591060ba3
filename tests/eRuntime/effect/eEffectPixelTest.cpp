// Camera effects and lens flares drawn by the engine's sprite programs, and decals by its
// trail programs, into the 64 x 64 back buffer and read back.

#include "eRuntime/effect/eCameraEffect.h"
#include "eRuntime/effect/eDecalSystem.h"
#include "eRuntime/effect/eLensFlare.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/material/ImageDeviceTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "eRuntime/collision/query/eRayCast.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/eSprite.h"
#include "eRuntime/render/eStandardSpriteMtl.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eStandardGeomTrailMtl.h"
#include "eRuntime/render/material/eTextureMap.h"
#include "eRuntime/view/eCamera.h"
#include "mAlgebra/mFrustum.h"
#include "eRuntime/view/eViewport.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr int kEffectWindowSize = 64;
constexpr int kTextureSize = 32;
// Four channels in the order the PNG writer is given them. The whole texture is this one colour,
// so a pixel's expected value does not depend on where the texture is sampled or how it is
// filtered.
constexpr uint8_t kTexel[4] = {200, 100, 40, 255}; // red, green, blue, alpha
constexpr int kGrey = 128; // the background's channels

// The cast keeps the low byte after the shift: for 0xFFC86428, a shift of 16 gives 0xC8, the red
// of 200.
uint8_t Channel(uint32_t word, int shift) { return static_cast<uint8_t>(word >> shift); }

// Every ray meets a wall while walls is true.
class WallWalk : public eRayCastWalk {
public:
    // Install hands back the walk that was active before; it is kept so that the destructor can
    // reinstate it when the test's scope ends.
    WallWalk() : m_previous(Install(this)) {}
    ~WallWalk() { Install(m_previous); }
    // The result says whether the ray hit something; the ray itself is not looked at.
    bool Walk(eRayCast& /*cast*/, const eWorld* /*world*/, const eRoom* /*hintRoom*/) override { return walls; }

    bool walls = false;

private:
    eRayCastWalk* m_previous;
};

class eEffectPixelTest : public ImageDeviceTest {
protected:
    void SetUp() override
    {
        ImageDeviceTest::SetUp();
        // A failed assertion in the base SetUp only returns from that function, so it has to be
        // checked here before the device is used.
        if (HasFatalFailure()) {
            return;
        }
        std::vector<uint8_t> pixels;
        for (int i = 0; i < kTextureSize * kTextureSize; ++i) {
            pixels.insert(pixels.end(), std::begin(kTexel), std::end(kTexel));
        }
        ASSERT_NE(stbi_write_png(ImagePath("flat").c_str(), kTextureSize, kTextureSize, 4, pixels.data(),
                      kTextureSize * 4),
            0);
        Load(m_texture, "flat");
        ASSERT_TRUE(m_texture.HasPlatformTexture());
        // Texture and material are registered before anything refers to them, and the material
        // gets its texture and blend mode before CreateData is called.
        ASSERT_TRUE(cManager::Add(&m_texture));
        ASSERT_TRUE(cManager::Add(m_material));
        m_material->SetTexture(0, &m_texture);
        m_material->SetBlendMode(eMaterial::kBlendTransparent);
        m_material->CreateData();

        const eViewport viewport(0, 0, kEffectWindowSize, kEffectWindowSize);
        m_screen.SetViewport(&viewport, false);
        // This camera is the flat screen that layers and flare sprites are drawn on. The other one
        // stays at the origin and looks along +y, so things placed at positive y are straight
        // ahead.
        m_screen.MakeOrtho(nullptr);
        m_camera.SetViewport(&viewport, false);
        m_camera.SetCameraToWorld(mOCS::Identity(), true);
        m_previousFlags = eCamera::GetRenderFlags();
        eCamera::SetRenderFlagsOnOff(eCamera::kRender_SpritesFont, 0);
    }
    void TearDown() override
    {
        eCamera::SetRenderFlagsOnOff(m_previousFlags, ~m_previousFlags);
        eMaterial::BeginRender();
        delete m_effect;
        delete m_flare;
        delete m_sprite;
        // Taken out of the manager before it is deleted; the texture's platform data likewise goes
        // before the base class is torn down.
        cManager::Remove(m_material);
        delete m_material;
        cManager::Remove(&m_texture);
        m_texture.PlatformFree();
        ImageDeviceTest::TearDown();
    }

    // The back buffer after draw, over grey, as a frame would start it.
    static std::vector<uint32_t> Draw(const std::function<void()>& draw)
    {
        return DrawIntoBackBuffer([&] {
            ClearBackBuffer({kGrey / 255.0f, kGrey / 255.0f, kGrey / 255.0f, 1});
            eMaterial::BeginRender();
            draw();
        });
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y)
    {
        // Rows follow one another, so (31, 17) is index 17 * 64 + 31 = 1119. There is no range
        // check here, which is why the tests assert the size of their first read-back before they
        // look at pixels.
        return pixels[static_cast<size_t>(y) * kEffectWindowSize + static_cast<size_t>(x)];
    }
    // The texel over grey at alpha.
    static void ExpectBlend(uint32_t pixel, float alpha)
    {
        // Red, green and blue are at bits 16, 8 and 0. At alpha 127/255 red is about 200 * 0.498 +
        // 128 * 0.502 = 164, green 114 and blue 84; at alpha 0 all three are the grey 128. The
        // tolerance of 2 absorbs rounding on the way through the device.
        for (int channel = 0; channel < 3; ++channel) {
            const float expected = kTexel[channel] * alpha + kGrey * (1.0f - alpha);
            EXPECT_NEAR(Channel(pixel, 16 - 8 * channel), expected, 2.0f) << "channel " << channel;
        }
    }

    // Declared first because the objects below are created from it as the members are initialized.
    // TearDown deletes them while the pool still exists.
    cDynamicMemPool m_pool {"eEffectPixelTest", 256 * 1024, 0};
    eTextureMap m_texture {nullptr};
    eStandardSpriteMtl* m_material = eStandardSpriteMtl::New(&m_pool, nullptr);
    eCameraEffect* m_effect = eCameraEffect::New(&m_pool, nullptr);
    eLensFlare* m_flare = eLensFlare::New(&m_pool, nullptr);
    eSprite* m_sprite = eSprite::New(&m_pool, nullptr);
    eCamera m_screen;
    eCamera m_camera;
    uint32_t m_previousFlags = 0;
};

} // namespace

// A layer covers every pixel of the view at the record's opacity; with No Draw it covers none.
TEST_F(eEffectPixelTest, ACameraEffectLayerCoversTheView)
{
    eCameraEffectLayer* const layer = eCameraEffectLayer::New(&m_pool, nullptr);
    layer->SetMaterial(cHandleT<eSpriteMtl>(m_material));
    m_effect->GetLayers().Add(layer);
    eDrawInfo record {};
    record.camera = &m_screen;
    record.geom = &m_effect->GetGeometry();
    record.material = m_material;
    record.subObject = 0;
    record.opacity = 0.5f;
    record.SetOpacity2(1.0f);
    const auto draw = [&] {
        // The record is drawn directly and not through the bins, so the material's static state
        // has to be applied by hand before the draw.
        m_material->ApplyStatic(&m_screen, nullptr);
        record.geom->Draw(record);
    };

    std::vector<uint32_t> pixels = Draw(draw);
    ASSERT_EQ(pixels.size(), size_t {kEffectWindowSize} * kEffectWindowSize);
    // The four corners catch a quad that is a pixel short or shifted; the fifth point is inside.
    for (const auto& [x, y] : {std::pair {0, 0}, {kEffectWindowSize - 1, 0}, {0, kEffectWindowSize - 1},
             {kEffectWindowSize - 1, kEffectWindowSize - 1}, {31, 17}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        // Half of 255 is 127.5, which an 8-bit alpha cuts to 127.
        ExpectBlend(At(pixels, x, y), 127.0f / 255.0f);
    }

    m_effect->SetNoDraw(true);
    pixels = Draw(draw);
    ExpectBlend(At(pixels, 31, 31), 0.0f);
}

// A light straight ahead puts its flare's sprite in the middle of the screen at full fade;
// a wall in between hides it.
TEST_F(eEffectPixelTest, ALensFlareShowsUntilSomethingHidesTheLight)
{
    WallWalk walk;
    m_sprite->SetMaterial(m_material);
    m_sprite->SetSize(mVec2(16.0f, 16.0f)); // the middle 16 x 16 pixels: 24 to 39
    ASSERT_TRUE(cManager::Add(m_sprite));
    eLensFlareSprite* const entry = eLensFlareSprite::New(&m_pool, nullptr);
    entry->SetSprite(cHandleT<eSprite>(m_sprite));
    m_flare->GetSprites().Add(entry);
    const auto draw = [&] {
        // The light is 1024 units ahead along +y and its direction points back at the camera, so
        // it projects to the middle of the screen.
        m_flare->Draw(nullptr, m_camera, m_screen, mVec3(0.0f, 1024.0f, 0.0f), mVec3(0.0f, -1.0f, 0.0f));
    };

    std::vector<uint32_t> pixels = Draw(draw);
    ASSERT_EQ(pixels.size(), size_t {kEffectWindowSize} * kEffectWindowSize);
    ExpectBlend(At(pixels, 32, 32), 1.0f);
    // (25, 38) lies just within the sprite's range of 24 to 39, while x = 20 and y = 44 below are
    // just outside it.
    ExpectBlend(At(pixels, 25, 38), 1.0f);
    ExpectBlend(At(pixels, 20, 32), 0.0f);
    ExpectBlend(At(pixels, 32, 44), 0.0f);

    // Nothing but the ray's answer changes between the two draws, so the missing sprite can only
    // come from the wall.
    walk.walls = true;
    pixels = Draw(draw);
    ExpectBlend(At(pixels, 32, 32), 0.0f);
    cManager::Remove(m_sprite);
}

// A decal two metres wide ten metres ahead, facing the camera, queued by its cull and drawn
// by the bins: the texture in the middle of the view, nothing at its edges; in its last
// second it fades.
TEST_F(eEffectPixelTest, ADecalShowsItsTextureAndFadesOut)
{
    eStandardGeomTrailMtl* const material = eStandardGeomTrailMtl::New(&m_pool, nullptr);
    material->SetTexture(0, &m_texture);
    material->SetBlendMode(eMaterial::kBlendTransparent);
    // Both faces are drawn, so the result does not hang on the winding of the quad.
    material->SetCullMode(eGeomMtl::kCullTwoSided);
    material->CreateData();
    ASSERT_TRUE(cManager::Add(material));
    eCamera::SetRenderFlagsOnOff(eCamera::kRender_Decals, 0);
    eDecalSystem decals(nullptr);
    mOCS frame = mOCS::Identity(); // the surface's normal towards the camera
    // The y axis is the decal's normal and has to point back at the camera. Turning z around as
    // well keeps the axes right-handed, since x cross -y is -z.
    frame.basis[1] = mVec3(0.0f, -1.0f, 0.0f);
    frame.basis[2] = mVec3(0.0f, 0.0f, -1.0f);
    frame.origin = mVec3(0.0f, 10.0f, 0.0f);
    decals.SpawnDecal(frame, 2.0f, false, 0.0f, cHandleT<eMaterial>(material));
    // Fog would tint the decal and upset the comparison with the plain texel.
    eVideo::SetFogInfo(false, 0.0f, 0.0f);
    unsigned int cullId = 0;
    const auto draw = [&] {
        const auto bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
        // Each draw needs a new cull id because the decals are queued once per id. The bins are
        // new as well, so the count of 1 belongs to this draw alone.
        decals.Cull(++cullId, m_camera, mFrustum(), bins.get(), 0, 0, nullptr, 1.0f);
        ASSERT_EQ(bins->GetDrawInfoCount(), 1);
        bins->Draw(false);
        eMaterial::Flip();
    };

    std::vector<uint32_t> pixels = Draw(draw);
    ASSERT_EQ(pixels.size(), size_t {kEffectWindowSize} * kEffectWindowSize);
    ExpectBlend(At(pixels, 32, 32), 1.0f);
    ExpectBlend(At(pixels, 2, 32), 0.0f);
    ExpectBlend(At(pixels, 32, 61), 0.0f);

    // Leaves half of the fade time, so the alpha is half of 255 cut to 127, the same blend as a
    // layer at half opacity.
    decals.Update(eDecalSystem::kLifeTicks - eDecalSystem::kFadeTicks / 2);
    pixels = Draw(draw);
    ExpectBlend(At(pixels, 32, 32), 127.0f / 255.0f);

    // The decals let go of the material before it is unregistered and deleted, as the decal system
    // itself lives until the end of the test.
    decals.Reset(nullptr, true);
    cManager::Remove(material);
    delete material;
}
