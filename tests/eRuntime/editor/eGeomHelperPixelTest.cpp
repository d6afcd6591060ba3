#include "eRuntime/editor/eBoxHelper.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "render/material/ModelDrawSupport.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/view/eCamera.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlack = 0xFF000000u;

// Gizmos queued and drawn by the helper pass into the 64 x 64 back buffer through a default
// camera, a 2-unit box 10 ahead of it covering the middle of the view.
class eGeomHelperPixelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWindowedDevice());
        eVideo::SetFogInfo(nullptr);
    }
    void TearDown() override { CloseDevice(); }

    std::vector<uint32_t> CullAndDraw(const std::vector<eBoxHelper>& helpers) const
    {
        for (const eBoxHelper& helper : helpers) {
            helper.Cull(m_camera);
        }
        return DrawIntoBackBuffer([&] {
            eMaterial::BeginRender();
            eGeomHelper::DrawHelpers(m_camera);
            eMaterial::Flip();
        });
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return pixels[static_cast<size_t>(y * 64 + x)]; }

    const mBox m_box {mVec3(-1.0f, 9.0f, -1.0f), mVec3(1.0f, 11.0f, 1.0f)};
    eCamera m_camera;
};

} // namespace

// Plain, shaded (the face toward the camera turned away from the light), and with a
// translucent overlay in the second pass, which blends over the box whatever the order of
// queueing. A wireframe box leaves its middle empty.
TEST_F(eGeomHelperPixelTest, BoxesAreDrawnPlainShadedOverlaidOrAsEdges)
{
    struct Case {
        const char* what;
        std::vector<eBoxHelper> helpers;
        uint32_t middle;
        size_t redPixels = 0; // at least: the box, or its edges
    };
    const eBoxHelper overlay(m_box, 0x80FFFFFFu, eGeomHelper::kFlag_SecondPass);
    const Case cases[] = {
        {"plain", {eBoxHelper(m_box, kRed, 0)}, kRed, 16},
        {"shaded", {eBoxHelper(m_box, kRed, eGeomHelper::kFlag_Shaded)}, 0xFF9B0000u},
        {"overlay queued first", {overlay, eBoxHelper(m_box, kRed, 0)}, 0xFFFF8080u},
        {"overlay queued last", {eBoxHelper(m_box, kRed, 0), overlay}, 0xFFFF8080u},
        {"wireframe", {eBoxHelper(m_box, kRed, eGeomHelper::kFlag_Wireframe)}, kBlack, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> pixels = CullAndDraw(c.helpers);
        ASSERT_EQ(pixels.size(), 64u * 64u);
        EXPECT_TRUE(NearRGB(At(pixels, 32, 32), c.middle)) << std::hex << At(pixels, 32, 32);
        EXPECT_EQ(At(pixels, 2, 2) & 0xFFFFFFu, 0u) << "outside the box";
        EXPECT_GE(CountPixels(pixels, kRed), c.redPixels);
    }
    EXPECT_TRUE(eGeomHelper::GetQueue().empty());
}
