/*
 * Checks with googletest how eVideo and eVideoPlatform pace, draw and present frames. The plain
 * tests run without opening the platform; where they call Flip, a fake clock replaces real waiting
 * and a journal keeps the time of each present. eVideoFrameTest opens the platform in a small
 * window, draws ColourQuads and reads pixels back, while eVideoRecordedTest puts a recording
 * device under the platform and compares its calls as text. Much of the state is static in eVideo
 * and eVideoPlatform, so what one test changes must be put back for the next. Device objects have
 * to be released before Uninitialize.
 */
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/view/eCamera.h"
#include "support/DataFileTestSupport.h"
#include "support/FrameClockTestSupport.h"

#include "cFoundation/system/cCommandLine.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuInputLayout.h"
#include "osGpu/osGpuRecorder.h"
#include "osGpu/osGpuShader.h"
#include "osGpu/osGpuState.h"
#include "osGpu/osGpuSwapChain.h"
#include "osGpu/osGpuTarget.h"
#include "osGpu/osGpuTexture.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

// Side of the square test window in pixels. The command line in eVideoFrameTest::SetUp spells the
// same 64 as text, so the two must change together.
constexpr int kFrameWindowSize = 64;
// Opaque black as 0xAARRGGBB. A cleared stencil texture is expected to read back as this word,
// alpha included.
constexpr uint32_t kBlack = 0xFF000000;

// Length of one pace slot in clock ticks, worked out from the configuration on each call so that
// the tests follow the configured frame time instead of a literal.
uint64_t FrameTicks()
{
    return cSecondsToTicks(eConfigBase::GetMaxFrameTime());
}

} // namespace

TEST(eVideoPaceTest, EarlyFramesKeepAnExactCadenceWithoutDrift)
{
    const FakeFrameClock clock;
    PresentJournal journal;
    const uint64_t start = FakeFrameClock::Now();
    for (int frame = 0; frame < 100; ++frame) {
        // Ten milliseconds must stay below the frame time, or the frames would count as late and
        // the slots would move.
        FakeFrameClock::Advance(FakeFrameClock::Ms(10)); // the frame's own work
        eVideo::Flip();
    }
    ASSERT_EQ(journal.m_presents.size(), 100u);
    // The first slot begins at the first Flip; each present lands within one wait step
    // after its slot, and the slots never slip.
    const uint64_t firstSlot = start + FakeFrameClock::Ms(10);
    // With k = 0 the slot ends one frame after the first Flip began, with k = 99 a hundred frames
    // after it. Timing each frame from the previous present would add up the overshoot of every
    // wait and break the upper bound within the 100 frames.
    for (size_t k = 0; k < journal.m_presents.size(); ++k) {
        const uint64_t slot = firstSlot + (k + 1) * FrameTicks();
        EXPECT_GE(journal.m_presents[k], slot) << k;
        EXPECT_LT(journal.m_presents[k], slot + FakeFrameClock::Step()) << k;
    }
}

// Lateness is not made up by shortening later frames: the slot after a late present is measured
// from that present, not from the old cadence.
TEST(eVideoPaceTest, ALateFrameIsPresentedAtOnceAndTheNextSlotStartsThen)
{
    const FakeFrameClock clock;
    PresentJournal journal;
    eVideo::Flip(); // starts the pace
    // The test relies on 50 ms being longer than what is left of the slot, so that the second Flip
    // finds its slot already over.
    FakeFrameClock::Advance(FakeFrameClock::Ms(50));
    const uint64_t lateEnd = FakeFrameClock::Now();
    const int waits = FakeFrameClock::s_waits;
    eVideo::Flip();
    EXPECT_EQ(FakeFrameClock::s_waits, waits + 1); // one yield, no waiting
    // The single yield moves the fake clock by one step, which is why the present lands one step
    // after lateEnd and not on it. Index 0 holds the present of the Flip that started the pace.
    EXPECT_EQ(journal.m_presents[1], lateEnd + FakeFrameClock::Step());
    FakeFrameClock::Advance(FakeFrameClock::Ms(10));
    eVideo::Flip();
    const uint64_t slot = journal.m_presents[1] + FrameTicks();
    EXPECT_GE(journal.m_presents[2], slot);
    EXPECT_LT(journal.m_presents[2], slot + FakeFrameClock::Step());
}

TEST(eVideoPaceTest, EachWaitStepIsToldTheTicksLeftToTheSlotAndALateFrameNone)
{
    const FakeFrameClock clock;
    PresentJournal journal;
    const uint64_t start = FakeFrameClock::Now();
    eVideo::Flip(); // starts the pace and waits out its first frame
    FakeFrameClock::Advance(FakeFrameClock::Ms(10));
    // The first Flip opens its slot at start and ends it one frame later; the second slot follows
    // directly, so it ends two frames after start whatever the first wait overshot.
    const uint64_t slot = start + 2 * FrameTicks();
    eVideo::Flip();
    // The last step began less than one step before the slot.
    EXPECT_GT(FakeFrameClock::s_lastTicksLeft, 0u);
    // More than one step left would have led to another wait, and nothing left would have ended
    // the loop, so the last value lies above 0 and at most at one step.
    EXPECT_LE(FakeFrameClock::s_lastTicksLeft, FakeFrameClock::Step());
    // The last wait began one step before the present. Adding the ticks it was told were left must
    // give the slot exactly, which proves the value is measured from the clock at that moment.
    EXPECT_EQ(journal.m_presents[1] - FakeFrameClock::Step() + FakeFrameClock::s_lastTicksLeft, slot);
    // Two whole frames of work put the clock past the slot. The ticks are unsigned, so the time
    // left has to be clamped to 0 and not wrap to a huge wait.
    FakeFrameClock::Advance(2 * FrameTicks());
    eVideo::Flip();
    EXPECT_EQ(FakeFrameClock::s_lastTicksLeft, 0u);
}

