#include "GpuTestSupport.h"

#include "osGpu/osGpuSwapChain.h"
#include "osGpu/osGpuWindowWatch.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

namespace {

class osGpuSwapChainTest : public GpuTest {
protected:
    void TearDown() override
    {
        m_backBufferTarget.reset();
        GpuTest::TearDown();
    }

    osGpuSwapChain& SwapChain() { return Device().GetSwapChain(); }

    // Clears the back buffer to word, then paints its top 16 rows green.
    void PaintBackBuffer(uint32_t word)
    {
        m_backBufferTarget = Device().CreateRenderTargetView(SwapChain().GetBuffer(0));
        ASSERT_NE(m_backBufferTarget, nullptr);
        const std::vector<float> rgba = ColourOf(word);
        Context().ClearRenderTargetView(m_backBufferTarget.get(), rgba.data());
        osGpuTarget* const targets[] = {m_backBufferTarget.get()};
        Context().OMSetRenderTargets(1, targets, nullptr);
        UsePixelProgram(kColourPixelSource);
        DrawVertices(Quad(0, 0, 64, 16, 0.5f, 0xFF00FF00), osGpuTopology::TriangleList);
    }

    // The window's pixel at (x, y), y counted from the top, as an eColor word.
    static uint32_t WindowPixel(int x, int y)
    {
        uint32_t word = 0;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(x, static_cast<GLint>(kSize) - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &word);
        return word;
    }

    std::unique_ptr<osGpuTarget> m_backBufferTarget;
};

} // namespace

TEST_F(osGpuSwapChainTest, PresentShowsTheBackBufferUprightThroughTheGammaRamp)
{
    PaintBackBuffer(0xFF4080FF);
    uint16_t ramp[3][osGpuSwapChain::kRampSize];
    for (uint32_t entry = 0; entry < osGpuSwapChain::kRampSize; ++entry) {
        ramp[0][entry] = static_cast<uint16_t>(65535 - entry * 257); // red inverted
        ramp[1][entry] = static_cast<uint16_t>(entry * 257); // green as it is
        ramp[2][entry] = 0; // blue off
    }
    SwapChain().SetGammaRamp(ramp);
    EXPECT_EQ(SwapChain().Present(0, 0), osGpuResult_Ok);
    EXPECT_EQ(WindowPixel(5, 5), 0xFFFFFF00u); // green through the ramp: red inverted from 0
    EXPECT_EQ(WindowPixel(5, 40), 0xFFBF8000u);
}

// A ramp that leaves every 8-bit level as it is is not drawn: the window shows the back
// buffer as it is, upright, through a copy; one level changed and the ramp is drawn again.
TEST_F(osGpuSwapChainTest, ARampThatKeepsEveryLevelIsCopiedAndOneThatChangesALevelIsDrawn)
{
    struct Case {
        const char* name;
        uint16_t (*entry)(uint32_t level);
        bool drawn;
        uint32_t shown; // the window's pixel of the back buffer's 0xFF808080
    };
    const Case cases[] = {
        {"identity", [](uint32_t level) { return static_cast<uint16_t>(level * 257); }, false, 0xFF808080},
        // The video layer's ramp at gamma 0.5 falls short of identity by less than a level.
        {"just under identity", [](uint32_t level) { return static_cast<uint16_t>(level > 0 ? level * 257 - 1 : 0); },
         false, 0xFF808080},
        {"level 128 raised", [](uint32_t level) { return static_cast<uint16_t>((level == 128 ? 129 : level) * 257); },
         true, 0xFF818181},
    };
    for (const Case& c : cases) {
        uint16_t ramp[3][osGpuSwapChain::kRampSize];
        for (uint32_t level = 0; level < osGpuSwapChain::kRampSize; ++level) {
            ramp[0][level] = ramp[1][level] = ramp[2][level] = c.entry(level);
        }
        SwapChain().SetGammaRamp(ramp);
        EXPECT_EQ(SwapChain().IsRampDrawn(), c.drawn) << c.name;
        PaintBackBuffer(0xFF808080);
        EXPECT_EQ(SwapChain().Present(0, 0), osGpuResult_Ok);
        EXPECT_EQ(WindowPixel(5, 5), 0xFF00FF00u) << c.name; // the top rows stay on top
        EXPECT_EQ(WindowPixel(5, 40), c.shown) << c.name;
    }
}

// A copied back buffer of another size than the window's is stretched over it.
TEST_F(osGpuSwapChainTest, ACopiedBackBufferIsStretchedOverTheWindow)
{
    ASSERT_FALSE(SwapChain().IsRampDrawn());
    ASSERT_EQ(SwapChain().ResizeBuffers(2, kSize / 2, kSize / 2, osGpuFormat::B8G8R8A8_UNORM, 0), osGpuResult_Ok);
    PaintBackBuffer(0xFF4080FF); // its top 16 of 32 rows green: the window's top 32 of 64
    EXPECT_EQ(SwapChain().Present(0, 0), osGpuResult_Ok);
    EXPECT_EQ(WindowPixel(kSize - 5, 5), 0xFF00FF00u);
    EXPECT_EQ(WindowPixel(kSize - 5, 40), 0xFF4080FFu);
}

