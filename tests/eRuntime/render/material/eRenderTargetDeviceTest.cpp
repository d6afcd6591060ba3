/*
 * Draws into render targets on a 64×64 device and samples them as textures, and checks what
 * becomes of their textures and views when a setting changes, a target is copied or the device is
 * lost. A target is given its size and modes first, and CreateData then builds its platform
 * record. Within an open frame Select binds the target's views and Unselect puts the earlier
 * bindings back, which the tests check by comparing snapshots and reading pixels. Once the frame
 * has ended, a quad sampling the target is drawn into the back buffer. Device, bindings and
 * counters are reached through eVideo and eVideoPlatform, so the fixture opens a device before a
 * test and closes it after.
 */
#include "eRuntime/render/material/eRenderTarget.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eRenderTargetData.h"
#include "support/ConfigTestSupport.h"

#include "cFoundation/object/cManager.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "render/device/TexturedQuadSupport.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuSwapChain.h"
#include "osGpu/osGpuTarget.h"
#include "osGpu/osGpuTexture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// Test class, id 614: a class derived from the render target, which the rebuild's walks
// pass over (they take the render target's own class only).
class tDerivedTarget : public cReflected<tDerivedTarget, eRenderTarget> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tDerivedTarget", .friendlyName = "Derived Target", .id = 614};

    explicit tDerivedTarget(cBase* owner) : cReflected(owner) {}
};

// The explicit instantiation emits the template's members for this class here, including those
// that no test calls.
template class cReflected<tDerivedTarget, eRenderTarget>;

namespace {

// The three low bytes differ, so exchanging red and blue would give CC6633 and the pixel counts
// would not match.
constexpr uint32_t kBlue = 0xFF3366CC;
constexpr uint32_t kGreen = 0xFF00FF00;

// A snapshot of the bound views and viewport. The views compare by address, so two snapshots are
// equal only if the very same view objects are bound.
struct Bound {
    osGpuTarget* colour = nullptr;
    osGpuTarget* depth = nullptr;
    osGpuViewport viewport;

    // Defaulted comparison goes member by member, so osGpuViewport has to be comparable too.
    bool operator==(const Bound&) const = default;
};

Bound Bindings()
{
    Bound bound;
    const osGpuContext& context = *eVideoPlatform::GetDeviceContext();
    context.OMGetRenderTargets(1, &bound.colour, &bound.depth);
    // There is room for one viewport in bound, so the count handed in must not be larger than 1.
    uint32_t count = 1;
    context.RSGetViewports(&count, &bound.viewport);
    return bound;
}

// A failed read is recorded by EXPECT_TRUE but does not stop the test. The check matters, since an
// empty result would pass the callers' comparison of a pixel count with the size, 0 against 0.
std::vector<uint32_t> Pixels(const osGpuTexture& texture)
{
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(eVideoPlatform::GetDeviceContext()->ReadPixels(texture, &pixels));
    return pixels;
}

// The last two values are the depth range, 0 to 1; the first two put the origin in the corner.
osGpuViewport Whole(float width, float height) { return {0, 0, width, height, 0, 1}; }

// The 64×64 device, with a frame open (the device lock held) between Begin and End.
class eRenderTargetDeviceTest : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
    void SetUp() override { ASSERT_TRUE(OpenWindowedDevice()); }
    void TearDown() override { CloseDevice(); }

    // A point-sampled, clamped target of width × height, made at once.
    static void Make(eRenderTarget& target, int16_t width, int16_t height, bool depth = false)
    {
        target.SetFilterMode(eTexture::kPoint);
        target.SetWrapMode(eTexture::kClampXY);
        target.SetSize(width, height);
        SetProperty(target, "Depth Buffer", depth);
        // The settings have to be in place before this call, which builds the textures and the
        // sampler modes from them. A later change takes effect through another CreateData or
        // through the property's NotifyChanged.
        target.CreateData();
    }

