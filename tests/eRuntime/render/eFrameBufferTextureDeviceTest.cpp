/*
 * Runs the framebuffer texture on a real device: Apply copies the back buffer into a render
 * target, at most once per frame, and binds that target to a texture stage. Each test fills the
 * back buffer with one flat colour, applies the texture and counts the pixels of that colour in
 * the target, or in the back buffer after a quad has sampled stage 0. eRenderTarget::Flip starts a
 * new frame and so makes the earlier copy stale. The device stays locked from SetUp to TearDown.
 */
#include "eRuntime/render/eFrameBufferTexture.h"

#include "eRuntime/render/device/ePixelShader.h"
#include "eRuntime/render/device/eVertexShader.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/render/material/eRenderTargetData.h"
#include "support/ConfigTestSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "render/device/TexturedQuadSupport.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuTexture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Equal to the device's size, so a full copy matches pixel for pixel and the counts can be
// compared with kPixels.
constexpr int16_t kTargetTextureSize = 64;
// Opaque colours with unequal red and blue parts: swapped channels would turn 0xFFCC2200 into
// 0xFF0022CC and the count would drop to 0.
constexpr uint32_t kRed = 0xFFCC2200;
constexpr uint32_t kBlue = 0xFF1144EE;
constexpr uint32_t kGreen = 0xFF00FF00;

// On the 64×64 device, under the device lock: a live framebuffer texture naming a live
// render target of the back buffer's size, drawing going into the back buffer.
class eFrameBufferTextureDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWindowedDevice());
        m_target = MakeTarget(1);
        m_texture = eFrameBufferTexture::New(&m_pool, nullptr);
        m_texture->SetGUID(cGUID(0x618, 10));
        ASSERT_TRUE(cManager::Add(m_texture));
        m_texture->SetRenderTarget(m_target);
        ASSERT_NE(m_target->GetPlatformData(), nullptr);
        eVideoPlatform::LockDevice(true);
        // Drops texture and target bindings that an earlier test may have left on the shared
        // device state.
        eVideoPlatform::ClearTextures();
        eVideoPlatform::SetDefaultRenderTarget();
        const osGpuViewport whole {0, 0, kTargetTextureSize, kTargetTextureSize, 0, 1};
        eVideoPlatform::GetDeviceContext()->RSSetViewports(1, &whole);
        // A new frame: whatever an earlier test filled is stale.
        eRenderTarget::Flip();
    }
    // The target holds device data, so both objects are deleted before the device is closed.
    void TearDown() override
    {
        eVideoPlatform::LockDevice(false);
        delete m_texture;
        delete m_target;
        CloseDevice();
    }

    // Makes a registered target with its device data; the caller deletes it. The key becomes part
    // of the GUID and must differ between live objects: SetUp uses 1 for the target and 10 for the
    // texture.
    eRenderTarget* MakeTarget(int key)
    {
        eRenderTarget* const target = eRenderTarget::New(&m_pool, nullptr);
        target->SetGUID(cGUID(0x618, static_cast<uint32_t>(key)));
        EXPECT_TRUE(cManager::Add(target));
        // Point sampling gives back stored texels unblended, which exact colour counts need.
        target->SetFilterMode(eTexture::kPoint);
        target->SetWrapMode(eTexture::kClampXY);
        target->SetSize(kTargetTextureSize, kTargetTextureSize);
        // Comes after SetSize, since the data is made for the target's size.
        target->CreateData();
        return target;
    }

    static void ClearBackBuffer(uint32_t colour)
    {
        eVideoPlatform::ClearTarget(eVideoPlatform::s_pRenderTarget.get(), colour);
    }

    static std::vector<uint32_t> Pixels(const eRenderTarget& target)
    {
        std::vector<uint32_t> pixels;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(eVideoPlatform::GetDeviceContext()->ReadPixels(*target.GetPlatformData()->colour.GetTexture(),
                                                                     &pixels));
        return pixels;
    }

    // The back buffer, cleared to black, after a quad sampling stage 0.
    static std::vector<uint32_t> SampleStage0()
    {
        // Black is none of the test colours, so a colour counted afterwards can only come from the
        // quad. This wipes the back buffer, so callers fill it again before the next copy.
        ClearBackBuffer(0xFF000000);
        TexturedQuad quad;
        EXPECT_TRUE(quad.Make());
        quad.Draw();
        // The quad binds its programs past the program records.
        eVertexShader::Flip();
        ePixelShader::Flip();
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(eVideoPlatform::GetDeviceContext()->ReadPixels(*eVideoPlatform::s_pRenderTargetTex, &pixels));
        return pixels;
    }

    static constexpr size_t kPixels = static_cast<size_t>(kTargetTextureSize) * kTargetTextureSize;

    cDynamicMemPool m_pool {"eFrameBufferTextureDeviceTest", 1024 * 1024, 0};
    eRenderTarget* m_target = nullptr;
    eFrameBufferTexture* m_texture = nullptr;
};

} // namespace