// The default wait sleeps through all but the last kPaceYieldSeconds of what is left, and
// yields through that last part: it never sleeps past the slot.
TEST(eVideoPaceTest, ThePaceSleepsAllButItsYieldingMargin)
{
    const uint64_t margin = cSecondsToTicks(eVideo::kPaceYieldSeconds);
    // The cases sit on both sides of the margin. At or below it the sleep is 0, where a bare
    // unsigned subtraction would wrap for margin / 2; one tick above it, exactly one tick is
    // slept.
    const struct {
        uint64_t ticksLeft;
        uint64_t sleep;
    } kCases[] = {
        {0, 0},
        {margin / 2, 0},
        {margin, 0},
        {margin + 1, 1},
        {FrameTicks(), FrameTicks() - margin},
    };
    for (const auto& test : kCases) {
        EXPECT_EQ(eVideo::PaceSleepTicks(test.ticksLeft), test.sleep) << test.ticksLeft;
    }
}

TEST(eVideoPaceTest, AFlipGivesTheRegistrarsTheirFrameAndZeroesTheStatistics)
{
    const FakeFrameClock clock;
    PresentJournal journal;
    // Non-zero counts are planted so that the zeroes after Flip can only come from the reset.
    eVideo::s_nDrawCalls = 5;
    eVideo::s_nRenderedVerts = 9;
    // Both counters are compared with their values before the Flip, because earlier tests in the
    // same process have already moved them.
    const int frame = eVideo::GetCurFrame();
    const int time = eVideo::GetEngineTime();
    eVideo::Flip();
    EXPECT_EQ(journal.m_presents.size(), 1u);
    EXPECT_EQ(eVideo::s_nDrawCalls, 0);
    EXPECT_EQ(eVideo::s_nRenderedVerts, 0);
    EXPECT_EQ(eVideo::GetCurFrame(), frame + 1);
    // The nominal frame time of 1 / 29.97 s, in ticks of 1/600 s.
    EXPECT_EQ(eVideo::GetEngineTime(), time + 20);
}

// The pair gives a visibility of offset + scale * distance: 1 is unfogged, 0 fully fogged. For 10
// to 110 the scale is -1 / (110 - 10) = -0.01 and the offset 110 / 100 = 1.1.
TEST(eVideoFogTest, ThePairFadesLinearlyFromNearToFar)
{
    struct Case {
        bool enabled;
        float fogNear;
        float fogFar;
        float scale;
        float offset;
    };
    // Disabled fog yields scale 0 and offset 1, so the result is 1 at any distance. Equal near and
    // far distances would divide by zero; they yield 0 and 0 instead, which is full fog
    // everywhere.
    for (const Case& c : {Case {false, 10.0f, 110.0f, 0.0f, 1.0f}, Case {true, 10.0f, 110.0f, -0.01f, 1.1f},
             Case {true, 50.0f, 50.0f, 0.0f, 0.0f}}) {
        const eVideo::FogPair pair = eVideo::MakeFogPair(c.enabled, c.fogNear, c.fogFar);
        EXPECT_FLOAT_EQ(pair.scale, c.scale) << c.enabled << " " << c.fogNear << " " << c.fogFar;
        EXPECT_FLOAT_EQ(pair.offset, c.offset) << c.enabled << " " << c.fogNear << " " << c.fogFar;
    }
    const eVideo::FogPair pair = eVideo::MakeFogPair(true, 10.0f, 110.0f);
    EXPECT_FLOAT_EQ(pair.offset + pair.scale * 10.0f, 1.0f);
    // Halfway, at 60, 1.1 - 0.6 gives 0.5. A fixed tolerance is used here and at the far end
    // because the subtraction can leave a rounding residue, and EXPECT_FLOAT_EQ allows almost none
    // around 0.
    EXPECT_NEAR(pair.offset + pair.scale * 60.0f, 0.5f, 1e-6f);
    EXPECT_NEAR(pair.offset + pair.scale * 110.0f, 0.0f, 1e-6f);

    // A camera fogs through its fog flag and distances; none fogs nothing.
    eCamera camera;
    camera.SetFogInfo(10.0f, 110.0f, eColor(0xFFFFFFFF));
    // The first argument holds the flags to set and the second those to clear, as the opposite
    // call below shows.
    camera.SetFlags(eCamera::kCameraFlag_Fog, 0);
    eVideo::SetFogInfo(&camera);
    EXPECT_EQ(eVideo::s_fogConst, pair);
    camera.SetFlags(0, eCamera::kCameraFlag_Fog);
    eVideo::SetFogInfo(&camera);
    EXPECT_EQ(eVideo::s_fogConst, eVideo::FogPair {});
    // Fog is switched on first so that the null camera has something to undo; the pair left by the
    // previous check was already the default one.
    eVideo::SetFogInfo(true, 10.0f, 110.0f);
    eVideo::SetFogInfo(nullptr);
    EXPECT_EQ(eVideo::s_fogConst, eVideo::FogPair {});
}

