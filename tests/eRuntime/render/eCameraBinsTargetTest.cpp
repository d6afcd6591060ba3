/*
 * Checks on a real 64×64 device how a queue selects and releases the render targets of its
 * cameras. Records are queued for a camera that draws into a 16×16 target or for one that draws
 * into the back buffer; during the draw, TargetRecordingGeom asks the device context which target
 * is bound and notes whether alpha is written. The tests then compare those notes with the
 * target's view and look at what is bound once the queue has ended. Set-up opens the device before
 * creating the target's data, and tear-down releases them in the reverse order.
 */
#include "eRuntime/render/eCameraBins.h"

#include "support/QueuedGeom.h"
#include "eRuntime/render/material/eRenderTargetData.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eRenderTarget.h"
#include "support/ConfigTestSupport.h"

#include "cFoundation/object/cManager.h"

#include "render/device/DeviceTestSupport.h"

#include "osGpu/osGpuContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What drawing went into when a record was drawn.
struct DrawnInTarget {
    int id; // the record's sub-object
    // Kept only to compare addresses with the target's view or the back buffer.
    osGpuTarget* colour;
    bool alphaWrite;
};

class TargetRecordingGeom : public QueuedGeom {
public:
    explicit TargetRecordingGeom(std::vector<DrawnInTarget>* drawn) : m_drawn(drawn) {}

    void Draw(const eDrawInfo& drawInfo) const override
    {
        osGpuTarget* colour = nullptr;
        osGpuTarget* depth = nullptr;
        // Asks the context rather than the engine's own statics, so the test sees what is really
        // bound at this moment.
        eVideoPlatform::GetDeviceContext()->OMGetRenderTargets(1, &colour, &depth);
        m_drawn->push_back({drawInfo.subObject, colour, eVideoPlatform::s_bAlphaWriteEnable});
    }

private:
    std::vector<DrawnInTarget>* m_drawn;
};

// The 64×64 device with a frame open, a managed 16×16 render target and two cameras, one
// drawing into the target.
class eCameraBinsTargetTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWindowedDevice());
        target.SetGUID(cGUID(0x616, 2));
        ASSERT_TRUE(cManager::Add(&target));
        // The size has to be known before CreateData builds the target's data; it matches the
        // 16×16 viewport of both cameras.
        target.SetSize(16, 16);
        target.CreateData();
        intoTarget.SetViewport(&kTargetViewport, false);
        intoTarget.SetRenderTarget(cHandleT<eRenderTarget>(&target));
        intoBackBuffer.SetViewport(&kTargetViewport, false);
        eVideo::BeginFrame();
    }
    void TearDown() override
    {
        eVideo::EndFrame();
        // Freed by hand because the fixture's members are destroyed only after TearDown, when the
        // device is already closed.
        target.PlatformFree(); // its views go before the device
        CloseDevice();
    }

    void Queue(eCameraBins& bins, int id, const eCamera& camera)
    {
        ASSERT_NE(bins.AddDrawInfoEx(nullptr, nullptr, 0, eDrawInfo::kLayerNormal, &camera, &geom, uint16_t(id), 0.0f,
                                     1.0f, 1.0f, 0),
                  nullptr);
    }

    // Valid only between CreateData in SetUp and PlatformFree in TearDown.
    osGpuTarget* TargetView() const { return target.GetPlatformData()->targetView.get(); }

    static constexpr eViewport kTargetViewport {0, 0, 16, 16};

    eRenderTarget target {nullptr};
    eCamera intoTarget;
    eCamera intoBackBuffer;
    std::vector<DrawnInTarget> drawn;
    TargetRecordingGeom geom {&drawn};
};

} // namespace

TEST_F(eCameraBinsTargetTest, RecordsOfACameraWithATargetDrawIntoItAndTheQueueUnselectsItAtItsEnd)
{
    eCameraBins bins(129, nullptr);
    bins.AddCamera(&intoTarget, 0);
    Queue(bins, 1, intoTarget);
    Queue(bins, 2, intoTarget);
    // Index 1 sorts record 3 behind the two target records, so this queue ends on the back buffer
    // and the release happens at the camera switch.
    bins.AddCamera(&intoBackBuffer, 1);
    Queue(bins, 3, intoBackBuffer);
    bins.Draw(true);
    osGpuTarget* const backBuffer = eVideoPlatform::s_pRenderTarget.get();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].colour, TargetView());
    EXPECT_EQ(drawn[1].colour, TargetView());
    // A camera without a target unselects the queue's.
    EXPECT_EQ(drawn[2].colour, backBuffer);
    EXPECT_FALSE(target.IsInUse());

    // A queue drawn to its end with the target selected unselects it there.
    eCameraBins only(129, nullptr);
    only.AddCamera(&intoTarget, 0);
    Queue(only, 4, intoTarget);
    only.Draw(true);
    EXPECT_EQ(drawn.back().colour, TargetView());
    EXPECT_FALSE(target.IsInUse());
    osGpuTarget* colour = nullptr;
    osGpuTarget* depth = nullptr;
    eVideoPlatform::GetDeviceContext()->OMGetRenderTargets(1, &colour, &depth);
    EXPECT_EQ(colour, backBuffer);
    // The depth buffer must come back along with the colour target, or later drawing would use
    // mismatched surfaces.
    EXPECT_EQ(depth, eVideoPlatform::s_pDepthStencil.get());
}

TEST_F(eCameraBinsTargetTest, ATargetWithAlphaWritesWritesAlphaInAPassThatReservesIt)
{
    for (const bool alphaWrites : {false, true}) {
        SCOPED_TRACE(alphaWrites);
        SetProperty(target, "Enable Alpha Writes", alphaWrites);
        drawn.clear();
        // The 128 in 129 reserves alpha, so without the target's property alpha writes stay off;
        // the property must win over the pass.
        eCameraBins bins(129, nullptr);
        bins.AddCamera(&intoTarget, 0);
        Queue(bins, 1, intoTarget);
        Queue(bins, 2, intoTarget);
        bins.Draw(true);
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_EQ(drawn[0].alphaWrite, alphaWrites);
        // The second record follows with the same camera and target, so the setting has to last
        // beyond the record that selected the target.
        EXPECT_EQ(drawn[1].alphaWrite, alphaWrites);
    }
}
