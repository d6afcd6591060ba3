// A steam puff drawn through the standard particle material into the 64×64 back buffer of
// the platform's GL device and read back: its quad stands upright facing the camera where
// the puff is, faded by its alpha and the draw record's opacity, and nothing elsewhere.

#include "eRuntime/particle/eFireParticleSysSteam.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "render/material/ModelDrawSupport.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "eRuntime/particle/eFireParticleSysSteamTemplate.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eStandardParticleSystemMtl.h"
#include "eRuntime/view/eCamera.h"
#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr int kSteamWindowSize = 64;
constexpr uint32_t kGrey = 0xFF808080u; // the target before the draw
constexpr uint32_t kTexel = 0xFFC08040u;

uint32_t At(const std::vector<uint32_t>& pixels, int x, int y)
{
    return pixels[static_cast<size_t>(y) * kSteamWindowSize + static_cast<size_t>(x)];
}

// texel over grey at alpha.
uint32_t Blended(float alpha)
{
    std::array<float, 3> rgb {};
    for (int i = 0; i < 3; ++i) {
        const int shift = 16 - 8 * i;
        rgb[static_cast<size_t>(i)] = Unit(kTexel, shift) * alpha + Unit(kGrey, shift) * (1.0f - alpha);
    }
    return Pack(rgb);
}

class eFireParticleSysSteamDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWindowedDevice());
        eVideoPlatform::LockDevice(true);
        m_texture.Make(kTexel);
        eVideoPlatform::LockDevice(false);
        ASSERT_TRUE(cManager::Add(&m_texture));
        eVideo::SetFogInfo(nullptr);
        m_material->SetBlendMode(eMaterial::kBlendTransparent);
        m_material->SetTexture(eStandardParticleSystemMtl::kDiffuse, &m_texture);
        m_material->CreateData();
        // Looking along +y from the origin over x and z from -1 to 1, 0.5 to 10 deep.
        m_camera.SetViewport(nullptr, false);
        m_camera.SetNearFar(0.5f, 10.0f, 10.0f);
        m_camera.SetOrtho(2.0f);
        m_camera.SetCameraToWorld(mOCS(mVec3::Zero(), mBasis::Identity()), true);
        eFireParticleSys::s_vCamForward = mVec3(0.0f, 1.0f, 0.0f);
        // A puff of edge 1 that lives 100 s, so one short update leaves its alpha near 1.
        m_template.SetParticleLifetime(100.0f);
        m_template.SetSizeStart(1.0f);
        m_template.SetSizeEnd(1.0f);
        m_template.SetSpeed(0.0f);
    }
    void TearDown() override
    {
        eFireParticleSys::s_vCamForward = mVec3(0.0f, 0.0f, 0.0f);
        eMaterial::BeginRender();
        m_material->SetTexture(eStandardParticleSystemMtl::kDiffuse, {});
        delete m_material;
        cManager::Remove(&m_texture);
        eVideoPlatform::LockDevice(true);
        eVideoPlatform::ClearTextures();
        m_texture.Release();
        eVideoPlatform::LockDevice(false);
        CloseDevice();
    }

    // The puff at position after one update of age seconds, drawn with opacity over grey.
    std::vector<uint32_t> DrawPuff(const mVec3& position, float age, float opacity)
    {
        eGeom* geom = nullptr;
        eGeomTemplate::CreateAndResetInstance(&m_pool, nullptr, &m_template, &geom);
        auto* const puff = static_cast<eFireParticleSysSteam*>(geom);
        EXPECT_NE(puff, nullptr);
        if (puff == nullptr) {
            return {};
        }
        puff->SetLocalToWorld(mOCS(position, mBasis::Identity()));
        EXPECT_TRUE(puff->Update(age));
        eDrawInfo record;
        record.material = m_material;
        record.camera = &m_camera;
        record.geom = puff;
        record.opacity = opacity;
        std::vector<uint32_t> pixels = DrawIntoBackBuffer([&] {
            ClearBackBuffer({0.5f, 0.5f, 0.5f, 1.0f});
            eMaterial::BeginRender();
            m_material->ApplyStatic(&m_camera, nullptr);
            eVideoPlatform::SetAlphaBlendEnable(true);
            eVideo::ApplyVertexShader(&m_camera, m_material->GetVertexShader());
            puff->Draw(record);
            eMaterial::Flip();
        });
        delete puff;
        return pixels;
    }

    cDynamicMemPool m_pool {"eFireParticleSysSteamDrawTest", 256 * 1024, 0};
    tSolidTexture m_texture {nullptr};
    eStandardParticleSystemMtl* m_material = eStandardParticleSystemMtl::New(&m_pool, nullptr);
    eFireParticleSysSteamTemplate m_template {nullptr};
    eCamera m_camera;
};

} // namespace

// In front of the camera the quad covers the middle half of the view; moved right and up it
// covers that quarter only. Its alpha (1 - age / lifetime) and the record's opacity fade it.
TEST_F(eFireParticleSysSteamDrawTest, ThePuffShowsWhereItStandsFadedAndNothingElsewhere)
{
    struct Case {
        const char* name;
        mVec3 position;
        float age, opacity;
        std::pair<int, int> inside, outside;
    };
    const Case cases[] = {
        {"centred", mVec3(0.0f, 5.0f, 0.0f), 0.01f, 1.0f, {32, 32}, {4, 32}},
        {"right and up", mVec3(0.5f, 5.0f, 0.5f), 0.01f, 1.0f, {48, 16}, {16, 48}},
        {"half the record's opacity", mVec3(0.0f, 5.0f, 0.0f), 0.01f, 0.5f, {32, 32}, {32, 60}},
        {"half its life", mVec3(0.0f, 5.0f, 0.0f), 50.0f, 1.0f, {32, 32}, {60, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> pixels = DrawPuff(c.position, c.age, c.opacity);
        ASSERT_EQ(pixels.size(), size_t {kSteamWindowSize} * kSteamWindowSize);
        const float alpha = (1.0f - c.age / 100.0f) * c.opacity;
        const uint32_t inside = At(pixels, c.inside.first, c.inside.second);
        const uint32_t outside = At(pixels, c.outside.first, c.outside.second);
        EXPECT_TRUE(NearRGB(inside, Blended(alpha), 3)) << std::hex << inside;
        EXPECT_TRUE(NearRGB(outside, kGrey, 0)) << std::hex << outside;
    }
}