TEST(eVideoModeTest, OnlyAChangedModeIsLoggedWithItsName)
{
    const LogCapture log;
    // This call logs nothing, as the first expected message is PAL's. The test therefore needs
    // NTSC to be the mode on entry, and its last call leaves NTSC behind again.
    eVideo::SetDefaultVideoMode();
    eVideo::SetVideoMode(eVideo::kPAL);
    eVideo::SetVideoMode(eVideo::kPAL);
    eVideo::SetVideoMode(static_cast<eVideo::eVideoMode>(7));
    eVideo::SetDefaultVideoMode();
    EXPECT_EQ(log.Messages(), (std::vector<std::string> {"Video Mode set to [PAL]", "Video Mode set to [???]",
                               "Video Mode set to [NTSC]"}));
    EXPECT_EQ(eVideo::GetVideoMode(), eVideo::kNTSC);
}

TEST(eVideoFloatingPointTest, TheOptionFpxTrapsFaultsAfterEachFrame)
{
    // The run without the option comes first and proves that a frame leaves the trap mask as it
    // was found.
    for (const char* commandLine : {"game", "game /fpx"}) {
        cSetCommandLine(commandLine);
        // The trap mask belongs to the thread and outlives the test, so it is saved before the
        // frame and put back before anything is checked.
        const int savedExcept = fegetexcept();
#if defined(__SSE__)
        const unsigned int savedCsr = _mm_getcsr();
#endif
        eVideo::BeginFrame();
        eVideo::EndFrame();
        const int trapped = fegetexcept();
        // Traps are taken down before the expectations run, so that ordinary arithmetic in the
        // test or in googletest cannot raise a signal. feenableexcept only adds traps, so all are
        // disabled first and the saved ones enabled after.
        fedisableexcept(FE_ALL_EXCEPT);
        feenableexcept(savedExcept);
#if defined(__SSE__)
        // The two calls above do not touch the denormal mask, since it is not part of
        // FE_ALL_EXCEPT, so this still reads what EndFrame left.
        const unsigned int csr = _mm_getcsr();
        _mm_setcsr(savedCsr);
#endif
        cSetCommandLine(nullptr);
        const bool fpx = std::string(commandLine).find("fpx") != std::string::npos;
        EXPECT_EQ(trapped, fpx ? FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW : savedExcept) << commandLine;
#if defined(__SSE__)
        // In MXCSR a set mask bit suppresses its exception, so a cleared denormal bit means that
        // denormal operands trap.
        EXPECT_EQ((csr & _MM_MASK_DENORM) == 0, fpx) << commandLine;
#endif
    }
}

namespace {

// Solid-coloured rectangles at a depth, drawn through the platform: the device objects
// are made on the open device and must go before it.
class ColourQuads {
public:
    // Uses the device that is open at that moment, so the tests construct it inside a frame, while
    // the device is locked, and after any rebuild.
    ColourQuads()
    {
        osGpuDevice& device = *eVideoPlatform::GetDevice();
        m_vertexShader = device.CreateShader({"ColourVertex", osGpuStage::Vertex, "", kVertexSource, {}});
        m_pixelShader = device.CreateShader({"ColourPixel", osGpuStage::Pixel, "", kPixelSource, {}});
        // Each vertex is two vectors of four floats: the position at byte 0 and the colour at byte
        // 16, 32 bytes together. kStride and the order of the floats in Draw must match this.
        const osGpuInputElementDesc elements[] = {
            {"POSITION", 0, osGpuFormat::R32G32B32A32_FLOAT, 0, 0},
            {"COLOR", 0, osGpuFormat::R32G32B32A32_FLOAT, 0, 16},
        };
        m_layout = device.CreateInputLayout(elements, 2, *m_vertexShader);
        // Created without contents, since every Draw fills the whole buffer before using it.
        m_vertices = device.CreateBuffer({kVertices * kStride, osGpuBind_VertexBuffer}, nullptr);
    }

