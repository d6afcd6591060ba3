/*
 * Runs the static eVideoPlatform against a real SDL window and the osGpu layer, from opening and
 * sizing to device loss, cached states and saved settings. The fixture sets a command line,
 * registers a textured quad and then initialises the platform, so that the quad's resources are
 * made along with the device; closing goes the other way round. Drawing tests read the back buffer
 * and count the quad's pixels. The platform's state is static and outlives a test, so tests
 * without the fixture put the buffer size back after changing it. Calls that set device states or
 * draw are wrapped in LockDevice(true) and LockDevice(false).
 */
#include "eRuntime/render/device/eIVideoRegisterInit.h"
#include "eRuntime/render/device/eResChangeHandler.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "render/device/TexturedQuadSupport.h"

#include "render/device/BackBufferTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "cFoundation/platform/cRegistryKey.h"
#include "cFoundation/system/cCommandLine.h"

#include "osGpu/osGpuBuffer.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuInputLayout.h"
#include "osGpu/osGpuShader.h"
#include "osGpu/osGpuSwapChain.h"
#include "osGpu/osGpuTexture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Opaque green. Red and blue are both zero, so the value reads the same whether the channels are
// stored as BGRA or RGBA.
constexpr uint32_t kGreen = 0xFF00FF00;
// Has to match the /width and /height of the fixture's command lines; unsigned because it is
// compared with texture descriptions.
constexpr uint32_t kPlatformWindowSize = 64;

// A registrar of the test's own: a textured quad over the whole target, with its
// programs, layout, buffers and a 1×1 green texture, all made by Initialize and released
// by Uninitialize, as the renderer's registrars keep their device resources.
class QuadRegistrar : public eIVideoRegisterInit {
public:
    QuadRegistrar() { Register(); }

    // Runs inside eVideoPlatform::Initialize and again at each rebuild. The call is counted before
    // anything can fail, so the counter gives attempts, not successes.
    bool Initialize() override
    {
        ++m_initializeCalls;
        osGpuDevice& device = *eVideoPlatform::GetDevice();
        if (!m_quad.Make()) {
            return false;
        }
        // The 4 is the length of a row in bytes: one texel of four bytes.
        const osGpuSubresourceData green {&kGreen, 4};
        m_texture = device.CreateTexture2D({1, 1, osGpuFormat::B8G8R8A8_UNORM, osGpuBind_ShaderResource}, &green);
        return m_texture != nullptr;
    }

    // Drops everything Initialize made, so that a later Initialize starts from nothing. Resetting
    // an empty pointer does nothing, so this also holds after an Initialize that failed halfway.
    void Uninitialize() override
    {
        ++m_uninitializeCalls;
        m_texture.reset();
        m_quad.Reset();
    }

    const char* GetName() const override { return "QuadInit"; }
    void Flip() override { ++m_flipCalls; }

    // Binds the quad and draws it through the platform.
    void Draw() const
    {
        // Hands over a plain pointer; m_texture stays the owner, so the binding is good only until
        // the next Uninitialize.
        eVideoPlatform::BindTextureResource(0, m_texture.get());
        m_quad.Draw();
    }

    int m_initializeCalls = 0;
    int m_uninitializeCalls = 0;
    int m_flipCalls = 0;

private:
    TexturedQuad m_quad;
    std::unique_ptr<osGpuTexture> m_texture;
};

// Keeps each factor in call order, so a test can check how often it was told as well as what it
// was told.
class RecordingHandler : public eResChangeHandler {
public:
    void OnResChange(float factor) override { m_factors.push_back(factor); }
    std::vector<float> m_factors;
};

// Opens the platform in a 64×64 window through the command line, with the quad's
// registrar in the ring; closes it again after each test.
class eVideoPlatformTest : public testing::Test {
protected:
    void SetUp() override { Open("game /width 64 /height 64 /windowed"); }

    // The platform closes first; then the command line, which is shared by the whole process, is
    // cleared so that the next test does not inherit it.
    void TearDown() override
    {
        Close();
        cSetCommandLine(nullptr);
    }

    // The order matters: Initialize reads the command line and calls the registrars in the ring,
    // so both must be in place before it. A test that wants other options calls Close and then
    // Open again, and TearDown closes that second platform.
    void Open(const char* commandLine)
    {
        cSetCommandLine(commandLine);
        m_quad = std::make_unique<QuadRegistrar>();
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_TRUE(eVideoPlatform::Initialize(nullptr, nullptr, nullptr));
        ASSERT_TRUE(eVideoPlatform::IsInitialized());
    }

