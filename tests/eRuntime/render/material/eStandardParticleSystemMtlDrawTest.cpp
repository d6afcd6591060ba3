// The standard particle-system material drawing one particle quad through a vertex batch
// into the 64×64 back buffer of the platform's GL device, read back and compared with what
// its formulas give: texel × vertex colour × diffuse colour, fogged, blended by the blend
// mode over the grey target; and its depth test as the flags say.

#include "eRuntime/render/material/eStandardParticleSystemMtl.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "render/material/ModelDrawSupport.h"

#include "eRuntime/render/device/eDynamicVertChunk.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mOCS.h"
#include "osGpu/osGpuContext.h"
#include "osGpu/osGpuTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kParticleWindowSize = 64;
constexpr uint32_t kGrey = 0xFF808080u; // the target before the draw
constexpr uint32_t kTexel = 0xFFC08040u;

using Colour = std::array<float, 4>; // red, green, blue, alpha, 0 to 1

Colour ToColour(uint32_t word)
{
    return {Unit(word, 16), Unit(word, 8), Unit(word, 0), Unit(word, 24)};
}

uint32_t At(const std::vector<uint32_t>& pixels, int x, int y)
{
    return pixels[static_cast<size_t>(y) * kParticleWindowSize + static_cast<size_t>(x)];
}

class eStandardParticleSystemMtlDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWindowedDevice());
        eVideoPlatform::LockDevice(true);
        m_texture.Make(kTexel);
        eVideoPlatform::LockDevice(false);
        ASSERT_TRUE(cManager::Add(&m_texture));
        eVideo::SetFogInfo(nullptr);
        // Looking along +y from the origin over x and z from -1 to 1, 0.5 to 10 deep.
        m_camera.SetViewport(nullptr, false);
        m_camera.SetNearFar(0.5f, 10.0f, 10.0f);
        m_camera.SetOrtho(2.0f);
        m_camera.SetCameraToWorld(mOCS(mVec3::Zero(), mBasis::Identity()), true);
    }
    void TearDown() override
    {
        eMaterial::BeginRender();
        delete m_material;
        cManager::Remove(&m_texture);
        eVideoPlatform::LockDevice(true);
        eVideoPlatform::ClearTextures();
        m_texture.Release();
        eVideoPlatform::LockDevice(false);
        eVideo::SetFogInfo(nullptr);
        CloseDevice();
    }

    // One quad 5 ahead over the middle half of the view, written as a particle system
    // writes it (corner, + right, + up, + both along the camera's right and up) in
    // vertexColour, drawn over grey with the depth buffer at depth.
    std::vector<uint32_t> DrawQuad(uint32_t vertexColour, float depth = 1.0f) const
    {
        return DrawIntoBackBuffer([&] {
            ClearBackBuffer({0.5f, 0.5f, 0.5f, 1.0f});
            eVideoPlatform::GetDeviceContext()->ClearDepthStencilView(eVideoPlatform::s_pDepthStencil.get(),
                osGpuClear_Depth, depth, 0);
            eMaterial::BeginRender();
            m_material->ApplyStatic(&m_camera, nullptr);
            // The draw queue switches blending on for translucent records.
            eVideoPlatform::SetAlphaBlendEnable(true);
            eVideo::ApplyVertexShader(&m_camera, m_material->GetVertexShader());
            eDynamicVertChunk chunk;
            ASSERT_TRUE(chunk.BeginQuads(1, 1.0f, mVec3::Zero()));
            chunk.SetQuad0(mVec3(-0.5f, 5.0f, -0.5f), vertexColour, mVec2(0.0f, 1.0f));
            chunk.SetQuad1(mVec3(0.5f, 5.0f, -0.5f), vertexColour, mVec2(1.0f, 1.0f));
            chunk.SetQuad2(mVec3(-0.5f, 5.0f, 0.5f), vertexColour, mVec2(0.0f, 0.0f));
            chunk.SetQuad3(mVec3(0.5f, 5.0f, 0.5f), vertexColour, mVec2(1.0f, 0.0f));
            chunk.End(nullptr);
            m_material->ApplyDynamic(m_camera, mOCS::Identity(), 1.0f, 1.0f);
            chunk.Draw();
            eMaterial::Flip();
        });
    }

    cDynamicMemPool m_pool {"eStandardParticleSystemMtlDrawTest", 64 * 1024, 0};
    tSolidTexture m_texture {nullptr};
    eStandardParticleSystemMtl* m_material = eStandardParticleSystemMtl::New(&m_pool, nullptr);
    eCamera m_camera;
};

} // namespace

