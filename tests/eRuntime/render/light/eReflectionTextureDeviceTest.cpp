#include "eRuntime/render/light/eReflectionTexture.h"

#include "geom/LitQuadTestSupport.h"
#include "support/ConfigTestSupport.h"

#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/render/material/eRenderTargetData.h"
#include "eRuntime/world/eWorld.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuTexture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr int16_t kSize = 64;
constexpr uint32_t kReflectionClear = 0xFF102030u;

// A world of one static model (the scene's quad, 24 units across, its right half of the
// view filled 10 units behind a camera at the origin that looks along +y), and a
// reflection texture in the plane y = 0 drawing into a 64 x 64 target.
class eReflectionTextureDeviceTest : public LitQuadTest {
protected:
    eReflectionTextureDeviceTest() : LitQuadTest(0x988) {}

    void SetUp() override
    {
        LitQuadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_material->SetGeometryCullFlag(eGeomMtl::kCullReflected, true);
        // The model offers itself to the passes its materials had when it was reset.
        m_scene.model->Reset(&m_scene.pool, true);
        m_scene.model->AddToWorld(&m_world);
        m_scene.model->SetLocalToWorld(mOCS(mVec3(12.0f, -10.0f, 0.0f), mBasis::Identity()));
        m_scene.model->SetGeomFlagsOnOff(eGeom::kGeomPlaced, 0);
        m_camera.AddToWorld(&m_world, nullptr);

        m_target = eRenderTarget::New(&m_scene.pool, nullptr);
        m_scene.Register(m_target);
        m_target->SetFilterMode(eTexture::kPoint);
        m_target->SetWrapMode(eTexture::kClampXY);
        m_target->SetSize(kSize, kSize);
        SetProperty(*m_target, "Depth Buffer", true);
        m_target->CreateData();
        ASSERT_NE(m_target->GetPlatformData(), nullptr);
        m_reflection = eReflectionTexture::New(&m_scene.pool, nullptr);
        m_scene.Register(m_reflection);
        m_reflection->SetRenderTarget(m_target);
        m_reflection->SetPlane(mVec3(0.0f, 1.0f, 0.0f), 0.0f);
        m_reflection->SetClearColor(eColor(kReflectionClear));
        eRenderTarget::Flip();
    }
    void TearDown() override
    {
        delete m_reflection;
        delete m_target;
        m_scene.model->RemoveFromWorld();
        LitQuadTest::TearDown();
    }

    // The reflection's target after it was applied for the camera, as a frame applies it,
    // or after draw.
    std::vector<uint32_t> ApplyAndReadTarget(const std::function<void()>& draw = {})
    {
        std::vector<uint32_t> pixels;
        DrawIntoBackBuffer([&] {
            eMaterial::BeginRender();
            if (draw) {
                draw();
            } else {
                m_reflection->Apply(0, &m_camera, &m_world);
            }
            eMaterial::Flip();
            EXPECT_TRUE(eVideoPlatform::GetDeviceContext()->ReadPixels(
                *m_target->GetPlatformData()->colour.GetTexture(), &pixels));
        });
        return pixels;
    }

    static size_t CountInColumns(const std::vector<uint32_t>& pixels, int first, int last, uint32_t expected)
    {
        size_t count = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = first; x <= last; ++x) {
                count += NearRGB(pixels[static_cast<size_t>(y * kSize + x)], expected) ? 1 : 0;
            }
        }
        return count;
    }

    eRenderTarget* m_target = nullptr;
    eReflectionTexture* m_reflection = nullptr;
    eWorld m_world;
};

} // namespace

// The camera mirrored in y = 0 looks along -y with its right still +x, so the model behind
// the camera fills the right half of the reflection, and the left half keeps the clear
// colour. A camera merely turned around would see the model on its left.
TEST_F(eReflectionTextureDeviceTest, TheSceneBehindTheMirrorIsDrawnMirrored)
{
    const std::vector<uint32_t> pixels = ApplyAndReadTarget();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kSize) * kSize);
    const size_t half = static_cast<size_t>(kSize) * (kSize / 2 - 2);
    const uint32_t lit = pixels[static_cast<size_t>(32 * kSize + 48)];
    EXPECT_FALSE(NearRGB(lit, kReflectionClear)) << std::hex << lit;
    EXPECT_EQ(CountInColumns(pixels, 34, kSize - 1, lit), half) << "the model on the right";
    EXPECT_EQ(CountInColumns(pixels, 0, 29, kReflectionClear), half) << "the clear colour on the left";
    EXPECT_FALSE(m_target->IsRenderTargetStale(cHandleT<eTexture>(m_reflection)));
}

// Only geometry whose material is marked for reflections is drawn; once filled, the target
// is not drawn again in the frame; a target being drawn into is neither drawn nor bound.
TEST_F(eReflectionTextureDeviceTest, TheReflectionIsDrawnOnceAFrameFromReflectedGeometryOnly)
{
    m_material->SetGeometryCullFlag(eGeomMtl::kCullReflected, false);
    std::vector<uint32_t> pixels = ApplyAndReadTarget();
    EXPECT_EQ(CountPixels(pixels, kReflectionClear), pixels.size()) << "nothing queued";

    m_material->SetGeometryCullFlag(eGeomMtl::kCullReflected, true);
    pixels = ApplyAndReadTarget();
    EXPECT_EQ(CountPixels(pixels, kReflectionClear), pixels.size()) << "already filled in this frame";

    eRenderTarget::Flip();
    pixels = ApplyAndReadTarget([&] {
        m_target->Select(cHandleT<eTexture>(m_target), true, false, 0xFF00FF00u, nullptr);
        m_reflection->Apply(0, &m_camera, &m_world);
        m_target->Unselect();
    });
    EXPECT_EQ(CountPixels(pixels, 0xFF00FF00u), pixels.size()) << "not drawn while the target is in use";

    pixels = ApplyAndReadTarget();
    EXPECT_EQ(CountPixels(pixels, kReflectionClear), pixels.size() / 2) << "drawn once the target is free";
}

// A target that has nothing to draw into (no size) selects nothing; the reflection must not
// be drawn into whatever is bound instead, the frame itself.
TEST_F(eReflectionTextureDeviceTest, ATargetWithoutAViewDrawsNothingIntoTheFrame)
{
    m_target->SetSize(0, 0);
    m_target->CreateData();
    const std::vector<uint32_t> frame = DrawIntoBackBuffer([&] {
        eMaterial::BeginRender();
        m_reflection->Apply(0, &m_camera, &m_world);
        eMaterial::Flip();
    });
    EXPECT_EQ(CountPixels(frame, 0xFF000000u), frame.size());
}