    // Selects target cleared to colour, checks that it is what drawing goes into, and
    // unselects it; the frame must be open.
    static void Fill(eRenderTarget& target, uint32_t colour, const osGpuTexture& texture)
    {
        const Bound before = Bindings();
        // The first flag asks for the colour clear, the second for the depth clear. The null
        // viewport leaves the one covering the whole target.
        target.Select(cHandleT<eTexture>(), true, true, colour, nullptr);
        EXPECT_TRUE(target.IsInUse());
        // The size is read after Select because a target on the stencil texture is expected to
        // have that texture's current size by then.
        EXPECT_EQ(Bindings().viewport, Whole(target.GetWidth(), target.GetHeight()));
        const std::vector<uint32_t> pixels = Pixels(texture);
        EXPECT_EQ(CountPixels(pixels, colour), pixels.size());
        target.Unselect();
        EXPECT_FALSE(target.IsInUse());
        EXPECT_EQ(Bindings(), before);
    }

    // The back buffer after a quad sampling target on stage 0.
    static std::vector<uint32_t> Sample(const eRenderTarget& target)
    {
        // The callers have ended their own frame before they come here. A failed ASSERT_TRUE
        // leaves the lambda alone, so Sample still returns the pixels.
        return DrawIntoBackBuffer([&] {
            TexturedQuad quad;
            ASSERT_TRUE(quad.Make());
            target.Apply(0, nullptr, nullptr);
            quad.Draw();
        });
    }

    static const osGpuTexture& ColourOf(const eRenderTarget& target)
    {
        // Neither pointer is checked, so the target must have been through CreateData with a size
        // that yields a texture; 0 × 16 yields none.
        return *target.GetPlatformData()->colour.GetTexture();
    }

    // Tests take this count at their start and compare it at the end, so that what was counted
    // earlier does not matter.
    static uint32_t DestroyedWithViews() { return eVideoPlatform::GetDevice()->GetTexturesDestroyedWithTargets(); }
};

} // namespace

TEST_F(eRenderTargetDeviceTest, ASelectedTargetIsDrawnIntoThenSampledLikeATexture)
{
    eRenderTarget target(nullptr);
    // 32 × 16 differs from the back buffer's 64 × 64 and is not square, so a viewport taken from
    // the wrong surface or with its sides exchanged would show.
    Make(target, 32, 16, true);
    const eRenderTargetData* const data = target.GetPlatformData();
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->colour.GetTexture(), nullptr);
    EXPECT_EQ(data->colour.GetTexture()->GetDesc().format, osGpuFormat::B8G8R8A8_UNORM);
    EXPECT_TRUE(target.HasPlatformTexture());

    eVideo::BeginFrame();
    eVideo::SetViewport(nullptr);
    target.Select(cHandleT<eTexture>(), false, true, 0, nullptr);
    EXPECT_EQ(Bindings(), (Bound {data->targetView.get(), data->depthView.get(), Whole(32, 16)}));
    // A viewport given is set after the whole target's.
    target.Unselect();
    const eViewport corner {4, 2, 8, 8};
    target.Select(cHandleT<eTexture>(), false, false, 0, &corner);
    EXPECT_EQ(Bindings().viewport, (osGpuViewport {4, 2, 8, 8, 0, 1}));
    target.Unselect();
    // The frame interface knows the viewport is back to the whole buffer.
    eVideo::SetViewport(&corner);
    // The selection just ended used the same corner. If SetViewport took it as still set and
    // skipped the call, the whole buffer would be bound here.
    EXPECT_EQ(Bindings().viewport, (osGpuViewport {4, 2, 8, 8, 0, 1}));
    eVideo::SetViewport(nullptr);
    Fill(target, kBlue, ColourOf(target));
    eVideo::EndFrame();

    const std::vector<uint32_t> pixels = Sample(target);
    EXPECT_EQ(CountPixels(pixels, kBlue), pixels.size());
    EXPECT_EQ(eVideoPlatform::GetDevice()->GetStaleUses(), 0u);
}

