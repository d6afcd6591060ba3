/*
 * Runs eFilteredTexture and eShadowVolumeTexture on a windowed 64×64 device and judges them by the
 * pixels that come out. The fixture makes one render target and points both textures at it; a test
 * fills the target, through the filter chain or by selecting it directly, then reads it back or
 * draws a quad that samples it. tClearFilter fills with a single colour, so the expected image is
 * known. eRenderTarget::Flip starts a new frame, and the chain fills its target at most once
 * between two flips.
 */
#include "eRuntime/render/material/eFilteredTexture.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/render/material/eRenderTargetData.h"
#include "eRuntime/render/material/eShadowVolumeTexture.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "render/device/TexturedQuadSupport.h"
#include "support/ConfigTestSupport.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuTexture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int16_t kFilteredTextureSize = 64;
constexpr uint32_t kTexelRed = 0xFFCC2200;
constexpr uint32_t kTexelGreen = 0xFF00FF00;
constexpr uint32_t kTexelBlue = 0xFF1144EE;

// A filter that clears the render target it is given to its colour. Type id 746.
class tClearFilter : public cReflected<tClearFilter, eTextureFilter> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tClearFilter", .friendlyName = "Clear Filter", .id = 746};
    explicit tClearFilter(cBase* owner) : cReflected(owner) {}
    // The count goes up before the handle is resolved, so it records a run of the chain even when
    // no render target was passed. Selecting with m_colour and unselecting at once draws nothing:
    // the clear alone fills the target.
    void Apply(cHandleT<eTexture> target, const eCamera* /*camera*/, const eWorld* /*world*/) const override
    {
        ++m_applications;
        if (eRenderTarget* const into = cHandleT<eRenderTarget>(cHandle(target)).Get()) {
            into->Select(target, true, true, m_colour, nullptr);
            into->Unselect();
        }
    }
    uint32_t m_colour = kTexelRed;
    mutable int m_applications = 0;
};

// On the 64×64 device, under the device lock: a live render target of the back buffer's
// size, named by a live filtered texture and a live shadow-volume texture.
class eFilteredTextureDeviceTest : public testing::Test {
protected:
    // Each object gets its GUID and joins cManager before another one refers to it, so that the
    // handles between them resolve.
    void SetUp() override
    {
        ASSERT_TRUE(OpenWindowedDevice());
        m_target = eRenderTarget::New(&m_pool, nullptr);
        m_target->SetGUID(cGUID(0x746, 1));
        ASSERT_TRUE(cManager::Add(m_target));
        // Point filtering, clamping and a target the size of the back buffer give one texel per
        // pixel, so sampled colours can be compared exactly.
        m_target->SetFilterMode(eTexture::kPoint);
        m_target->SetWrapMode(eTexture::kClampXY);
        m_target->SetSize(kFilteredTextureSize, kFilteredTextureSize);
        m_target->CreateData();
        ASSERT_NE(m_target->GetPlatformData(), nullptr);
        m_filtered = eFilteredTexture::New(&m_pool, nullptr);
        m_filtered->SetGUID(cGUID(0x746, 2));
        ASSERT_TRUE(cManager::Add(m_filtered));
        m_filtered->SetRenderTarget(m_target);
        m_filter = tClearFilter::New(&m_pool, nullptr);
        m_filtered->GetFilters().Add(m_filter);
        m_shadow = eShadowVolumeTexture::New(&m_pool, nullptr);
        m_shadow->SetGUID(cGUID(0x746, 3));
        ASSERT_TRUE(cManager::Add(m_shadow));
        m_shadow->SetRenderTarget(m_target);
        eVideoPlatform::LockDevice(true);
        eVideoPlatform::ClearTextures();
        eVideoPlatform::SetDefaultRenderTarget();
        const osGpuViewport whole {0, 0, kFilteredTextureSize, kFilteredTextureSize, 0, 1};
        eVideoPlatform::GetDeviceContext()->RSSetViewports(1, &whole);
        // Starts a frame in which the target still has to be filled, so a test's first Apply can
        // run the chain.
        eRenderTarget::Flip();
    }
    void TearDown() override
    {
        eVideoPlatform::LockDevice(false);
        // The textures that name the target go before it, and the target, which has device data,
        // goes before the device is closed.
        delete m_shadow;
        delete m_filtered;
        delete m_target;
        CloseDevice();
    }

    std::vector<uint32_t> TargetPixels() const
    {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(eVideoPlatform::GetDeviceContext()->ReadPixels(*m_target->GetPlatformData()->colour.GetTexture(),
                                                                     &pixels));
        return pixels;
    }