TEST_F(eFrameBufferTextureDeviceTest, TheFrameSoFarIsCopiedOncePerFrameAndSampled)
{
    for (const bool clearAlpha : {true, false}) {
        SCOPED_TRACE(clearAlpha);
        SetProperty(*m_texture, "Clear Alpha Channel", clearAlpha);
        // The target may already be filled in this frame. Without a new frame the second pass
        // would skip the copy and still find the blue from the end of the first.
        eRenderTarget::Flip();
        ClearBackBuffer(kRed);
        m_texture->Apply(0, nullptr, nullptr);
        EXPECT_EQ(CountPixels(Pixels(*m_target), kRed), kPixels);
        EXPECT_FALSE(m_target->IsRenderTargetStale(m_texture));
        // The copy must let go of the target again, or it would count as being drawn into.
        EXPECT_FALSE(m_target->IsInUse());

        // Drawn on in the same frame: the copy is not made again.
        ClearBackBuffer(kBlue);
        // The back buffer is blue now; red in the target shows that the first copy was kept.
        m_texture->Apply(0, nullptr, nullptr);
        EXPECT_EQ(CountPixels(Pixels(*m_target), kRed), kPixels);
        EXPECT_EQ(CountPixels(SampleStage0(), kRed), kPixels) << "stage 0 samples the target";

        eRenderTarget::Flip();
        ClearBackBuffer(kBlue);
        m_texture->Apply(0, nullptr, nullptr);
        EXPECT_EQ(CountPixels(Pixels(*m_target), kBlue), kPixels) << "a new frame is copied";
    }
}

TEST_F(eFrameBufferTextureDeviceTest, ATargetBeingDrawnIntoIsNeitherFilledNorBound)
{
    ClearBackBuffer(kRed);
    // Clears the target to blue and leaves it selected, so Apply below meets a target that is in
    // use.
    m_target->Select(cHandleT<eTexture>(), true, false, kBlue, nullptr);
    m_texture->Apply(0, nullptr, nullptr);
    m_target->Unselect();
    EXPECT_EQ(CountPixels(Pixels(*m_target), kBlue), kPixels);
    // The skipped copy must not count as done, so that a later Apply can still make it.
    EXPECT_TRUE(m_target->IsRenderTargetStale(m_texture));
}

TEST_F(eFrameBufferTextureDeviceTest, TheStageZeroRecordStaysTrueAfterTheCopy)
{
    // Stage 0 holds a green target as the stage record says; the framebuffer texture
    // goes to stage 1, and its copy passes through stage 0.
    eRenderTarget* const green = MakeTarget(2);
    green->Select(cHandleT<eTexture>(), true, false, kGreen, nullptr);
    green->Unselect();
    // Goes through eMaterial so that the stage record, and not only the device, knows about green.
    eMaterial::ApplyTexture(0, green, nullptr, nullptr);
    ClearBackBuffer(kRed);
    eMaterial::ApplyTexture(1, m_texture, nullptr, nullptr);
    EXPECT_EQ(CountPixels(Pixels(*m_target), kRed), kPixels);

    // The next material's stage-0 texture is the green target again.
    eMaterial::ApplyTexture(0, green, nullptr, nullptr);
    // If the record still named green while the copy had left something else bound, the call above
    // could be taken as redundant and the quad would not sample green.
    EXPECT_EQ(CountPixels(SampleStage0(), kGreen), kPixels);
    delete green;
}