TEST_F(eRenderTargetDeviceTest, WrapAndFilterModesGiveTheSampler)
{
    struct Case {
        eTexture::eWrapMode wrap;
        eTexture::eFilterMode filter;
        uint32_t addressU, addressV, samplerFilter;
    };
    constexpr uint32_t kWrap = ePlatformTexture::kAddressWrap;
    constexpr uint32_t kClamp = ePlatformTexture::kAddressClamp;
    eRenderTarget target(nullptr);
    target.SetSize(8, 8);
    // The two mixed modes tell the axes apart: kClampXRepeatY must give clamp for U and wrap for
    // V, and exchanged axes would fail. Wrap and filter both change from one case to the next, so
    // a value left over from the previous CreateData fails as well.
    for (const Case& c : {Case {eTexture::kRepeatXY, eTexture::kBilinear, kWrap, kWrap, 0x14},
                          Case {eTexture::kClampXY, eTexture::kPoint, kClamp, kClamp, 0},
                          Case {eTexture::kClampXRepeatY, eTexture::kBilinear, kClamp, kWrap, 0x14},
                          Case {eTexture::kRepeatXClampY, eTexture::kPoint, kWrap, kClamp, 0}}) {
        SCOPED_TRACE(int(c.wrap));
        target.SetWrapMode(c.wrap);
        target.SetFilterMode(c.filter);
        target.CreateData();
        // Fetched again in each pass, after CreateData, so it does not depend on the record
        // staying at the same address.
        const ePlatformTexture& colour = target.GetPlatformData()->colour;
        EXPECT_EQ(colour.GetAddressU(), c.addressU);
        EXPECT_EQ(colour.GetAddressV(), c.addressV);
        EXPECT_EQ(colour.GetFilter(), c.samplerFilter);
    }
}

TEST_F(eRenderTargetDeviceTest, TargetsWithoutATextureOrDepthBufferDrawNothingThere)
{
    eRenderTarget empty(nullptr);
    // A width of 0 still gives a platform record, but one without a texture.
    Make(empty, 0, 16);
    ASSERT_NE(empty.GetPlatformData(), nullptr);
    EXPECT_EQ(empty.GetPlatformData()->colour.GetTexture(), nullptr);
    EXPECT_FALSE(empty.HasPlatformTexture());
    eRenderTarget flat(nullptr);
    Make(flat, 16, 16);

    eVideo::BeginFrame();
    const Bound before = Bindings();
    empty.Select(cHandleT<eTexture>(), true, true, kBlue, nullptr);
    EXPECT_FALSE(empty.IsInUse());
    EXPECT_EQ(Bindings(), before);
    // Unselect after a Select that bound nothing must leave the bindings alone too, so callers can
    // pair the two without asking whether there is a texture.
    empty.Unselect();
    EXPECT_EQ(Bindings(), before);
    // Asked to clear depth, a target without a depth buffer binds and clears none.
    flat.Select(cHandleT<eTexture>(), false, true, 0, nullptr);
    EXPECT_EQ(Bindings().depth, nullptr);
    flat.Unselect();
    eVideo::EndFrame();
    // Sampling a target without a texture reads the empty view.
    EXPECT_EQ(CountPixels(Sample(empty), 0), size_t {64} * 64);
}

TEST_F(eRenderTargetDeviceTest, AChangedSettingRemakesTheTexturesAndViews)
{
    eRenderTarget target(nullptr);
    Make(target, 16, 16, true);
    const uint32_t destroyed = DestroyedWithViews();
    Property(target, "Width").SetValue(target, int16_t {24});
    // SetValue is followed by NotifyChanged, which is what remakes the textures. Only the width
    // goes from 16 to 24, hence the 24 × 16 viewport expected below.
    Property(target, "Width").NotifyChanged(target);
    // The reference is used again after the second change, so it relies on a remake refilling the
    // same record instead of replacing it.
    const eRenderTargetData& data = *target.GetPlatformData();
    EXPECT_EQ(data.colour.GetTexture()->GetDesc().width, 24u);
    // Comparing the view's texture with the current one shows that the view was remade as well and
    // does not still refer to the 16 × 16 texture.
    EXPECT_EQ(data.targetView->GetTexture(), data.colour.GetTexture());
    EXPECT_EQ(data.depthTexture->GetDesc().width, 24u);
    EXPECT_EQ(data.depthView->GetTexture(), data.depthTexture.get());
    EXPECT_EQ(data.viewport, Whole(24, 16));
    SetProperty(target, "Depth Buffer", false);
    Property(target, "Depth Buffer").NotifyChanged(target);
    EXPECT_EQ(data.depthView, nullptr);
    EXPECT_EQ(data.depthTexture, nullptr);
    // Every view went before its texture.
    EXPECT_EQ(DestroyedWithViews(), destroyed);
}

