#include "eRuntime/render/eSprite.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/material/ImageDeviceTestSupport.h"

#include "eRuntime/render/eStandardSpriteMtl.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eViewport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kSpriteWindowSize = 64;
constexpr int kSpriteSize = 32;
// The texture's one colour: red, green, blue, alpha.
constexpr uint8_t kTexel[4] = {200, 100, 40, 255};

uint8_t Channel(uint32_t word, int shift) { return static_cast<uint8_t>(word >> shift); }

// Sprites drawn by the engine's sprite programs through the interface camera of the 64 x 64
// back buffer, with a one-coloured texture, over a grey background.
class eSpritePixelTest : public ImageDeviceTest {
protected:
    void SetUp() override
    {
        ImageDeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        std::vector<uint8_t> pixels;
        for (int i = 0; i < kSpriteSize * kSpriteSize; ++i) {
            pixels.insert(pixels.end(), std::begin(kTexel), std::end(kTexel));
        }
        ASSERT_NE(stbi_write_png(ImagePath("flat").c_str(), kSpriteSize, kSpriteSize, 4, pixels.data(), kSpriteSize * 4),
            0);
        Load(m_texture, "flat");
        ASSERT_TRUE(m_texture.HasPlatformTexture());
        ASSERT_TRUE(cManager::Add(&m_texture));
        ASSERT_TRUE(cManager::Add(m_material));
        ASSERT_TRUE(cManager::Add(m_other));
        m_material->SetTexture(0, &m_texture);
        m_other->SetTexture(0, &m_texture);
        m_sprite->SetSize(mVec2(kSpriteSize, kSpriteSize));

        const eViewport viewport(0, 0, kSpriteWindowSize, kSpriteWindowSize);
        m_camera.SetViewport(&viewport, false);
        m_camera.MakeOrtho(nullptr);
        m_centre.MakeIdentity();
    }
    void TearDown() override
    {
        eMaterial::BeginRender();
        delete m_sprite;
        cManager::Remove(m_other);
        cManager::Remove(m_material);
        delete m_other;
        delete m_material;
        cManager::Remove(&m_texture);
        m_texture.PlatformFree();
        ImageDeviceTest::TearDown();
    }

    // The back buffer after draw, over grey, as a frame would start it.
    static std::vector<uint32_t> Draw(const std::function<void()>& draw)
    {
        return DrawIntoBackBuffer([&] {
            ClearBackBuffer({0.5f, 0.5f, 0.5f, 1});
            eMaterial::BeginRender();
            draw();
        });
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y)
    {
        return pixels[static_cast<size_t>(y) * kSpriteWindowSize + static_cast<size_t>(x)];
    }

    cDynamicMemPool m_pool {"eSpritePixelTest", 256 * 1024, 0};
    eTextureMap m_texture {nullptr};
    eStandardSpriteMtl* m_material = eStandardSpriteMtl::New(&m_pool, nullptr);
    eStandardSpriteMtl* m_other = eStandardSpriteMtl::New(&m_pool, nullptr);
    eSprite* m_sprite = eSprite::New(&m_pool, nullptr);
    eCamera m_camera;
    mOCS m_centre;
};

} // namespace

// Half opacity over grey: each blend mode combines the texel with what lies behind; an
// animated material draws as a plain one (it selects no program of its own and draws with
// the sprite program the plain draws before it made current). The sprite covers the
// middle 32 x 32 pixels.
TEST_F(eSpritePixelTest, EachKindAndBlendModeCombinesTheSpriteWithTheBackground)
{
    struct Case {
        eMaterial::eBlendMode blend;
        int (*combine)(int texel, int background); // texel already scaled by alpha 0.5
    };
    const Case cases[] = {
        {eMaterial::kBlendNone, [](int texel, int background) { return texel + background / 2; }},
        {eMaterial::kBlendTransparent, [](int texel, int background) { return texel + background / 2; }},
        {eMaterial::kBlendAdd, [](int texel, int background) { return std::min(255, texel + background); }},
        {eMaterial::kBlendSubtract, [](int texel, int background) { return std::max(0, background - texel); }},
    };
    const eStandardSpriteMtl::eMaterialType kinds[] = {eStandardSpriteMtl::kNormal, eStandardSpriteMtl::kTextureMatrix};
    for (const eStandardSpriteMtl::eMaterialType kind : kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << kind << ", blend " << c.blend);
            m_material->SetMaterialType(kind);
            m_material->SetBlendMode(c.blend);
            m_material->CreateData();
            m_sprite->SetMaterial(m_material);
            const std::vector<uint32_t> pixels = Draw([&] { m_sprite->Draw(m_camera, m_centre, nullptr, 0.5f, 1.0f); });
            ASSERT_EQ(pixels.size(), size_t {kSpriteWindowSize} * kSpriteWindowSize);
            const uint32_t background = At(pixels, 2, 2);
            const uint32_t inside = At(pixels, kSpriteWindowSize / 2, kSpriteWindowSize / 2);
            EXPECT_EQ(At(pixels, 15, 32), background) << "left of the sprite";
            EXPECT_EQ(At(pixels, 48, 32), background) << "right of the sprite";
            for (int channel = 0; channel < 3; ++channel) {
                const int shift = 16 - 8 * channel;
                const int expected = c.combine(kTexel[channel] / 2, Channel(background, shift));
                EXPECT_NEAR(Channel(inside, shift), expected, 2) << "channel " << channel;
            }
            EXPECT_EQ(At(pixels, 16, 16), inside);
            EXPECT_EQ(At(pixels, 47, 47), inside);
        }
    }
}

// Depth test and write on (flags 0) compare with less: a second sprite at exactly the
// depth of the first stays hidden; a new material tests no depth and draws over it.
TEST_F(eSpritePixelTest, SpritesThatTestDepthHideBehindOneAtTheSameDepth)
{
    m_material->SetSpriteFlag(eSpriteMtl::kNoZWrite | eSpriteMtl::kNoZTest, false);
    m_material->CreateData();
    m_other->SetDiffuseColor(eColor(0xFF0000FFu));
    m_other->CreateData();
    eSprite* const second = eSprite::New(&m_pool, nullptr);
    second->SetSize(mVec2(kSpriteSize, kSpriteSize));
    second->SetMaterial(m_other);
    m_sprite->SetMaterial(m_material);

    const auto drawBoth = [&] {
        m_sprite->Draw(m_camera, m_centre, nullptr, 1.0f, 1.0f);
        second->Draw(m_camera, m_centre, nullptr, 1.0f, 1.0f);
    };
    const uint32_t first = At(Draw([&] { m_sprite->Draw(m_camera, m_centre, nullptr, 1.0f, 1.0f); }), 32, 32);
    EXPECT_EQ(Channel(first, 16), kTexel[0]);

    m_other->SetSpriteFlag(eSpriteMtl::kNoZWrite | eSpriteMtl::kNoZTest, false);
    m_other->CreateData();
    EXPECT_EQ(At(Draw(drawBoth), 32, 32), first) << "depth less: the second sprite is hidden";

    m_other->SetSpriteFlag(eSpriteMtl::kNoZWrite | eSpriteMtl::kNoZTest, true);
    m_other->CreateData();
    const uint32_t over = At(Draw(drawBoth), 32, 32);
    EXPECT_EQ(Channel(over, 16), 0) << "the blue sprite drew over the first";
    EXPECT_EQ(Channel(over, 0), kTexel[2]);
    delete second;
}
