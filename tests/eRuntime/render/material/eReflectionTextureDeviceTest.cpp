#include "eRuntime/render/material/eReflectionTexture.h"

#include "geom/StaticModelTestSupport.h"
#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "render/material/ModelDrawSupport.h"
#include "support/ConfigTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "eRuntime/render/device/eRenderTargetData.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eOnePassModelMtl.h"
#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/world/eCamera.h"
#include "eRuntime/world/eWorld.h"

#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuTexture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr int16_t kSize = 64;
constexpr uint32_t kClear = 0xFF102030u;

// A world of one static model (the scene's quad, 24 units across, its right half of the
// view filled 10 units behind a camera at the origin that looks along +y), drawn in
// its texture's colour through a one-pass material, and a reflection texture in the plane
// y = 0 drawing into a 64 x 64 target.
class eReflectionTextureDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWindowedDevice());
        eVideo::SetFogInfo(nullptr);
        eVideoPlatform::LockDevice(true);
        m_texture.Make(0xFFFFFFFFu);
        eVideoPlatform::LockDevice(false);
        m_scene.Register(&m_texture);
        m_scene.BuildMesh({{0, 1, {Node(0)}, {}}}, {0}, 1, 0);
        m_material = eOnePassModelMtl::New(&m_scene.pool, nullptr);
        m_scene.Register(m_material);
        m_material->SetTexture(0, &m_texture);
        m_material->SetCullMode(eGeomMtl::kCullTwoSided);
        m_material->SetEmissiveColor(eColor(0u));
        m_material->SetGeometryCullFlag(eGeomMtl::kCullReflected, true);
        m_material->CreateData();
        m_scene.materials->GetMaterials().SetSize(1, cHandleT<eMaterial>(m_material));
        m_scene.BuildModel({100.0f});
        m_scene.model->AddToWorld(&m_world);
        m_scene.model->SetLocalToWorld(mOCS(mVec3(12.0f, -10.0f, 0.0f), mBasis::Identity()));
        m_scene.model->SetGeomFlagsOnOff(eGeom::kGeomPlaced, 0);
        m_camera.SetAmbient(eColor(0u));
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
        m_reflection->SetClearColor(eColor(kClear));
        eRenderTarget::Flip();
    }
    void TearDown() override
    {
        delete m_reflection;
        delete m_target;
        m_scene.model->RemoveFromWorld();
        m_material->SetTexture(0, {});
        delete m_material;
        delete m_scene.model;
        m_scene.model = nullptr;
        delete m_scene.mesh;
        m_scene.mesh = nullptr;
        eVideoPlatform::LockDevice(true);
        m_texture.Release();
        eVideoPlatform::LockDevice(false);
        CloseDevice();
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

    const LogCapture m_log;
    StaticModelScene m_scene {0x988};
    tSolidTexture m_texture {nullptr};
    eOnePassModelMtl* m_material = nullptr;
    eRenderTarget* m_target = nullptr;
    eReflectionTexture* m_reflection = nullptr;
    eWorld m_world;
    eCamera m_camera;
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
    EXPECT_FALSE(NearRGB(lit, kClear)) << std::hex << lit;
    EXPECT_EQ(CountInColumns(pixels, 34, kSize - 1, lit), half) << "the model on the right";
    EXPECT_EQ(CountInColumns(pixels, 0, 29, kClear), half) << "the clear colour on the left";
    EXPECT_FALSE(m_target->IsRenderTargetStale(cHandleT<eTexture>(m_reflection)));
}

// Only geometry whose material is marked for reflections is drawn; once filled, the target
// is not drawn again in the frame; a target being drawn into is neither drawn nor bound.
TEST_F(eReflectionTextureDeviceTest, TheReflectionIsDrawnOnceAFrameFromReflectedGeometryOnly)
{
    m_material->SetGeometryCullFlag(eGeomMtl::kCullReflected, false);
    std::vector<uint32_t> pixels = ApplyAndReadTarget();
    EXPECT_EQ(CountPixels(pixels, kClear), pixels.size()) << "nothing queued";

    m_material->SetGeometryCullFlag(eGeomMtl::kCullReflected, true);
    pixels = ApplyAndReadTarget();
    EXPECT_EQ(CountPixels(pixels, kClear), pixels.size()) << "already filled in this frame";

    eRenderTarget::Flip();
    pixels = ApplyAndReadTarget([&] {
        m_target->Select(cHandleT<eTexture>(m_target), true, false, 0xFF00FF00u, nullptr);
        m_reflection->Apply(0, &m_camera, &m_world);
        m_target->Unselect();
    });
    EXPECT_EQ(CountPixels(pixels, 0xFF00FF00u), pixels.size()) << "not drawn while the target is in use";

    pixels = ApplyAndReadTarget();
    EXPECT_EQ(CountPixels(pixels, kClear), pixels.size() / 2) << "drawn once the target is free";
}