TEST_F(eRenderTargetDeviceTest, EachCopyOwnsItsOwnTexturesAndViews)
{
    // Declared outside the block so that it outlives source and is drawn into after source's
    // destructor has run.
    eRenderTarget copy(nullptr);
    {
        eRenderTarget source(nullptr);
        Make(source, 16, 8, true);
        copy = source;
        ASSERT_NE(copy.GetPlatformData(), nullptr);
        EXPECT_NE(copy.GetPlatformData(), source.GetPlatformData());
        EXPECT_NE(copy.GetPlatformData()->colour.GetTexture(), source.GetPlatformData()->colour.GetTexture());
        EXPECT_NE(copy.GetPlatformData()->depthView, nullptr);
        eVideo::BeginFrame();
        Fill(source, kGreen, ColourOf(source));
        eVideo::EndFrame();
        // Assigning again keeps one record per target.
        copy = source;
    }
    // The source and its record are gone; the copy still draws and samples.
    eVideo::BeginFrame();
    Fill(copy, kBlue, ColourOf(copy));
    eVideo::EndFrame();
    const std::vector<uint32_t> pixels = Sample(copy);
    EXPECT_EQ(CountPixels(pixels, kBlue), pixels.size());
}

TEST_F(eRenderTargetDeviceTest, SelectMarksTheTargetFilledForTheTextureUntilTheFrameIsPresented)
{
    eRenderTarget target(nullptr);
    Make(target, 8, 8);
    eRenderTarget other(nullptr);
    other.SetGUID(cGUID(0x616, 1));
    ASSERT_TRUE(cManager::Add(&other));
    // Any texture object would do here: other is never drawn into and just identifies whom the
    // target was filled for.
    const cHandleT<eTexture> texture(&other);

    eVideo::BeginFrame();
    target.Select(texture, false, false, 0, nullptr);
    target.Unselect();
    eVideo::EndFrame();
    EXPECT_FALSE(target.IsRenderTargetStale(texture));
    // The mark belongs to the texture handed to Select, so for an empty handle the target still
    // counts as stale.
    EXPECT_TRUE(target.IsRenderTargetStale(cHandleT<eTexture>()));
    const uint32_t frame = eRenderTarget::GetMagicNum();
    eVideo::Flip();
    // Presenting raises the frame number by one, and with that the fill made under the old number
    // no longer counts.
    EXPECT_EQ(eRenderTarget::GetMagicNum(), frame + 1);
    EXPECT_TRUE(target.IsRenderTargetStale(texture));
}