    // The back buffer after a quad over it sampled stage 0 once texture's Apply had bound
    // what it binds there.
    static std::vector<uint32_t> Sampled(const eTexture& texture)
    {
        TexturedQuad quad;
        EXPECT_TRUE(quad.Make());
        // Black first, so that colour left by an earlier call cannot pass for a sampled one.
        ClearBackBuffer({0, 0, 0, 1});
        texture.Apply(0, nullptr, nullptr);
        quad.Draw();
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(eVideoPlatform::GetDeviceContext()->ReadPixels(*eVideoPlatform::s_pRenderTargetTex, &pixels));
        return pixels;
    }

    // 64 * 64 = 4096; a colour count equal to this means the whole image has that colour.
    static constexpr size_t kPixels = static_cast<size_t>(kFilteredTextureSize) * kFilteredTextureSize;

    cDynamicMemPool m_pool {"eFilteredTextureDeviceTest", 1024 * 1024, 0};
    eRenderTarget* m_target = nullptr;
    eFilteredTexture* m_filtered = nullptr;
    tClearFilter* m_filter = nullptr; // owned by m_filtered
    eShadowVolumeTexture* m_shadow = nullptr;
};

} // namespace

TEST_F(eFilteredTextureDeviceTest, TheChainDrawsIntoTheTargetOncePerFrameAndItIsSampled)
{
    m_filtered->Apply(0, nullptr, nullptr);
    EXPECT_EQ(CountPixels(TargetPixels(), kTexelRed), kPixels);

    // With the colour changed, a second fill in this frame would turn the target blue. The target
    // staying red and the count staying 1 show that the chain was skipped.
    m_filter->m_colour = kTexelBlue;
    m_filtered->Apply(0, nullptr, nullptr);
    EXPECT_EQ(m_filter->m_applications, 1) << "not filled twice in a frame";
    EXPECT_EQ(CountPixels(TargetPixels(), kTexelRed), kPixels);

    eRenderTarget::Flip();
    m_filtered->Apply(0, nullptr, nullptr);
    EXPECT_EQ(CountPixels(TargetPixels(), kTexelBlue), kPixels) << "a new frame is filled";
}

TEST_F(eFilteredTextureDeviceTest, ATargetBeingDrawnIntoIsNeitherFilledNorBound)
{
    // Green is the clear colour of this outer selection. If the chain ran while the target is
    // selected, its filter would clear to red and raise the count.
    m_target->Select(cHandleT<eTexture>(m_target), true, false, kTexelGreen, nullptr);
    m_filtered->Apply(0, nullptr, nullptr);
    m_target->Unselect();
    EXPECT_EQ(m_filter->m_applications, 0);
    EXPECT_EQ(CountPixels(TargetPixels(), kTexelGreen), kPixels);
}

TEST_F(eFilteredTextureDeviceTest, TheShadowVolumeTextureBindsWhatThePassDrew)
{
    m_target->Select(cHandleT<eTexture>(m_shadow), true, true, kTexelGreen, nullptr);
    m_target->Unselect();
    m_shadow->Apply(0, nullptr, nullptr);
    EXPECT_EQ(CountPixels(TargetPixels(), kTexelGreen), kPixels) << "binding leaves the image as the pass drew it";
}

// What the materials sample: the filled target, bound to the stage after the fill has
// selected and unselected it.
TEST_F(eFilteredTextureDeviceTest, EachKindIsSampledAsItsTargetWasFilled)
{
    std::vector<uint32_t> pixels = Sampled(*m_filtered);
    EXPECT_EQ(CountPixels(pixels, kTexelRed), kPixels) << std::hex << "first pixel " << pixels[0];

    // Blue differs from the red that the filtered texture just left in the same target, so finding
    // it means the new contents were sampled.
    m_target->Select(cHandleT<eTexture>(m_shadow), true, true, kTexelBlue, nullptr);
    m_target->Unselect();
    pixels = Sampled(*m_shadow);
    EXPECT_EQ(CountPixels(pixels, kTexelBlue), kPixels) << std::hex << "first pixel " << pixels[0];

    // The shadow-volume pass draws into the platform's stencil texture.
    eRenderTarget stencil(nullptr);
    stencil.SetGUID(cGUID(0x746, 4));
    ASSERT_TRUE(cManager::Add(&stencil));
    stencil.SetFilterMode(eTexture::kPoint);
    SetProperty(stencil, "Use Stencil Buffer", true);
    stencil.CreateData();
    m_shadow->SetRenderTarget(&stencil);
    stencil.Select(cHandleT<eTexture>(m_shadow), true, true, kTexelGreen, nullptr);
    stencil.Unselect();
    pixels = Sampled(*m_shadow);
    EXPECT_EQ(CountPixels(pixels, kTexelGreen), kPixels) << std::hex << "first pixel " << pixels[0];
    // stencil is a local that dies at the end of the test while m_shadow lives until TearDown, so
    // m_shadow is pointed back at the fixture's target first.
    m_shadow->SetRenderTarget(m_target);
}