    // Pixel columns x0..x1 over the whole height, at depth z, in colour (0xAARRGGBB).
    void Draw(int x0, int x1, float z, uint32_t colour)
    {
        // Maps a pixel edge to clip space from -1 to 1: in the 64-pixel window column 0 becomes
        // -1, 32 becomes 0 and 64 becomes 1. x1 is therefore the edge after the last column drawn.
        const float left = 2.0f * static_cast<float>(x0) / kFrameWindowSize - 1.0f;
        const float right = 2.0f * static_cast<float>(x1) / kFrameWindowSize - 1.0f;
        const float r = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
        const float g = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
        const float b = static_cast<float>(colour & 0xFF) / 255.0f;
        const float a = static_cast<float>(colour >> 24) / 255.0f;
        // Two triangles share the diagonal from top left to bottom right and wind the same way, so
        // a cull mode treats both halves of the quad alike.
        const float corners[][2] = {{left, 1}, {right, 1}, {right, -1}, {left, 1}, {right, -1}, {left, -1}};
        std::vector<float> data;
        for (const auto& corner : corners) {
            // With w at 1 the perspective division changes nothing, so z arrives as the depth. Six
            // corners of eight floats are 192 bytes, exactly the size that is mapped below.
            data.insert(data.end(), {corner[0], corner[1], z, 1.0f, r, g, b, a});
        }
        osGpuContext& context = *eVideoPlatform::GetDeviceContext();
        void* const mapped = context.Map(m_vertices.get(), osGpuMap::WriteDiscard, 0, kVertices * kStride);
        // A fatal failure returns from Draw alone; the calling test goes on, already marked as
        // failed.
        ASSERT_NE(mapped, nullptr);
        std::copy(data.begin(), data.end(), static_cast<float*>(mapped));
        context.Unmap(m_vertices.get());
        context.IASetInputLayout(m_layout.get());
        osGpuBuffer* const buffers[] = {m_vertices.get()};
        const uint32_t strides[] = {kStride};
        const uint32_t offsets[] = {0};
        context.IASetVertexBuffers(0, 1, buffers, strides, offsets);
        context.IASetPrimitiveTopology(osGpuTopology::TriangleList);
        context.VSSetShader(m_vertexShader.get());
        context.PSSetShader(m_pixelShader.get());
        context.Draw(kVertices, 0);
    }

private:
    static constexpr uint32_t kVertices = 6;
    static constexpr uint32_t kStride = 32;
    // The vertex colour travels through vColor and the pixel shader returns it unchanged, so with
    // blending off the target holds the exact colour passed to Draw and tests can compare whole
    // words.
    static constexpr const char* kVertexSource = R"(layout(location = POSITION) in vec4 inPosition;
layout(location = COLOR) in vec4 inColour;
vec4 vsMain()
{
    vColor = inColour;
    return inPosition;
}
)";
    static constexpr const char* kPixelSource = R"(vec4 psMain()
{
    return vColor;
}
)";

    std::unique_ptr<osGpuShader> m_vertexShader;
    std::unique_ptr<osGpuShader> m_pixelShader;
    std::unique_ptr<osGpuInputLayout> m_layout;
    std::unique_ptr<osGpuBuffer> m_vertices;
};

// The platform open in a 64×64 window, with a journal of presented frames and the fake
// clock, so that Flip does not wait.
class eVideoFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The command line has to be in place before Initialize, whose arguments carry no window
        // size.
        cSetCommandLine("game /width 64 /height 64 /windowed");
        // If this fails, googletest skips the test body but still runs TearDown.
        ASSERT_TRUE(eVideoPlatform::Initialize(nullptr, nullptr, nullptr));
        eVideo::SetFullscreenViewport({0, 0, kFrameWindowSize, kFrameWindowSize});
    }

    void TearDown() override
    {
        // Not every test makes quads. Those that exist are released under the device lock and
        // before Uninitialize, while the device that made them is still there.
        if (m_quads != nullptr) {
            eVideoPlatform::LockDevice(true);
            m_quads.reset();
            eVideoPlatform::LockDevice(false);
        }
        eVideoPlatform::Uninitialize();
        eVideo::SetFullscreenViewport({});
        // These statics survive Uninitialize. 1920 × 1080 is the size the stencil texture test
        // expects at start-up, so a size left by one test would fail another.
        eVideoPlatform::s_nStencilWidth = 1920;
        eVideoPlatform::s_nStencilHeight = 1080;
        eVideoPlatform::s_viewport = {};
        cSetCommandLine(nullptr);
    }

    static std::vector<uint32_t> Read(const osGpuTexture& texture)
    {
        std::vector<uint32_t> pixels;
        // A function that returns a value cannot use ASSERT. A failed read may return an empty
        // vector, in which CountOthers finds no differing pixel, so this expectation is what
        // reports the failure.
        EXPECT_TRUE(eVideoPlatform::GetDeviceContext()->ReadPixels(texture, &pixels));
        return pixels;
    }

    // Pixels of columns x0..x1 that are not word.
    static size_t CountOthers(const std::vector<uint32_t>& pixels, int width, int x0, int x1, uint32_t word)
    {
        size_t others = 0;
        for (size_t index = 0; index < pixels.size(); ++index) {
            // Pixels are stored row by row: in a 64-wide image index 130 is row 2, column 2.
            // Column x1 itself is not counted.
            const int x = static_cast<int>(index % static_cast<size_t>(width));
            others += x >= x0 && x < x1 && pixels[index] != word ? 1 : 0;
        }
        return others;
    }

    // Compares the bound views by address; a null depth expects that no depth target is bound at
    // all.
    static void ExpectBound(const osGpuTarget* colour, const osGpuTarget* depth)
    {
        osGpuTarget* boundColour = nullptr;
        osGpuTarget* boundDepth = nullptr;
        eVideoPlatform::GetDeviceContext()->OMGetRenderTargets(1, &boundColour, &boundDepth);
        EXPECT_EQ(boundColour, colour);
        EXPECT_EQ(boundDepth, depth);
    }

    // As members, the clock and the journal exist before SetUp runs and last until after TearDown,
    // so the platform never starts or stops on the real clock.
    const FakeFrameClock m_clock;
    PresentJournal m_journal;
    std::unique_ptr<ColourQuads> m_quads;
};

} // namespace