TEST_F(eRenderTargetDeviceTest, ARebuildRemakesEveryTargetOfTheClassAfterADeviceLoss)
{
    eRenderTarget target(nullptr);
    target.SetGUID(cGUID(0x614, 1));
    ASSERT_TRUE(cManager::Add(&target));
    Make(target, 16, 16, true);
    // One outside the object table is not reached by the rebuild, nor one of another class.
    eRenderTarget unmanaged(nullptr);
    Make(unmanaged, 16, 16);
    tDerivedTarget derived(nullptr);
    derived.SetGUID(cGUID(0x614, 2));
    ASSERT_TRUE(cManager::Add(&derived));
    Make(derived, 16, 16);

    eVideoPlatform::LockDevice(true);
    // The next present reports this result, so the loss is met and the rebuild done within the
    // Flip below.
    eVideoPlatform::GetSwapChain()->InjectPresentResult(osGpuResult_DeviceRemoved);
    eVideoPlatform::LockDevice(false);
    eVideo::Flip();
    // These two keep their textures from before the loss, which shows that the rebuild remade
    // target through the object table and its exact class.
    EXPECT_FALSE(unmanaged.GetPlatformData()->colour.GetTexture()->IsCurrent());
    EXPECT_FALSE(derived.GetPlatformData()->colour.GetTexture()->IsCurrent());
    const eRenderTargetData& data = *target.GetPlatformData();
    ASSERT_NE(data.colour.GetTexture(), nullptr);
    EXPECT_TRUE(data.colour.GetTexture()->IsCurrent());
    EXPECT_TRUE(data.targetView->IsCurrent());
    EXPECT_TRUE(data.depthView->IsCurrent());
    EXPECT_TRUE(target.HasPlatformTexture());

    // Taken after the rebuild, so the comparison at the end covers just the drawing and sampling
    // with the remade views.
    const uint32_t staleUses = eVideoPlatform::GetDevice()->GetStaleUses();
    eVideo::BeginFrame();
    Fill(target, kGreen, ColourOf(target));
    eVideo::EndFrame();
    const std::vector<uint32_t> pixels = Sample(target);
    EXPECT_EQ(CountPixels(pixels, kGreen), pixels.size());
    EXPECT_EQ(eVideoPlatform::GetDevice()->GetStaleUses(), staleUses);
}

TEST_F(eRenderTargetDeviceTest, AStencilTargetDrawsIntoTheStencilTextureOfTheMomentAtItsSize)
{
    const uint32_t destroyed = DestroyedWithViews();
    eRenderTarget target(nullptr);
    SetProperty(target, "Use Stencil Buffer", true);
    target.CreateData();
    EXPECT_EQ(target.GetWidth(), eVideoPlatform::s_nStencilWidth);
    EXPECT_EQ(target.GetPlatformData()->targetView, nullptr); // it keeps no view of its own

    // Expects the stencil texture to have the given size already. The first Select clears nothing
    // and checks the binding: the shared stencil view, no depth view, and a viewport of the
    // texture's present size.
    const auto drawAndSample = [&](int width, int height, uint32_t colour) {
        SCOPED_TRACE(width);
        eVideo::BeginFrame();
        target.Select(cHandleT<eTexture>(), false, false, 0, nullptr);
        EXPECT_EQ(Bindings(), (Bound {eVideoPlatform::s_pStencilView.get(), nullptr, Whole(width, height)}));
        target.Unselect();
        EXPECT_EQ(target.GetWidth(), width);
        EXPECT_EQ(target.GetHeight(), height);
        // The pixels are read from the shared stencil texture, since that is what this target
        // draws into.
        Fill(target, colour, *eVideoPlatform::s_pStencil);
        eVideo::EndFrame();
        const std::vector<uint32_t> pixels = Sample(target);
        EXPECT_EQ(CountPixels(pixels, colour), pixels.size());
    };
    // The stencil texture follows the full-screen size when drawing switches into it.
    eVideo::SetFullscreenViewport({0, 0, 32, 16});
    eVideo::BeginFrame();
    // Switching into the stencil texture brings it to 32 × 16; switching out again leaves the
    // frame's bindings ready for the target.
    eVideoPlatform::EnableStencil(true, false);
    eVideoPlatform::EnableStencil(false, false);
    eVideo::EndFrame();
    drawAndSample(32, 16, kBlue);
    // And the buffer size at a rebuild.
    ASSERT_TRUE(eVideoPlatform::Reinitialize(eVideoPlatform::GetHWnd(), 48, 40, false, false, false));
    // 48 × 40 differs from both the 32 × 16 before it and the 64 × 64 device, so a size kept from
    // either would fail.
    drawAndSample(48, 40, kGreen);
    EXPECT_EQ(DestroyedWithViews(), destroyed);
}
