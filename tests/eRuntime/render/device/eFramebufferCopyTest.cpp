/*
 * Checks that the platform's framebuffer copy puts the back buffer's pixels into a render target,
 * within the viewport it is given, and then restores the bound targets and viewport. The fixture
 * draws a four-colour image into the back buffer and clears the target to blue, the colour that
 * pixels outside the copy must keep. The device lock is taken in SetUp and held through the test
 * body until TearDown.
 */
#include "eRuntime/render/device/eVideoPlatform.h"

#include "render/device/DeviceTestSupport.h"
#include "render/device/TexturedQuadSupport.h"

#include "eRuntime/render/device/eVideo.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuTarget.h"
#include "osGpu/osGpuTexture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kCopyWindowSize = 64;
constexpr uint32_t kBlue = 0xFF0000FF;
// A 2×2 image drawn over the back buffer: red and green on top, blue and white below.
constexpr uint32_t kImage[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

// Under the device lock on the 64×64 device: a back buffer that differs from corner to corner, and
// a render target of the same size cleared to blue.
class eFramebufferCopyTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWindowedDevice());
        eVideo::SetFullscreenViewport({0, 0, kCopyWindowSize, kCopyWindowSize});
        eVideoPlatform::LockDevice(true);
        osGpuDevice& device = *eVideoPlatform::GetDevice();
        // A row of two four-byte texels is 8 bytes.
        const osGpuSubresourceData texels {kImage, 8};
        m_image = device.CreateTexture2D({2, 2, osGpuFormat::B8G8R8A8_UNORM, osGpuBind_ShaderResource}, &texels);
        m_target = device.CreateTexture2D(
            {kCopyWindowSize, kCopyWindowSize, osGpuFormat::B8G8R8A8_UNORM,
                osGpuBind_RenderTarget | osGpuBind_ShaderResource},
            nullptr);
        ASSERT_NE(m_image, nullptr);
        ASSERT_NE(m_target, nullptr);
        m_view = device.CreateRenderTargetView(m_target.get());
        ASSERT_NE(m_view, nullptr);
        ASSERT_TRUE(m_quad.Make());

        osGpuContext& context = *eVideoPlatform::GetDeviceContext();
        eVideoPlatform::SetDefaultRenderTarget();
        const osGpuViewport whole {0, 0, kCopyWindowSize, kCopyWindowSize, 0, 1};
        context.RSSetViewports(1, &whole);
        // The quad lies at depth 0.5, in front of the cleared 1.0, so old depth values cannot hide
        // parts of it.
        context.ClearDepthStencilView(eVideoPlatform::s_pDepthStencil.get(), osGpuClear_Depth, 1.0f, 0);
        eVideoPlatform::SetBFCMode(0);
        // The quad's pixel program samples stage 0, so the image is bound before the draw.
        eVideoPlatform::BindTextureResource(0, m_image.get());
        m_quad.Draw();
        eVideoPlatform::ClearTarget(m_view.get(), kBlue);
    }
    void TearDown() override
    {
        // The resources go while the lock is held and the device still exists; closing the device
        // comes last, after the unlock.
        m_quad.Reset();
        m_view.reset();
        m_target.reset();
        m_image.reset();
        eVideoPlatform::LockDevice(false);
        eVideo::SetFullscreenViewport({});
        CloseDevice();
    }

    static std::vector<uint32_t> Read(const osGpuTexture& texture)
    {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(eVideoPlatform::GetDeviceContext()->ReadPixels(texture, &pixels));
        return pixels;
    }

    TexturedQuad m_quad;
    std::unique_ptr<osGpuTexture> m_image;
    std::unique_ptr<osGpuTexture> m_target;
    std::unique_ptr<osGpuTarget> m_view;
};

} // namespace

TEST_F(eFramebufferCopyTest, TheCopyDrawsTheBackBufferUprightAndOpaqueIntoTheTarget)
{
    const std::vector<uint32_t> backBuffer = Read(*eVideoPlatform::s_pRenderTargetTex);
    // The first pixel is the top left and the last the bottom right. In an image of one colour, a
    // copy turned upside down would go unnoticed.
    ASSERT_NE(backBuffer.front(), backBuffer.back());
    const osGpuViewport whole {0, 0, kCopyWindowSize, kCopyWindowSize, 0, 1};
    eVideoPlatform::CopyFramebufferTexture(m_view.get(), &whole);
    EXPECT_EQ(Read(*m_target), backBuffer);
    EXPECT_EQ(Read(*eVideoPlatform::s_pFramebufferTexture), backBuffer);
}

TEST_F(eFramebufferCopyTest, TheCopyFillsOnlyTheViewportAndBindsBackWhatWasBound)
{
    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    // Differs from both the whole window and the left half, so only a real restore gives it back.
    const osGpuViewport bound {0, 0, 48, 48, 0, 1};
    context.RSSetViewports(1, &bound);
    // Alpha writing is turned off first, so finding it on afterwards shows that the copy changed
    // it; unlike the viewport, it is not put back.
    eVideoPlatform::SetAlphaWriteEnable(false, true);

    const osGpuViewport leftHalf {0, 0, kCopyWindowSize / 2, kCopyWindowSize, 0, 1};
    eVideoPlatform::CopyFramebufferTexture(m_view.get(), &leftHalf);

    const std::vector<uint32_t> copied = Read(*m_target);
    // Steps of 9 rows and 7 columns sample the image; columns 28 and 35 are the nearest on either
    // side of the edge at 32.
    for (int y = 0; y < kCopyWindowSize; y += 9) {
        for (int x = 0; x < kCopyWindowSize; x += 7) {
            const uint32_t pixel = copied[static_cast<size_t>(y * kCopyWindowSize + x)];
            if (x < kCopyWindowSize / 2) {
                EXPECT_NE(pixel, kBlue) << x << ", " << y;
                EXPECT_EQ(pixel >> 24, 0xFFu) << "opaque";
            } else {
                EXPECT_EQ(pixel, kBlue) << x << ", " << y;
            }
        }
    }
    EXPECT_TRUE(eVideoPlatform::s_bAlphaWriteEnable) << "the copy writes alpha";

    // The default targets that SetUp bound are expected here, not the view the copy drew into.
    osGpuTarget* colour = nullptr;
    osGpuTarget* depth = nullptr;
    context.OMGetRenderTargets(1, &colour, &depth);
    EXPECT_EQ(colour, eVideoPlatform::s_pRenderTarget.get());
    EXPECT_EQ(depth, eVideoPlatform::s_pDepthStencil.get());
    uint32_t count = 1;
    osGpuViewport restored;
    context.RSGetViewports(&count, &restored);
    EXPECT_EQ(restored, bound);
}