TEST_F(eVideoFrameTest, AFrameClearsTheWholeTargetWhateverTheViewportAndPresents)
{
    eVideo::BeginFrame();
    EXPECT_TRUE(eVideoPlatform::IsDeviceLocked());
    ExpectBound(eVideoPlatform::s_pRenderTarget.get(), eVideoPlatform::s_pDepthStencil.get());
    eVideo::SetViewport(nullptr);
    const eViewport quarter {0, 0, kFrameWindowSize / 2, kFrameWindowSize / 2};
    // The clear is given a quarter of the window and must still fill all of it, which the read of
    // all 64 columns confirms.
    eVideo::Clear(true, true, 0xFF3366CC, 1.0f, &quarter);
    const std::vector<uint32_t> pixels = Read(*eVideoPlatform::s_pRenderTargetTex);
    EXPECT_EQ(CountOthers(pixels, kFrameWindowSize, 0, kFrameWindowSize, 0xFF3366CC), 0u);
    eVideo::EndFrame();
    EXPECT_FALSE(eVideoPlatform::IsDeviceLocked());
    // EndFrame must leave no texture recorded as current, or the next frame could refer to one
    // that has since been destroyed.
    for (const eTexture* texture : eVideoPlatform::s_pCurTexture) {
        EXPECT_EQ(texture, nullptr);
    }
    const int frame = eVideo::GetCurFrame();
    eVideo::Flip();
    EXPECT_EQ(m_journal.m_presents.size(), 1u);
    EXPECT_EQ(eVideo::GetCurFrame(), frame + 1);
    EXPECT_EQ(eVideoPlatform::GetDevice()->GetStaleUses(), 0u);
}

TEST_F(eVideoFrameTest, FlushPresentsNoEmptyFrameAndALostDeviceIsRebuiltByFlip)
{
    const int flushedFrame = eVideo::GetCurFrame();
    eVideo::Flush();
    EXPECT_TRUE(m_journal.m_presents.empty()) << "a present of nothing drawn shows a black frame";
    EXPECT_EQ(eVideo::GetCurFrame(), flushedFrame);

    const osGpuTexture* const backBuffer = eVideoPlatform::s_pRenderTargetTex;
    eVideoPlatform::LockDevice(true);
    // Makes the present inside the coming Flip report a removed device, which sends Flip down its
    // rebuild path without a real device loss.
    eVideoPlatform::GetSwapChain()->InjectPresentResult(osGpuResult_DeviceRemoved);
    eVideoPlatform::LockDevice(false);
    eVideo::BeginFrame();
    eVideo::SetViewport(nullptr);
    eVideo::EndFrame();
    eVideo::Flip();
    EXPECT_EQ(m_journal.m_presents.size(), 1u); // the frame still advances
    // The rebuilt device draws the next frame through the same viewport.
    eVideo::BeginFrame();
    // Built after the rebuild on purpose: shaders and buffers belong to the device that made them,
    // and ones from before the loss could not be used here.
    m_quads = std::make_unique<ColourQuads>();
    eVideo::SetViewport(nullptr);
    eVideo::Clear(true, true, kBlack, 1.0f, nullptr);
    m_quads->Draw(0, kFrameWindowSize, 0.5f, 0xFF00FF00);
    EXPECT_EQ(
        CountOthers(Read(*eVideoPlatform::s_pRenderTargetTex), kFrameWindowSize, 0, kFrameWindowSize, 0xFF00FF00), 0u);
    eVideo::EndFrame();
    EXPECT_EQ(eVideoPlatform::GetDevice()->GetStaleUses(), 0u);
    // The old address is only compared, never followed; a different texture shows that the rebuild
    // really took place.
    EXPECT_NE(eVideoPlatform::s_pRenderTargetTex, backBuffer);
}

TEST_F(eVideoFrameTest, TheViewportSkipsTheDeviceWhenUnchangedAndTheScissorAlwaysRemakesItsState)
{
    eVideo::BeginFrame();
    osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    const auto deviceViewport = [&context]() {
        osGpuViewport viewport;
        uint32_t count = 1;
        context.RSGetViewports(&count, &viewport);
        return viewport;
    };
    const eViewport half {8, 4, 32, 16};
    eVideo::SetViewport(&half);
    EXPECT_EQ(deviceViewport(), (osGpuViewport {8, 4, 32, 16, 0, 1}));
    const osGpuViewport elsewhere {1, 1, 2, 2, 0, 1};
    // Changes the device behind eVideo's back. If the next SetViewport made a device call, this
    // rectangle would be replaced, so its survival proves the call was skipped.
    context.RSSetViewports(1, &elsewhere);
    eVideo::SetViewport(&half); // the rectangle set last: no device call
    EXPECT_EQ(deviceViewport(), elsewhere);
    // A null rectangle stands for the full-screen viewport, here the whole window.
    eVideo::SetViewport(nullptr);
    EXPECT_EQ(deviceViewport(), (osGpuViewport {0, 0, kFrameWindowSize, kFrameWindowSize, 0, 1}));
    eViewport viewport;
    eVideo::GetViewport(&viewport);
    EXPECT_EQ(viewport, (eViewport {0, 0, kFrameWindowSize, kFrameWindowSize}));

    eVideo::SetScissor(&half);
    EXPECT_TRUE(eVideoPlatform::s_pRasterizerState->GetDesc().scissorEnable);
    eViewport scissor;
    eVideo::GetScissor(&scissor);
    EXPECT_EQ(scissor, half);
    // Dropping the state makes the remake visible: a SetScissor that skipped its work would leave
    // the pointer null.
    eVideoPlatform::s_pRasterizerState = nullptr;
    eVideo::SetScissor(nullptr);
    ASSERT_NE(eVideoPlatform::s_pRasterizerState, nullptr);
    EXPECT_FALSE(eVideoPlatform::s_pRasterizerState->GetDesc().scissorEnable);
    eVideo::GetScissor(&scissor);
    EXPECT_EQ(scissor, (eViewport {0, 0, kFrameWindowSize, kFrameWindowSize}));
    eVideo::EndFrame();
}