    // The registrar must still be in the ring while the platform shuts down, because that is when
    // its Uninitialize gives the texture and buffers back. Only then is the object destroyed,
    // which takes it out of the ring.
    void Close()
    {
        eVideoPlatform::Uninitialize();
        m_quad.reset();
    }

    // Draws the quad into the cleared back buffer and counts the green pixels.
    size_t DrawQuadAndCountGreen() const
    {
        // A quad that covers the whole 64×64 target gives 4096; a lower count means that part of
        // it was clipped, or drawn without its texture.
        return CountPixels(DrawIntoBackBuffer([this] { m_quad->Draw(); }), kGreen);
    }

    std::unique_ptr<QuadRegistrar> m_quad;
};

} // namespace

TEST_F(eVideoPlatformTest, TheCommandLineSizeGivesAResizableWindowAndBackBufferOfThatSize)
{
    EXPECT_FALSE(eVideoPlatform::IsFullscreen());
    EXPECT_FALSE(eVideoPlatform::ISSDLFullscreen());
    EXPECT_EQ(eVideoPlatform::s_nBufferWidth, 64);
    EXPECT_EQ(eVideoPlatform::s_nBufferHeight, 64);
    // Opening also sets the scissor rectangle to the full buffer, so nothing is cut off should
    // scissoring be turned on later.
    EXPECT_EQ(eVideoPlatform::s_scissor, (eViewport {0, 0, 64, 64}));
    const SDL_Rect window = eVideoPlatform::GetSDLWindowRect();
    EXPECT_EQ(window.w, 64);
    EXPECT_EQ(window.h, 64);
    EXPECT_NE(SDL_GetWindowFlags(eVideoPlatform::s_pSDLWindow) & SDL_WINDOW_RESIZABLE, 0u);
    const osGpuTextureDesc& backBuffer = eVideoPlatform::s_pRenderTargetTex->GetDesc();
    EXPECT_EQ(backBuffer.width, kPlatformWindowSize);
    EXPECT_EQ(backBuffer.height, kPlatformWindowSize);
    EXPECT_EQ(eVideoPlatform::s_pFramebufferTexture->GetDesc().width, kPlatformWindowSize);
    // Typeless, so that the format is settled by each view of the texture and not by the texture
    // itself.
    EXPECT_EQ(eVideoPlatform::s_pDepthStencilTex->GetDesc().format, osGpuFormat::R24G8_TYPELESS);
    EXPECT_NE(eVideoPlatform::s_pDepthStencil, nullptr);
    EXPECT_TRUE(eVideoPlatform::HasVertexShaders());
    EXPECT_TRUE(eVideoPlatform::HasPixelShaders());
    EXPECT_EQ(m_quad->m_initializeCalls, 1);
    // A window lets the screensaver and display sleep come.
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    EXPECT_EQ(DrawQuadAndCountGreen(), size_t {kPlatformWindowSize} * kPlatformWindowSize);
}