TEST_F(osGpuSwapChainTest, ATestPresentShowsNothing)
{
    PaintBackBuffer(0xFF4080FF);
    EXPECT_EQ(SwapChain().Present(0, 0), osGpuResult_Ok);
    const uint32_t shown = WindowPixel(5, 40);
    m_backBufferTarget.reset();
    PaintBackBuffer(0xFF000000);
    EXPECT_EQ(SwapChain().Present(1, osGpuPresent_Test), osGpuResult_Ok);
    EXPECT_EQ(WindowPixel(5, 40), shown);
}

TEST_F(osGpuSwapChainTest, AfterTheWindowIsGoneNothingIsShownAndTheGameIsAskedOnceToQuit)
{
    PaintBackBuffer(0xFF4080FF);
    EXPECT_EQ(SwapChain().Present(0, 0), osGpuResult_Ok);
    const uint32_t shown = WindowPixel(5, 40);
    SDL_FlushEvent(SDL_QUIT);
    osGpuWindowWatch::MarkGone();
    const GpuLogCapture log;
    m_backBufferTarget.reset();
    PaintBackBuffer(0xFF000000);
    EXPECT_EQ(SwapChain().Present(0, 0), osGpuResult_Ok);
    EXPECT_EQ(SwapChain().Present(0, 0), osGpuResult_Ok);
    EXPECT_EQ(WindowPixel(5, 40), shown) << "the window's drawable is not touched";
    SDL_Event events[2];
    EXPECT_EQ(SDL_PeepEvents(events, 2, SDL_GETEVENT, SDL_QUIT, SDL_QUIT), 1);
    EXPECT_EQ(log.CountContaining("the window was destroyed by another program"), 1u);
    osGpuWindowWatch::Watch(nullptr); // the next device watches its own window
    EXPECT_FALSE(osGpuWindowWatch::IsGone());
}

TEST_F(osGpuSwapChainTest, AnInjectedResultIsReturnedOnceAndOnlyRemovalOrResetLoseTheDevice)
{
    struct Case {
        osGpuResult injected;
        bool lost;
    };
    const Case cases[] = {
        {osGpuResult_DeviceRemoved, true},
        {osGpuResult_DeviceReset, true},
        {0x887A000A, false}, // was still drawing: the frame is skipped
    };
    for (const Case& c : cases) {
        const uint64_t generation = Device().GetGeneration();
        SwapChain().InjectPresentResult(c.injected);
        EXPECT_EQ(SwapChain().Present(0, osGpuPresent_Test), c.injected);
        EXPECT_EQ(Device().GetGeneration() != generation, c.lost) << std::hex << c.injected;
        // A lost back buffer stays lost until the buffers are made again.
        EXPECT_EQ(SwapChain().Present(0, 0), c.lost ? osGpuResult_DeviceRemoved : osGpuResult_Ok);
        SwapChain().ResizeBuffers(2, 0, 0, osGpuFormat::B8G8R8A8_UNORM, 0);
        EXPECT_EQ(SwapChain().Present(0, 0), osGpuResult_Ok);
    }
}

TEST_F(osGpuSwapChainTest, ResizeMakesANewBackBufferOfTheNewSize)
{
    EXPECT_EQ(SwapChain().GetBuffer(1), nullptr);
    EXPECT_EQ(SwapChain().ResizeBuffers(2, 32, 16, osGpuFormat::B8G8R8A8_UNORM, 0), osGpuResult_Ok);
    const osGpuTexture* buffer = SwapChain().GetBuffer(0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetDesc().width, 32u);
    EXPECT_EQ(buffer->GetDesc().height, 16u);
    EXPECT_EQ(buffer->GetDesc().format, osGpuFormat::B8G8R8A8_UNORM);
    EXPECT_EQ(SwapChain().Present(0, 0), osGpuResult_Ok);
    const GpuLogCapture log;
    EXPECT_EQ(SwapChain().ResizeBuffers(2, 20000, 16, osGpuFormat::B8G8R8A8_UNORM, 0), osGpuResult_InvalidCall);
    EXPECT_EQ(SwapChain().GetBuffer(0), buffer); // the old one stays
    EXPECT_EQ(SwapChain().Present(0, 0), osGpuResult_Ok);
}

TEST(osGpuSwapChainPoisonTest, APresentedBackBufferIsPoisonedWhenAsked)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    osGpuDevice::PrepareWindow();
    SDL_Window* window = SDL_CreateWindow("poison", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    {
        const std::unique_ptr<osGpuDevice> device = osGpuDevice::Create(window, 16, 16, true);
        ASSERT_NE(device, nullptr);
        osGpuTexture* backBuffer = device->GetSwapChain().GetBuffer(0);
        EXPECT_EQ(device->GetSwapChain().Present(0, 0), osGpuResult_Ok);
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(device->GetImmediateContext().ReadPixels(*backBuffer, &pixels));
        EXPECT_EQ(static_cast<size_t>(std::count(pixels.begin(), pixels.end(), osGpuSwapChain::kPoison)), pixels.size());
    }
    SDL_DestroyWindow(window);
}