TEST_F(eVideoFrameTest, AlphaSwitchesStayOffWhileTheOverdrawViewIsOn)
{
    eVideo::BeginFrame();
    // While the overdraw view is on, both switches are ignored: blending stays off and alpha
    // writing stays on, whatever is asked.
    eVideo::s_bOverdrawView = true;
    eVideo::SetAlphaBlendEnable(true);
    eVideo::SetAlphaWriteEnable(false);
    EXPECT_FALSE(eVideoPlatform::s_bAlphaBlendEnable);
    EXPECT_TRUE(eVideoPlatform::s_bAlphaWriteEnable);
    eVideo::s_bOverdrawView = false;
    // Requests made during the overdraw view are not remembered, so both are repeated here and now
    // reach the blend state. Mask 7 is binary 0111, the alpha bit being the one cleared.
    eVideo::SetAlphaBlendEnable(true);
    eVideo::SetAlphaWriteEnable(false);
    EXPECT_TRUE(eVideoPlatform::s_pBlendState->GetDesc().blendEnable);
    EXPECT_EQ(eVideoPlatform::s_pBlendState->GetDesc().renderTargetWriteMask, 7);
    eVideo::SetFlippedBFCMode(true);
    EXPECT_TRUE(eVideoPlatform::IsFlippedBFCMode());
    // Set back because the mode is static and would carry over into later tests.
    eVideo::SetFlippedBFCMode(false);
    eVideo::EndFrame();
}

TEST_F(eVideoFrameTest, StencilSwitchesNestOnceAndRestoreTheTargetWithItsDepth)
{
    eVideo::BeginFrame();
    eVideo::SetViewport(nullptr);
    eVideoPlatform::EnableStencil(true, false);
    // Switching in twice still counts as one, so a single switch out is enough to return to the
    // scene.
    eVideoPlatform::EnableStencil(true, false);
    EXPECT_EQ(eVideoPlatform::s_nStencilEnableCount, 1);
    // Volumes are depth-tested against the scene without writing its depth.
    ExpectBound(eVideoPlatform::s_pStencilView.get(), eVideoPlatform::s_pDepthStencilReadOnly.get());
    EXPECT_TRUE(eVideoPlatform::s_pDepthStencilReadOnly->IsReadOnlyDepth());
    eVideoPlatform::EnableStencil(false, false);
    ExpectBound(eVideoPlatform::s_pRenderTarget.get(), eVideoPlatform::s_pDepthStencil.get());
    // A second switch out leaves whatever is bound alone.
    osGpuTarget* const stencil = eVideoPlatform::s_pStencilView.get();
    // Binds the stencil view without depth, a state no switch would produce. Were the second
    // switch out to bind the scene target again, the check below would see it.
    eVideoPlatform::GetDeviceContext()->OMSetRenderTargets(1, &stencil, nullptr);
    eVideoPlatform::EnableStencil(false, false);
    ExpectBound(stencil, nullptr);
    eVideo::EndFrame();
}

TEST_F(eVideoFrameTest, BeginStencilLeavesAClearedTextureAndTheSceneTargetBound)
{
    for (const int pass : {0, 1}) {
        SCOPED_TRACE(pass);
        eVideo::BeginFrame();
        eVideoPlatform::EnableStencil(true, false);
        // Fills the stencil texture with green, so that a BeginStencil that cleared nothing could
        // not pass on a texture that was already black.
        eVideo::Clear(true, false, 0xFF00FF00, 1.0f, nullptr);
        eVideoPlatform::EnableStencil(false, false);
        eVideo::BeginStencil(pass);
        EXPECT_EQ(CountOthers(Read(*eVideoPlatform::s_pStencil), kFrameWindowSize, 0, kFrameWindowSize, kBlack), 0u);
        ExpectBound(eVideoPlatform::s_pRenderTarget.get(), eVideoPlatform::s_pDepthStencil.get());
        EXPECT_EQ(eVideoPlatform::s_nStencilEnableCount, 0);
        eVideo::EndStencil();
        eVideo::EndFrame();
    }
}

