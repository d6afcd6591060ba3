// One frame of the game's map draw on the 64×64 device: begin, clear, the queue's sorted
// draw, end, read back, flip.

#include "eRuntime/render/eCameraBins.h"

#include "support/QueuedGeom.h"
#include "eRuntime/render/device/eVertexBuffer.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/view/eCamera.h"
#include "render/device/PlaneProgramsSupport.h"
#include "support/FrameClockTestSupport.h"

#include "cFoundation/system/cCommandLine.h"
#include "mAlgebra/mVec2.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuTexture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kBinsWindowSize = 64;
constexpr uint32_t kBinBlack = 0xFF000000;
constexpr uint32_t kBinRed = 0xFFFF0000;
constexpr uint32_t kBinGreen = 0xFF00FF00;
constexpr uint32_t kBinBlue = 0xFF0000FF;
constexpr uint32_t kYellow = 0xFFFFFF00;

// A rectangle of clip space in one colour, drawn with the plane programs.
class RectGeom : public QueuedGeom {
public:
    RectGeom(const PlanePrograms& programs, mVec2 min, mVec2 max, uint32_t colour)
        : m_programs(programs), m_min(min), m_max(max), m_colour(colour)
    {
    }

    void Draw(const eDrawInfo& /*drawInfo*/) const override
    {
        m_programs.Bind();
        eVertexBuffer::DrawQuad(m_min, m_max, mVec2(0, 0), mVec2(1, 1), m_colour);
    }

private:
    const PlanePrograms& m_programs;
    const mVec2 m_min;
    const mVec2 m_max;
    const uint32_t m_colour;
};

class eCameraBinsFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        cSetCommandLine("game /width 64 /height 64 /windowed");
        ASSERT_TRUE(eVideoPlatform::Initialize(nullptr, nullptr, nullptr));
        eVideoPlatform::LockDevice(true);
        m_programs.Make();
        eVideoPlatform::LockDevice(false);
        m_camera = std::make_unique<eCamera>();
    }

    void TearDown() override
    {
        m_queue.reset();
        eVideoPlatform::LockDevice(true);
        m_programs.Reset();
        eVideoPlatform::LockDevice(false);
        eVideoPlatform::Uninitialize();
        cSetCommandLine(nullptr);
    }

    void Add(const RectGeom& geom, int layer, unsigned short flags, float depth)
    {
        ASSERT_NE(m_queue->AddDrawInfoEx(nullptr, nullptr, flags, layer, m_camera.get(), &geom, 0, depth, 1.0f, 1.0f,
                                         eColor(0xFFFFFFFF)),
                  nullptr);
    }

    // The map draw's frame: the queue drawn into the cleared back buffer, which is read
    // back before the frame is presented.
    std::vector<uint32_t> DrawFrame(bool sort)
    {
        eVideo::BeginFrame();
        eVideo::SetViewport(nullptr);
        eVideo::Clear(true, true, kBinBlack, 1.0f, nullptr);
        // Equal depths draw over each other: the order alone decides.
        eVideoPlatform::SetDepthFunc(osGpuComparison::Always);
        m_queue->Draw(sort);
        eVideo::SetFogInfo(nullptr);
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(eVideoPlatform::GetDeviceContext()->ReadPixels(*eVideoPlatform::s_pRenderTargetTex, &pixels));
        eVideo::EndFrame();
        eVideo::Flip();
        return pixels;
    }

    // The pixel at clip-space (x, y).
    static uint32_t At(const std::vector<uint32_t>& pixels, float x, float y)
    {
        const int column = static_cast<int>((x + 1.0f) * 0.5f * kBinsWindowSize);
        const int row = static_cast<int>((1.0f - y) * 0.5f * kBinsWindowSize);
        return pixels[static_cast<size_t>(row * kBinsWindowSize + column)];
    }

    const FakeFrameClock m_clock;
    PlanePrograms m_programs;
    std::unique_ptr<eCamera> m_camera;
    std::unique_ptr<eCameraBins> m_queue;
};

} // namespace

// Added over-layer first and the depth-sorted records nearest first: the sort draws the
// normal layer before the over layer and far before near, so each later one covers its
// part of the earlier ones. Unsorted, the order of adding shows.
TEST_F(eCameraBinsFrameTest, TheSortedQueueDrawsLayersInOrderAndDepthSortedRecordsBackToFront)
{
    const RectGeom overCentre(m_programs, mVec2(-0.5f, -0.5f), mVec2(0.5f, 0.5f), kBinGreen);
    const RectGeom normalLeft(m_programs, mVec2(-1, -1), mVec2(0, 1), kBinRed);
    const RectGeom nearRight(m_programs, mVec2(0.5f, -1), mVec2(1, 1), kYellow);
    const RectGeom farRight(m_programs, mVec2(0, -1), mVec2(1, 1), kBinBlue);
    const auto queueAll = [&] {
        m_queue = std::make_unique<eCameraBins>(129, nullptr);
        m_queue->AddCamera(m_camera.get(), 0);
        Add(overCentre, eDrawInfo::kLayerOver, 0, 0.0f);
        Add(normalLeft, eDrawInfo::kLayerNormal, 0, 0.0f);
        Add(nearRight, eDrawInfo::kLayerNormal, eDrawInfo::kSortByDepth, 1.0f);
        Add(farRight, eDrawInfo::kLayerNormal, eDrawInfo::kSortByDepth, 10.0f);
    };
    const int frame = eVideo::GetCurFrame();

    queueAll();
    const std::vector<uint32_t> sorted = DrawFrame(true);
    EXPECT_EQ(At(sorted, -0.25f, 0.25f), kBinGreen);
    EXPECT_EQ(At(sorted, 0.25f, 0.25f), kBinGreen);
    EXPECT_EQ(At(sorted, -0.75f, 0.75f), kBinRed);
    EXPECT_EQ(At(sorted, 0.25f, 0.75f), kBinBlue);
    EXPECT_EQ(At(sorted, 0.75f, 0.75f), kYellow);
    // Presented: the frame counted, its statistics zeroed.
    EXPECT_EQ(eVideo::GetCurFrame(), frame + 1);
    EXPECT_EQ(eVideo::s_nRenderedDynamicTris, 0);
    EXPECT_EQ(eVideoPlatform::GetDevice()->GetStaleUses(), 0u);

    queueAll();
    const std::vector<uint32_t> inOrder = DrawFrame(false);
    EXPECT_EQ(At(inOrder, -0.25f, 0.25f), kBinRed);
    EXPECT_EQ(At(inOrder, 0.25f, 0.25f), kBinBlue);
    EXPECT_EQ(At(inOrder, 0.75f, 0.75f), kBinBlue);
    EXPECT_EQ(eVideo::GetCurFrame(), frame + 2);
}
