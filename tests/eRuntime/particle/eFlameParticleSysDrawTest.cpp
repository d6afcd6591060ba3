// The two flame kinds drawing their particles through the standard particle-system material
// into the 64×64 back buffer of the platform's GL device, read back: flame colour where the
// particles are, the grey target elsewhere, and nothing at all at draw opacity 0.

#include "eRuntime/particle/eFireParticleSysFireDynObj.h"
#include "eRuntime/particle/eFireParticleSysFireDynObjTemplate.h"
#include "eRuntime/particle/eFireParticleSysFireGround.h"
#include "eRuntime/particle/eFireParticleSysFireGroundTemplate.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "render/material/ModelDrawSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eStandardParticleSystemMtl.h"
#include "eRuntime/view/eCamera.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kSize = 64;
constexpr uint32_t kFlameTargetGrey = 0xFF808080u; // the target before the draw
constexpr uint32_t kFlame = 0xFFF08020u; // the texel

// Pixels are stored row by row, kSize to a row, so (32, 44) is element 44 × 64 + 32 = 2848. Both
// coordinates must lie within 0 to 63.
uint32_t FlamePixelAt(const std::vector<uint32_t>& pixels, int x, int y)
{
    return pixels[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)];
}

// Flames of 0.5 m, fully opaque, neither rising nor converging, from a point 5 m ahead of
// an orthographic camera that sees x and z from -1 to 1 looking along +y.
class eFlameParticleSysDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWindowedDevice());
        eVideoPlatform::LockDevice(true);
        m_texture.Make(kFlame);
        eVideoPlatform::LockDevice(false);
        ASSERT_TRUE(cManager::Add(&m_texture));
        eVideo::SetFogInfo(nullptr);
        m_camera.SetViewport(nullptr, false);
        m_camera.SetNearFar(0.5f, 10.0f, 10.0f);
        // A view 2 m wide over 64 pixels gives 32 pixels a metre, so a 0.5 m flame spans 16 pixels
        // about the centre, from 24 to 40. The near and far planes at 0.5 and 10 enclose the
        // flames 5 m ahead.
        m_camera.SetOrtho(2.0f);
        m_camera.SetCameraToWorld(mOCS(mVec3::Zero(), mBasis::Identity()), true);
        m_material->SetBlendMode(eMaterial::kBlendTransparent);
        m_material->SetTexture(eStandardParticleSystemMtl::kDiffuse, &m_texture);
        m_material->CreateData();
        for (eFlameParticleSysTemplate* const flame : {static_cast<eFlameParticleSysTemplate*>(&m_dynObj),
                 static_cast<eFlameParticleSysTemplate*>(&m_ground)}) {
            // Equal start and end values keep size and speed constant, so a particle's age cannot
            // shift the pixels probed. The fade-in is shorter than one update step of 0.05 s, and
            // no particle nears the end of its 10 s life in the 0.5 s simulated.
            flame->SetSizeStart(0.5f);
            flame->SetSizeEnd(0.5f);
            flame->SetSpeedStart(0.0f);
            flame->SetSpeedEnd(0.0f);
            flame->SetFadeInTime(0.01f);
            flame->SetParticleLifetime(10.0f);
        }
    }
    void TearDown() override
    {
        eMaterial::BeginRender();
        // The material lets go of the texture before either is destroyed, and ClearTextures runs
        // before Release, so that the device does not keep using a texture that is gone.
        m_material->SetTexture(eStandardParticleSystemMtl::kDiffuse, {});
        delete m_material;
        cManager::Remove(&m_texture);
        eVideoPlatform::LockDevice(true);
        eVideoPlatform::ClearTextures();
        m_texture.Release();
        eVideoPlatform::LockDevice(false);
        CloseDevice();
    }

    // A system of the template's kind 5 m ahead that has run updates, drawn at opacity.
    std::vector<uint32_t> Draw(eFlameParticleSysTemplate* from, int updates, float opacity)
    {
        eGeom* geom = nullptr;
        // Each call makes a fresh system from the template and deletes it at the end, so no
        // particles carry over between draws. The cast below relies on both kinds deriving from
        // eFireParticleSys.
        eGeomTemplate::CreateAndResetInstance(&m_pool, nullptr, from, &geom);
        EXPECT_NE(geom, nullptr);
        auto* const system = static_cast<eFireParticleSys*>(geom);
        system->SetLocalToWorld(mOCS(mVec3(0.0f, 5.0f, 0.0f), mBasis::Identity()));
        for (int i = 0; i < updates; ++i) {
            system->Update(0.05f);
        }
        eDrawInfo draw;
        draw.material = m_material;
        draw.camera = &m_camera;
        draw.geom = system;
        draw.opacity = opacity;
        std::vector<uint32_t> pixels = DrawIntoBackBuffer([&] {
            ClearBackBuffer({0.5f, 0.5f, 0.5f, 1.0f});
            eMaterial::BeginRender();
            // The system is drawn directly, so the material's static state, blending and the
            // vertex shader are set by hand first.
            m_material->ApplyStatic(&m_camera, nullptr);
            eVideoPlatform::SetAlphaBlendEnable(true);
            eVideo::ApplyVertexShader(&m_camera, m_material->GetVertexShader());
            system->Draw(draw);
            eMaterial::Flip();
        });
        delete system;
        return pixels;
    }

    cDynamicMemPool m_pool {"eFlameParticleSysDrawTest", 1024 * 1024, 0};
    tSolidTexture m_texture {nullptr};
    eStandardParticleSystemMtl* m_material = eStandardParticleSystemMtl::New(&m_pool, nullptr);
    eFireParticleSysFireDynObjTemplate m_dynObj {nullptr};
    eFireParticleSysFireGroundTemplate m_ground {nullptr};
    eCamera m_camera;
};

} // namespace