TEST_F(eVideoFrameTest, TheStencilTextureFollowsTheFullscreenSizeAndTheRebuildWithoutStaleViews)
{
    // The reference is read again after Reinitialize, so the test relies on the rebuild keeping
    // the same osGpuDevice object.
    const osGpuDevice& device = *eVideoPlatform::GetDevice();
    // Counts textures destroyed while a view on them still existed. The same count at the end
    // means that each resize and the rebuild let go of the view before the texture.
    const uint32_t destroyedWithViews = device.GetTexturesDestroyedWithTargets();
    const auto expectSize = [](uint32_t width, uint32_t height) {
        EXPECT_EQ(eVideoPlatform::s_pStencil->GetDesc().width, width);
        EXPECT_EQ(eVideoPlatform::s_pStencil->GetDesc().height, height);
        EXPECT_EQ(eVideoPlatform::s_pStencilView->GetTexture(), eVideoPlatform::s_pStencil.get());
        EXPECT_EQ(eVideoPlatform::s_pStencilViewport,
            (osGpuViewport {0, 0, static_cast<float>(width), static_cast<float>(height), 0, 1}));
    };
    // Start-up makes it at the configured stencil size.
    expectSize(1920, 1080);

    // The second size is smaller and not square, so a swapped width and height would show. The
    // sizes are checked after a frame that switches the stencil in, not straight after
    // SetFullscreenViewport.
    for (const eViewport& fullscreen :
        {eViewport {0, 0, kFrameWindowSize, kFrameWindowSize}, eViewport {0, 0, 32, 16}}) {
        eVideo::SetFullscreenViewport(fullscreen);
        eVideo::BeginFrame();
        eVideoPlatform::EnableStencil(true, true);
        eVideoPlatform::EnableStencil(false, false);
        eVideo::EndFrame();
        expectSize(static_cast<uint32_t>(fullscreen.width), static_cast<uint32_t>(fullscreen.height));
    }
    EXPECT_EQ(eVideoPlatform::s_nStencilWidth, 32);

    // A rebuild makes it again at the new buffer size, with its view.
    ASSERT_TRUE(eVideoPlatform::Reinitialize(eVideoPlatform::GetHWnd(), 48, 40, false, false, false));
    expectSize(48, 40);
    short width = 0;
    short height = 0;
    osGpuTexture* texture = nullptr;
    eVideoPlatform::GetStencilTexture(&texture, &width, &height);
    EXPECT_EQ(texture, eVideoPlatform::s_pStencil.get());
    EXPECT_EQ(width, 48);
    EXPECT_EQ(height, 40);
    EXPECT_EQ(device.GetTexturesDestroyedWithTargets(), destroyedWithViews);
}

// The scene's depth is bound read-only while the shadow volumes count: a wall standing in
// a closed volume counts once where the volume's front face is in front of it and its
// back face behind; elsewhere the two faces cancel. The draws after the volumes are still
// depth-tested against the scene.
TEST_F(eVideoFrameTest, ShadowVolumesCountAgainstTheSceneDepthWithoutWritingIt)
{
    // kCount is one volume layer: a single step of 0x40 in green, added by a front face and taken
    // off again by a back face.
    constexpr uint32_t kWall = 0xFF808080;
    constexpr uint32_t kCount = 0xFF004000;
    constexpr uint32_t kLater = 0xFFFF0000;
    eVideo::BeginFrame();
    m_quads = std::make_unique<ColourQuads>();
    eVideo::SetViewport(nullptr);
    eVideo::Clear(true, true, kBlack, 1.0f, nullptr);
    // The wall fills the left half at depth 0.5; the right half keeps the cleared depth of 1.0.
    m_quads->Draw(0, kFrameWindowSize / 2, 0.5f, kWall);

    eVideo::BeginStencil(0);
    eVideoPlatform::EnableStencil(true, false);
    eVideo::SetAlphaBlendEnable(true);
    eVideoPlatform::SetBlendMode(2); // add
    // At 0.3 the front face passes the depth test in both halves, so green becomes 0x40
    // everywhere.
    m_quads->Draw(0, kFrameWindowSize, 0.3f, kCount);
    eVideoPlatform::SetBlendMode(3); // subtract
    // At 0.7 the back face is hidden behind the wall on the left, where 0x40 remains. On the right
    // it passes against 1.0 and 0x40 - 0x40 gives 0.
    m_quads->Draw(0, kFrameWindowSize, 0.7f, kCount);
    eVideoPlatform::EnableStencil(false, false);
    // Blending must be off again before the scene is drawn, or the last quad would mix with the
    // wall or the background instead of replacing it.
    eVideo::SetAlphaBlendEnable(false);
    const std::vector<uint32_t> counts = Read(*eVideoPlatform::s_pStencil);
    EXPECT_EQ(CountOthers(counts, kFrameWindowSize, 0, kFrameWindowSize / 2, kCount), 0u);
    EXPECT_EQ(CountOthers(counts, kFrameWindowSize, kFrameWindowSize / 2, kFrameWindowSize, kBlack), 0u);

    // At 0.6 this quad loses to the wall at 0.5 and wins against 1.0. Had the front face written
    // its 0.3, the quad would be missing on the right as well.
    m_quads->Draw(0, kFrameWindowSize, 0.6f, kLater);
    const std::vector<uint32_t> scene = Read(*eVideoPlatform::s_pRenderTargetTex);
    EXPECT_EQ(CountOthers(scene, kFrameWindowSize, 0, kFrameWindowSize / 2, kWall), 0u);
    // The volume's front face at 0.3 left no depth behind.
    EXPECT_EQ(CountOthers(scene, kFrameWindowSize, kFrameWindowSize / 2, kFrameWindowSize, kLater), 0u);
    eVideo::EndFrame();
}