TEST_F(eStandardParticleSystemMtlDrawTest, TheQuadShowsTheBlendedTexelWhereItIsAndNothingElsewhere)
{
    struct Case {
        const char* name;
        eMaterial::eBlendMode mode;
        uint32_t diffuse;
        uint32_t vertex;
        bool textured;
        bool fogged; // from 0 to 1 away: the quad at clip depth 4.5 / 9.5 keeps 1 - that
    };
    const Case cases[] = {
        {"none", eMaterial::kBlendNone, 0xFFFFFFFFu, 0x80FFFFFFu, true, false},
        {"transparent", eMaterial::kBlendTransparent, 0xFFFFFFFFu, 0x80FFFFFFu, true, false},
        {"add", eMaterial::kBlendAdd, 0xFFFFFFFFu, 0x80FFFFFFu, true, false},
        {"subtract", eMaterial::kBlendSubtract, 0xFFFFFFFFu, 0x80FFFFFFu, true, false},
        {"tinted", eMaterial::kBlendTransparent, 0xC0FF8000u, 0xFFFFFFFFu, true, false},
        {"vertex colour", eMaterial::kBlendTransparent, 0xFFFFFFFFu, 0xFF00FFFFu, true, false},
        {"fogged", eMaterial::kBlendTransparent, 0xFFFFFFFFu, 0xFFFFFFFFu, true, true},
        {"no texture", eMaterial::kBlendTransparent, 0xFFFFFFFFu, 0xFFFFFFFFu, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_material->SetBlendMode(c.mode);
        m_material->SetDiffuseColor(eColor(c.diffuse));
        m_material->SetTexture(eStandardParticleSystemMtl::kDiffuse, c.textured ? &m_texture : nullptr);
        m_material->CreateData();
        const float fog = c.fogged ? 1.0f - 4.5f / 9.5f : 1.0f;
        if (c.fogged) {
            eVideo::SetFogInfo(true, 0.0f, 1.0f);
        } else {
            eVideo::SetFogInfo(nullptr);
        }
        const std::vector<uint32_t> pixels = DrawQuad(c.vertex);
        ASSERT_EQ(pixels.size(), size_t {kParticleWindowSize} * kParticleWindowSize);

        // An unbound texture reads transparent black.
        const Colour texel = c.textured ? ToColour(kTexel) : Colour {};
        const Colour diffuse = ToColour(c.diffuse);
        const Colour vertex = ToColour(c.vertex);
        const Colour grey = ToColour(kGrey);
        const float alpha = texel[3] * vertex[3] * diffuse[3];
        std::array<float, 3> expected {};
        for (size_t i = 0; i < 3; ++i) {
            const float source = texel[i] * vertex[i] * diffuse[i] * fog * alpha;
            expected[i] = c.mode == eMaterial::kBlendAdd        ? grey[i] + source
                        : c.mode == eMaterial::kBlendSubtract ? grey[i] - source
                                                              : source + grey[i] * (1.0f - alpha);
        }
        EXPECT_TRUE(NearRGB(At(pixels, 32, 32), Pack(expected))) << std::hex << At(pixels, 32, 32);
        EXPECT_TRUE(NearRGB(At(pixels, 18, 45), Pack(expected))) << std::hex << At(pixels, 18, 45);
        for (const auto& [x, y] : {std::pair {2, 32}, {61, 32}, {32, 2}, {32, 61}}) {
            EXPECT_TRUE(NearRGB(At(pixels, x, y), kGrey, 0)) << x << ", " << y;
        }
    }
    m_material->SetTexture(eStandardParticleSystemMtl::kDiffuse, {});
}

// Nearer depth everywhere hides the quad until "Flags" gains No Z-Test, which the next
// draw takes without the material being read again.
TEST_F(eStandardParticleSystemMtlDrawTest, NoZTestThroughTheFlagsDrawsOverNearerDepth)
{
    m_material->SetBlendMode(eMaterial::kBlendTransparent);
    m_material->SetTexture(eStandardParticleSystemMtl::kDiffuse, &m_texture);
    m_material->CreateData();
    std::vector<uint32_t> pixels = DrawQuad(0xFFFFFFFFu, 0.0f);
    EXPECT_TRUE(NearRGB(At(pixels, 32, 32), kGrey, 0)) << std::hex << At(pixels, 32, 32);

    const cPropertyDesc* const flags = eStandardParticleSystemMtl::Properties()->FindProperty("Flags");
    ASSERT_NE(flags, nullptr);
    EXPECT_TRUE(flags->SetValue(*m_material, true, eGeomMtl::kNoZTest));
    flags->NotifyChanged(*m_material);
    pixels = DrawQuad(0xFFFFFFFFu, 0.0f);
    EXPECT_TRUE(NearRGB(At(pixels, 32, 32), kTexel)) << std::hex << At(pixels, 32, 32);
    m_material->SetTexture(eStandardParticleSystemMtl::kDiffuse, {});
}