TEST_F(eFlameParticleSysDrawTest, FlamesShowWhereTheParticlesAreAndNowhereElse)
{
    const mVec3 savedForward = eFireParticleSys::s_vCamForward;
    // This static is shared by all fire systems, so its old value is saved and put back at the
    // end. It has to agree with the camera, which looks along +y.
    eFireParticleSys::s_vCamForward = mVec3(0.0f, 1.0f, 0.0f);
    struct Case {
        const char* name;
        eFlameParticleSysTemplate* from;
    };
    for (const Case& c : {Case {"burning object", &m_dynObj}, Case {"ground", &m_ground}}) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> pixels = Draw(c.from, 10, 1.0f);
        ASSERT_EQ(pixels.size(), size_t {kSize} * kSize);
        EXPECT_TRUE(NearRGB(FlamePixelAt(pixels, 32, 32), kFlame, 4)) << std::hex << FlamePixelAt(pixels, 32, 32);
        // The last two points bound the flame's size. The centre of (20, 32) is 11.5 pixels from
        // the middle, while a 16-pixel square reaches 8, or 11.3 at a corner if rolled by 45
        // degrees. A flame drawn at twice its size would colour that pixel.
        for (const auto& [x, y] : {std::pair {2, 32}, {61, 32}, {32, 2}, {32, 61}, {12, 12}, {32, 44}, {20, 32}}) {
            EXPECT_TRUE(NearRGB(FlamePixelAt(pixels, x, y), kFlameTargetGrey, 0)) << x << ", " << y;
        }
        pixels = Draw(c.from, 10, 0.0f);
        EXPECT_TRUE(NearRGB(FlamePixelAt(pixels, 32, 32), kFlameTargetGrey, 0)) << "faded out";
        // Births happen in Update, so a system that was never updated has nothing to draw even at
        // full opacity.
        pixels = Draw(c.from, 0, 1.0f);
        EXPECT_TRUE(NearRGB(FlamePixelAt(pixels, 32, 32), kFlameTargetGrey, 0)) << "no particle yet";
    }
    eFireParticleSys::s_vCamForward = savedForward;
}