namespace {

// The platform over a device that records its calls and draws nothing, with the back
// buffer's views, the states and a 64×64 stencil texture.
class eVideoRecordedTest : public testing::Test {
protected:
    // Sets the platform's statics by hand in place of Initialize. The device comes first, as the
    // context, swap chain, views and states are all taken from it, and the whole sequence runs
    // under the device lock.
    void SetUp() override
    {
        eVideoPlatform::LockDevice(true);
        eVideoPlatform::s_pD3DDevice = osGpuDevice::CreateRecording(m_recorder, kFrameWindowSize, kFrameWindowSize);
        ASSERT_NE(eVideoPlatform::s_pD3DDevice, nullptr);
        // The context and the swap chain are owned by the device; these are only pointers into it
        // and end with it.
        eVideoPlatform::s_pD3DDeviceContext = &eVideoPlatform::s_pD3DDevice->GetImmediateContext();
        eVideoPlatform::s_pSwapChain = &eVideoPlatform::s_pD3DDevice->GetSwapChain();
        eVideoPlatform::s_nBufferWidth = kFrameWindowSize;
        eVideoPlatform::s_nBufferHeight = kFrameWindowSize;
        eVideoPlatform::InitializeRTVandDSV(kFrameWindowSize, kFrameWindowSize);
        eVideoPlatform::ResetStates();
        eVideoPlatform::InitializeStencil(kFrameWindowSize, kFrameWindowSize);
        eVideoPlatform::LockDevice(false);
        eVideo::SetFullscreenViewport({0, 0, kFrameWindowSize, kFrameWindowSize});
        // Drops the calls made while setting up, so that a test sees only its own.
        m_recorder.Clear();
    }

    // Uninitialize runs while m_recorder, which the device was created with, is still alive. The
    // full-screen and sync flags are restored because the present test changes them.
    void TearDown() override
    {
        eVideoPlatform::Uninitialize();
        eVideo::SetFullscreenViewport({});
        eVideoPlatform::s_nStencilWidth = 1920;
        eVideoPlatform::s_nStencilHeight = 1080;
        eVideoPlatform::s_bFullscreen = false;
        eVideoPlatform::s_bVSyncEnabled = true;
    }

    static std::string Id(const osGpuResource* resource) { return std::to_string(resource->GetId()); }

    osGpuRecorder m_recorder;
};

} // namespace

TEST_F(eVideoRecordedTest, BeginStencilClearsTheTextureOnceOrTwiceAndBindsTheSceneAgain)
{
    // Records name resources by id. The ids can be taken once, before the loop, because the
    // stencil texture already has the full-screen size and is not made again.
    const std::string stencil = Id(eVideoPlatform::s_pStencilView.get());
    const std::string readOnly = Id(eVideoPlatform::s_pDepthStencilReadOnly.get());
    const std::string scene = Id(eVideoPlatform::s_pRenderTarget.get());
    const std::string depth = Id(eVideoPlatform::s_pDepthStencil.get());
    for (const int pass : {0, 1}) {
        SCOPED_TRACE(pass);
        eVideo::BeginFrame();
        // Discards what BeginFrame recorded, so the list starts with BeginStencil's first call.
        m_recorder.Clear();
        eVideo::BeginStencil(pass);
        std::vector<std::string> expected = {"OMSetRenderTargets 1 " + stencil + " " + readOnly, "RSSetViewports 1"};
        // Pass 0 clears the texture twice, giving seven records; any other pass tried here clears
        // once, giving six.
        if (pass == 0) {
            expected.push_back("ClearRenderTargetView " + stencil);
        }
        for (const char* record : {"RSSetViewports 1", "ClearRenderTargetView ", "OMSetRenderTargets 1 ",
                 "RSSetViewports 1"}) {
            expected.emplace_back(record);
        }
        // Counting from the end finds the two unfinished records in both passes: for seven records
        // they are indices 4 and 5, for six 3 and 4. The last record is the scene's viewport.
        expected[expected.size() - 3] += stencil;
        expected[expected.size() - 2] += scene + " " + depth;
        EXPECT_EQ(m_recorder.GetRecords(), expected);
        eVideo::EndFrame();
    }
}

TEST_F(eVideoRecordedTest, OnlyFullScreenWithVerticalSyncPresentsOnTheBlank)
{
    struct Case {
        bool fullscreen;
        bool vsync;
        const char* present;
    };
    // This fixture has no clock of its own, and without the fake one Flip would really wait for
    // its slot.
    const FakeFrameClock clock;
    // The first number of the record is the sync interval. It is 1 only when both flags are set;
    // in a window vertical sync alone still presents with 0.
    for (const Case& c : {Case {false, true, "Present 0 0"}, Case {true, true, "Present 1 0"},
             Case {true, false, "Present 0 0"}}) {
        eVideoPlatform::s_bFullscreen = c.fullscreen;
        eVideoPlatform::ChangeVSync(c.vsync);
        // Cleared after the sync change, so the comparison covers Flip alone and also proves that
        // it makes no device call besides the present.
        m_recorder.Clear();
        eVideo::Flip();
        EXPECT_EQ(m_recorder.GetRecords(), (std::vector<std::string> {c.present}))
            << c.fullscreen << " " << c.vsync;
    }
}