TEST(eVideoPlatformStaticTest, AFirstWindowShrinksAtItsAspectUntilItFitsAndIsCentred)
{
    struct Case {
        int width, height;
        SDL_Rect bounds;
        SDL_Rect fit;
    };
    // Both sides are scaled by the smaller of the two ratios, at most 1, and the result is
    // centred. In 1366×741 the ratios are 0.711 and 0.686, so the width is 1920 × 0.686 = 1317 and
    // x is (1366 - 1317) / 2 = 24. In 3×2 the scaled sides are 3 and 1, both raised to 4, so y
    // becomes (2 - 4) / 2 = -1 and the window reaches past the bounds. The origin of the bounds is
    // added at the end, which puts a window on the second display at x = 1920.
    const Case cases[] = {
        {1920, 1080, {0, 0, 1280, 720}, {0, 0, 1280, 720}}, // the display itself
        {1920, 1080, {0, 0, 1280, 1024}, {0, 152, 1280, 720}}, // narrower: the width limits
        {1920, 1080, {0, 27, 1366, 741}, {24, 27, 1317, 741}}, // a panel above: the height limits
        {1920, 1080, {1920, 0, 1280, 720}, {1920, 0, 1280, 720}}, // a second display to the right
        {1920, 1080, {0, 0, 2560, 1440}, {320, 180, 1920, 1080}}, // room to spare: never grown
        {1920, 1080, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        {1920, 1080, {0, 0, 3, 2}, {0, -1, 4, 4}}, // no side under 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.bounds.w << "x" << c.bounds.h);
        const SDL_Rect fit = eVideoPlatform::FitWindow(c.width, c.height, c.bounds);
        EXPECT_EQ(fit.x, c.fit.x);
        EXPECT_EQ(fit.y, c.fit.y);
        EXPECT_EQ(fit.w, c.fit.w);
        EXPECT_EQ(fit.h, c.fit.h);
    }
}

// With no size saved or given, the window and the back buffer fit the display; a saved size
// is taken as it is.
TEST(eVideoPlatformWindowTest, AFirstWindowFitsTheDisplayAndASavedSizeWins)
{
    cRegistryKey key("Video");
    // A size stored earlier, for instance by SaveWindowSettings, would win over the fit and spoil
    // the first case.
    key.Delete("Width");
    key.Delete("Height");
    cSetCommandLine("game /windowed");
    SDL_Rect usable {};
    // The display can be asked for its bounds only once SDL's video part is up, and the platform
    // is not open yet.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    // The buffer size still holds the default here, so this computes the same window that
    // Initialize is expected to choose.
    const SDL_Rect fit = eVideoPlatform::FitWindow(eVideoPlatform::s_nBufferWidth, eVideoPlatform::s_nBufferHeight, usable);
    // A precondition: with room for the default size, a window that was fitted could not be told
    // from one that was not.
    ASSERT_LT(fit.w, eVideoPlatform::s_nBufferWidth) << "the display is to be smaller than the default window";
    struct Case {
        int savedWidth, savedHeight; // 0: nothing saved
        int width, height;
    };
    // The case with nothing saved must come first, as the loop overwrites the saved values but
    // does not delete them between cases. In the last case one bad side is enough to discard both,
    // so the good 800 is not used either.
    const Case cases[] = {
        {0, 0, fit.w, fit.h},
        {800, 600, 800, 600},
        {800, -600, fit.w, fit.h}, // not a size: left out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved " << c.savedWidth << "x" << c.savedHeight);
        if (c.savedWidth != 0) {
            key.Write("Width", c.savedWidth);
            key.Write("Height", c.savedHeight);
        }
        // Opening the platform stores the chosen size in these statics. They are put back after
        // each case, or the next one would start its fit from the previous window and not from the
        // default.
        const int defaultWidth = eVideoPlatform::s_nBufferWidth;
        const int defaultHeight = eVideoPlatform::s_nBufferHeight;
        ASSERT_TRUE(eVideoPlatform::Initialize(nullptr, nullptr, nullptr));
        const SDL_Rect window = eVideoPlatform::GetSDLWindowRect();
        EXPECT_EQ(window.w, c.width);
        EXPECT_EQ(window.h, c.height);
        EXPECT_EQ(eVideoPlatform::s_pRenderTargetTex->GetDesc().width, uint32_t(c.width));
        EXPECT_EQ(eVideoPlatform::s_pRenderTargetTex->GetDesc().height, uint32_t(c.height));
        // Only a fitted window has a known place, the centre of the usable bounds; for the saved
        // 800×600 just the size is checked.
        if (c.width == fit.w) {
            EXPECT_EQ(window.x, fit.x);
            EXPECT_EQ(window.y, fit.y);
        }
        eVideoPlatform::Uninitialize();
        eVideoPlatform::s_nBufferWidth = defaultWidth;
        eVideoPlatform::s_nBufferHeight = defaultHeight;
    }
    key.Delete("Width");
    key.Delete("Height");
    cSetCommandLine(nullptr);
}

TEST_F(eVideoPlatformTest, FullscreenWinsOverWindowedAndKeepsTheRequestedBufferSize)
{
    // SetUp has already opened a windowed platform, which has to go before another can be opened
    // with both switches.
    Close();
    Open("game /width 64 /height 64 /windowed /fullscreen");
    EXPECT_TRUE(eVideoPlatform::IsFullscreen());
    EXPECT_TRUE(eVideoPlatform::ISSDLFullscreen());
    // The back buffer stays at 64×64 although the window now covers the display, so the picture
    // size does not depend on the mode.
    EXPECT_EQ(eVideoPlatform::s_pRenderTargetTex->GetDesc().width, kPlatformWindowSize);
    EXPECT_EQ(eVideoPlatform::s_pRenderTargetTex->GetDesc().height, kPlatformWindowSize);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // The screensaver follows each change of mode: allowed in a window, held off in fullscreen.
    eVideoPlatform::ToggleFullscreen();
    EXPECT_FALSE(eVideoPlatform::IsFullscreen());
    EXPECT_FALSE(eVideoPlatform::ISSDLFullscreen());
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    // Maximising the window does not leave a large window; it switches to fullscreen.
    eVideoPlatform::WindowMaximized();
    EXPECT_TRUE(eVideoPlatform::IsFullscreen());
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

TEST_F(eVideoPlatformTest, TheSoftwareAdapterIsTakenAndNamed)
{
    Close();
    // Must exist before Open, because the adapter line is logged while the device is being made.
    const LogCapture log;
    Open("game /width 64 /height 64");
    EXPECT_TRUE(eVideoPlatform::GetDevice()->IsSoftware());
    EXPECT_TRUE(log.Contains("  Adapter (0): VID:0000, PID:0000 - " + eVideoPlatform::GetDevice()->GetAdapterLine()
        + "\t[SELECTED]"));
}

TEST_F(eVideoPlatformTest, ARemovedOrResetDeviceIsRebuiltAndDrawsWithNothingStale)
{
    for (const osGpuResult loss : {osGpuResult_DeviceRemoved, osGpuResult_DeviceReset}) {
        SCOPED_TRACE(loss);
        // Before the loss there has been one Uninitialize fewer than Initialize. After the rebuild
        // the Uninitialize count must therefore equal this old number: 1 in the first round, 2 in
        // the second.
        const int initialized = m_quad->m_initializeCalls;
        const int flips = m_quad->m_flipCalls;
        // Kept only for comparing addresses; once the device is rebuilt it must not be followed.
        const osGpuTexture* const nullTexture = eVideoPlatform::s_pNullTextureResource.get();
        // The reference stays good across the loss: the rebuild keeps the osGpuDevice object and
        // gives it a new generation, which is how the test tells that it took place.
        osGpuDevice& device = *eVideoPlatform::GetDevice();
        const uint64_t generation = device.GetGeneration();
        eVideoPlatform::LockDevice(true);
        // Plants the result that the next present is to return, so the loss shows up inside the
        // platform's own Present, as a real one would.
        eVideoPlatform::GetSwapChain()->InjectPresentResult(loss);
        eVideoPlatform::LockDevice(false);

        eVideoPlatform::Present(nullptr, nullptr, nullptr);

        EXPECT_NE(device.GetGeneration(), generation);
        EXPECT_EQ(m_quad->m_uninitializeCalls, initialized);
        EXPECT_EQ(m_quad->m_initializeCalls, initialized + 1);
        // The Present that meets the loss still counts as one frame: the registrars are flipped
        // once, neither skipped nor flipped again by the rebuild.
        EXPECT_EQ(m_quad->m_flipCalls, flips + 1);
        EXPECT_NE(eVideoPlatform::s_pNullTextureResource.get(), nullTexture);
        EXPECT_EQ(eVideoPlatform::s_nBufferWidth, 64);
        EXPECT_FALSE(eVideoPlatform::IsFullscreen());
        EXPECT_EQ(DrawQuadAndCountGreen(), size_t {kPlatformWindowSize} * kPlatformWindowSize);
        EXPECT_EQ(device.GetStaleUses(), 0u);
        // A further whole frame, since presenting touches resources of the platform that the
        // quad's draw may not.
        eVideoPlatform::Present(nullptr, nullptr, nullptr);
        EXPECT_EQ(device.GetStaleUses(), 0u);
    }
}

TEST_F(eVideoPlatformTest, ReinitialisationAtTheSameSizeNeedsForceAndATinySizeGrowsToFour)
{
    RecordingHandler handler;
    eVideoPlatform::AddResChangeHandler(&handler);
    // The fifth argument is the force flag. Without it, a request for the size already in use
    // succeeds and does nothing: no registrar is called and no handler hears of it.
    EXPECT_TRUE(eVideoPlatform::Reinitialize(eVideoPlatform::GetHWnd(), 64, 64, false, false, false));
    EXPECT_EQ(m_quad->m_initializeCalls, 1);
    EXPECT_TRUE(handler.m_factors.empty());

    // Each side is raised to 4 on its own, so 2×3 becomes 4×4, and the depth and stencil sizes
    // follow.
    EXPECT_TRUE(eVideoPlatform::Reinitialize(eVideoPlatform::GetHWnd(), 2, 3, false, false, false));
    EXPECT_EQ(m_quad->m_uninitializeCalls, 1);
    EXPECT_EQ(m_quad->m_initializeCalls, 2);
    EXPECT_EQ(eVideoPlatform::s_nBufferWidth, 4);
    EXPECT_EQ(eVideoPlatform::s_nBufferHeight, 4);
    EXPECT_EQ(eVideoPlatform::s_nStencilHeight, 4);
    EXPECT_EQ(eVideoPlatform::s_pRenderTargetTex->GetDesc().width, 4u);
    EXPECT_EQ(eVideoPlatform::s_pDepthStencilTex->GetDesc().height, 4u);
    // The factor is the new buffer height over 720, here 4 / 720, and it is sent once.
    EXPECT_EQ(handler.m_factors, (std::vector<float> {4.0f / 720.0f}));
    // The handler is a local variable and the list holds its address, so it has to be taken out
    // before the test returns.
    eVideoPlatform::RemoveResChangeHandler(&handler);
}

TEST_F(eVideoPlatformTest, StatesReachTheDeviceOnlyWhenTheirDescriptionChanges)
{
    // The defaults.
    EXPECT_FALSE(eVideoPlatform::s_pBlendDesc.blendEnable);
    EXPECT_EQ(eVideoPlatform::s_pBlendDesc.renderTargetWriteMask, osGpuColorWrite_All);
    EXPECT_FALSE(eVideoPlatform::s_pRasterizerDesc.depthClipEnable);
    EXPECT_EQ(eVideoPlatform::s_pRasterizerDesc.cullMode, osGpuCull::Back);
    EXPECT_EQ(eVideoPlatform::s_pDepthStencilDesc.depthFunc, osGpuComparison::LessEqual);
    for (const osGpuSamplerDesc& sampler : eVideoPlatform::s_pSamplerDesc) {
        EXPECT_EQ(sampler.addressU, osGpuAddress::Wrap);
        EXPECT_EQ(sampler.maxLOD, 0.0f); // the top mip only
    }

    eVideoPlatform::LockDevice(true);
    // States are compared by address: the same pointer means that the description was found
    // unchanged and no other state was bound.
    const osGpuBlendState* const opaque = eVideoPlatform::s_pBlendState;
    eVideoPlatform::SetAlphaBlendEnable(false); // the cached value: nothing made
    EXPECT_EQ(eVideoPlatform::s_pBlendState, opaque);
    eVideoPlatform::SetAlphaBlendEnable(true);
    const osGpuBlendState* const blended = eVideoPlatform::s_pBlendState;
    EXPECT_NE(blended, opaque);
    EXPECT_TRUE(blended->GetDesc().blendEnable);

    // The alpha-only mask stays until a forced write enable.
    eVideoPlatform::SetSoleAlphaWrite();
    EXPECT_EQ(eVideoPlatform::s_pBlendState->GetDesc().renderTargetWriteMask, osGpuColorWrite_Alpha);
    // The second argument forces the change. Unforced, the call leaves the alpha-only mask alone.
    eVideoPlatform::SetAlphaWriteEnable(true, false);
    EXPECT_EQ(eVideoPlatform::s_pBlendState->GetDesc().renderTargetWriteMask, osGpuColorWrite_Alpha);
    eVideoPlatform::SetAlphaWriteEnable(true, true);
    // Blending is still on and the mask is full again, so the description equals the earlier one
    // and yields the very same object.
    EXPECT_EQ(eVideoPlatform::s_pBlendState, blended);
    eVideoPlatform::SetAlphaWriteEnable(false, false);
    // 7 is the three colour bits without alpha. No force is needed this time, because the forced
    // call ended the alpha-only mode.
    EXPECT_EQ(eVideoPlatform::s_pBlendState->GetDesc().renderTargetWriteMask, 7);

    // An equal description gives the bound state object again, which the layer does not
    // hand to GL a second time.
    eVideoPlatform::SetDepthFunc(osGpuComparison::Less);
    const osGpuDepthStencilState* const less = eVideoPlatform::s_pDepthStencilState;
    eVideoPlatform::SetDepthFunc(osGpuComparison::Less);
    EXPECT_EQ(eVideoPlatform::s_pDepthStencilState, less);
    EXPECT_EQ(less->GetDesc().depthFunc, osGpuComparison::Less);
    eVideoPlatform::SetFillMode(osGpuFill::Wireframe);
    EXPECT_EQ(eVideoPlatform::s_pRasterizerState->GetDesc().fillMode, osGpuFill::Wireframe);
    eVideoPlatform::SetScissor(true);
    EXPECT_TRUE(eVideoPlatform::s_pRasterizerState->GetDesc().scissorEnable);
    eVideoPlatform::LockDevice(false);
}

TEST_F(eVideoPlatformTest, BlendModesSetTheirFactors)
{
    struct Case {
        int mode;
        osGpuBlend dest;
        osGpuBlendOp op;
    };
    eVideoPlatform::LockDevice(true);
    // The source factor is SrcAlpha throughout. Modes 0 and 1 mix with the target, 2 adds to it
    // and 3 subtracts from it: a target of 0.8 and a source of 0.5 at alpha 0.4 give 0.8 - 0.2 =
    // 0.6. Mode 9 stands for a number outside the list and behaves like 3.
    for (const Case& c : {Case {0, osGpuBlend::InvSrcAlpha, osGpuBlendOp::Add},
             Case {1, osGpuBlend::InvSrcAlpha, osGpuBlendOp::Add}, Case {2, osGpuBlend::One, osGpuBlendOp::Add},
             Case {3, osGpuBlend::One, osGpuBlendOp::RevSubtract}, Case {9, osGpuBlend::One, osGpuBlendOp::RevSubtract}}) {
        eVideoPlatform::SetBlendMode(c.mode);
        const osGpuBlendDesc& desc = eVideoPlatform::s_pBlendState->GetDesc();
        EXPECT_EQ(desc.srcBlend, osGpuBlend::SrcAlpha) << c.mode;
        EXPECT_EQ(desc.destBlend, c.dest) << c.mode;
        EXPECT_EQ(desc.blendOp, c.op) << c.mode;
    }
    eVideoPlatform::LockDevice(false);
}

TEST_F(eVideoPlatformTest, CullingModesFollowTheFlippedMode)
{
    struct Case {
        bool flipped;
        unsigned int mode;
        osGpuCull cull;
        bool frontCounterClockwise;
    };
    eVideoPlatform::LockDevice(true);
    // Modes 1 and 2 both cull back faces and differ only in which winding counts as the front; the
    // flipped mode swaps the two. The other numbers tried, 0 and 7, turn culling off.
    for (const Case& c : {Case {false, 1, osGpuCull::Back, true}, Case {false, 2, osGpuCull::Back, false},
             Case {true, 1, osGpuCull::Back, false}, Case {true, 2, osGpuCull::Back, true},
             Case {false, 0, osGpuCull::None, true}, Case {false, 7, osGpuCull::None, true}}) {
        // Set before the mode, so that SetBFCMode works out the winding with the flip already in
        // force.
        eVideoPlatform::SetFlippedBFCMode(c.flipped);
        eVideoPlatform::SetBFCMode(c.mode);
        const osGpuRasterizerDesc& desc = eVideoPlatform::s_pRasterizerState->GetDesc();
        EXPECT_EQ(desc.cullMode, c.cull) << c.flipped << " " << c.mode;
        EXPECT_EQ(desc.frontCounterClockwise, c.frontCounterClockwise) << c.flipped << " " << c.mode;
    }
    // The flip is a static setting and would turn the culling of later tests round.
    eVideoPlatform::SetFlippedBFCMode(false);
    eVideoPlatform::LockDevice(false);
}

TEST_F(eVideoPlatformTest, DrawsCountTheirTrianglesAsStaticOrDynamic)
{
    eVideo::s_nRenderedStaticTris = 0;
    eVideo::s_nRenderedDynamicTris = 0;
    eVideo::s_nDrawCalls = 0;
    // Adds one draw call with the quad's two triangles, counted as static.
    DrawQuadAndCountGreen();
    eVideoPlatform::LockDevice(true);
    // Six indices make two triangles; the false at the end books them as dynamic, so each counter
    // ends at 2 and the draw calls at 2.
    eVideoPlatform::DrawIndexedPrimitive(osGpuTopology::TriangleList, 0, 6, 0, 2, false);
    eVideoPlatform::LockDevice(false);
    EXPECT_EQ(eVideo::s_nRenderedStaticTris, 2);
    EXPECT_EQ(eVideo::s_nRenderedDynamicTris, 2);
    EXPECT_EQ(eVideo::s_nDrawCalls, 2);
    eVideoPlatform::Present(nullptr, nullptr, nullptr);
    // Present flips the ring, which zeroes the statistics; the quad is registered, so the ring is
    // not empty.
    EXPECT_EQ(eVideo::s_nDrawCalls, 0);
}

TEST_F(eVideoPlatformTest, ClearingATextureEmptiesEveryStageThatHoldsIt)
{
    // eTexture stays opaque here: the records are compared, never followed.
    int first = 0;
    int second = 0;
    // The addresses of two integers serve as two distinct pointers that are not null.
    const eTexture* const a = reinterpret_cast<const eTexture*>(&first);
    const eTexture* const b = reinterpret_cast<const eTexture*>(&second);
    eVideoPlatform::s_pCurTexture[0] = a;
    eVideoPlatform::s_pCurTexture[1] = b;
    // The same texture sits in stages 0 and 3 with another between them, so a search that stopped
    // at the first match would be noticed.
    eVideoPlatform::s_pCurTexture[3] = a;
    eVideoPlatform::LockDevice(true);
    eVideoPlatform::ClearSetTexture(a);
    // Clearing null changes nothing; in particular it leaves the other texture in stage 1.
    eVideoPlatform::ClearSetTexture(nullptr);
    eVideoPlatform::LockDevice(false);
    EXPECT_EQ(eVideoPlatform::s_pCurTexture[0], nullptr);
    EXPECT_EQ(eVideoPlatform::s_pCurTexture[1], b);
    EXPECT_EQ(eVideoPlatform::s_pCurTexture[3], nullptr);
    // Also gets rid of the made-up pointer still recorded in stage 1 before the platform closes.
    eVideoPlatform::LockDevice(true);
    eVideoPlatform::ResetStates(); // every stage shows the null texture again
    eVideoPlatform::LockDevice(false);
    EXPECT_EQ(eVideoPlatform::s_pCurTexture[1], nullptr);
}

TEST(eVideoPlatformStaticTest, GammaIsClampedAndTheMiddleGivesTheIdentityRamp)
{
    struct Case {
        float gamma;
        float stored;
    };
    // Values outside 0 to 1 are moved to the nearer end; those inside are stored as they are.
    for (const Case& c : {Case {-1.0f, 0.0f}, Case {2.0f, 1.0f}, Case {0.25f, 0.25f}}) {
        eVideoPlatform::SetGamma(c.gamma);
        EXPECT_EQ(eVideoPlatform::GetGamma(), c.stored);
    }
    eVideoPlatform::SetGamma(0.5f);
    uint16_t ramp[3][eVideoPlatform::kGammaRampSize];
    eVideoPlatform::MakeGammaRamp(ramp);
    for (int i = 0; i < eVideoPlatform::kGammaRampSize; ++i) {
        // The identity ramp spreads 0 to 255 over 16 bits, and 65535 / 255 = 257. One unit either
        // way is left for rounding.
        EXPECT_NEAR(ramp[0][i], i * 257, 1) << i;
        EXPECT_EQ(ramp[1][i], ramp[0][i]);
        EXPECT_EQ(ramp[2][i], ramp[0][i]);
    }
    EXPECT_EQ(ramp[0][255], 65535);
    eVideoPlatform::SetGamma(0.0f); // exponent 1.8 darkens
    eVideoPlatform::MakeGammaRamp(ramp);
    // (128 / 255) to the power 1.8 is about 0.289, or some 18950 of 65535, just below the limit of
    // 19660. The identity ramp would give 32896 here.
    EXPECT_LT(ramp[0][128], 65535 * 3 / 10);
    // Back to the neutral value, as the gamma is static.
    eVideoPlatform::SetGamma(0.5f);
}

TEST(eVideoPlatformStaticTest, ResolutionHandlersRunFromTheHeadAndOnlyListedOnesAreRemoved)
{
    const int height = eVideoPlatform::s_nBufferHeight;
    // 1080 / 720 gives the factor 1.5, which a float holds exactly, so it can be compared without
    // a tolerance.
    eVideoPlatform::s_nBufferHeight = 1080;
    RecordingHandler first;
    RecordingHandler second;
    RecordingHandler stranger;
    eVideoPlatform::AddResChangeHandler(&first);
    eVideoPlatform::AddResChangeHandler(&second);
    // Removing a handler that was never added must leave the list as it is.
    eVideoPlatform::RemoveResChangeHandler(&stranger);
    // New handlers go in at the head, so the one added last is called first.
    EXPECT_EQ(eVideoPlatform::s_pResHandlers, &second);
    eVideoPlatform::OnResChange();
    EXPECT_EQ(first.m_factors, (std::vector<float> {1.5f}));
    EXPECT_EQ(second.m_factors, (std::vector<float> {1.5f}));
    eVideoPlatform::RemoveResChangeHandler(&second); // the head: its successor takes over
    EXPECT_EQ(eVideoPlatform::s_pResHandlers, &first);
    eVideoPlatform::OnResChange();
    EXPECT_EQ(first.m_factors.size(), 2u);
    EXPECT_EQ(second.m_factors.size(), 1u);
    eVideoPlatform::RemoveResChangeHandler(&first);
    EXPECT_EQ(eVideoPlatform::s_pResHandlers, nullptr);
    // The multiplier is computed from the buffer height and does not need a handler in the list.
    EXPECT_EQ(eVideoPlatform::GetResolutionMultiplier(), 1.5f);
    eVideoPlatform::s_nBufferHeight = height;
}

TEST(eVideoPlatformStaticTest, TheOwnerIdMarksOnlyAnOpenSectionWithoutANestedOne)
{
    EXPECT_FALSE(eVideoPlatform::IsDeviceLocked());
    eVideoPlatform::LockDevice(true);
    EXPECT_TRUE(eVideoPlatform::IsDeviceLocked());
    // The same thread may enter again without blocking, but each entry needs its own release.
    eVideoPlatform::LockDevice(true);
    eVideoPlatform::LockDevice(false);
    EXPECT_FALSE(eVideoPlatform::IsDeviceLocked()); // cleared by the nested release
    // Closes the outer section, which was still open although IsDeviceLocked already said no. The
    // answer is therefore reliable only where sections are not nested.
    eVideoPlatform::LockDevice(false);
    EXPECT_FALSE(eVideoPlatform::IsDeviceLocked());
}

TEST(eVideoPlatformStaticTest, WindowSettingsGoToTheVideoKeyAndComeBack)
{
    const int width = eVideoPlatform::s_nBufferWidth;
    const int height = eVideoPlatform::s_nBufferHeight;
    eVideoPlatform::s_nBufferWidth = 800;
    eVideoPlatform::s_nBufferHeight = 600;
    eVideoPlatform::SetGamma(0.75f);
    eVideoPlatform::SaveWindowSettings();
    // Starting values that differ from the saved ones, so a load that wrote nothing would show.
    int readWidth = 0;
    int readHeight = 0;
    float readGamma = 0.0f;
    eVideoPlatform::LoadWindowResolution(&readWidth, &readHeight);
    eVideoPlatform::LoadWindowGamma(&readGamma);
    EXPECT_EQ(readWidth, 800);
    EXPECT_EQ(readHeight, 600);
    EXPECT_EQ(readGamma, 0.75f);
    eVideoPlatform::s_nBufferWidth = width;
    eVideoPlatform::s_nBufferHeight = height;
    eVideoPlatform::SetGamma(0.5f);
}

namespace {

// Makes its resources with the device, but never again.
class OnceRegistrar : public eIVideoRegisterInit {
public:
    OnceRegistrar() { Register(); }
    // The old value of the counter is compared, so the first call returns true and each later one
    // false.
    bool Initialize() override { return m_calls++ == 0; }
    void Uninitialize() override {}
    const char* GetName() const override { return "OnceInit"; }
    void Flip() override {}

private:
    int m_calls = 0;
};

} // namespace

TEST_F(eVideoPlatformTest, ARebuildWhoseRegistrarsFailIsNotReportedAsSuccess)
{
    Close();
    // Registered before Open adds the quad, so it comes first in the ring. Opening uses up its one
    // success; in the rebuild it fails first, and the quad behind it is not initialised. As a
    // local it leaves the ring before TearDown closes the platform.
    const OnceRegistrar once;
    Open("game /width 64 /height 64");
    // Starts after the successful opening, so only messages of the rebuild are searched.
    const LogCapture log;
    // The size is unchanged, so the force flag is needed to get a rebuild at all.
    EXPECT_FALSE(eVideoPlatform::Reinitialize(eVideoPlatform::GetHWnd(), 64, 64, false, true, false));
    EXPECT_TRUE(log.Contains("left the renderer without its resources"));
}
