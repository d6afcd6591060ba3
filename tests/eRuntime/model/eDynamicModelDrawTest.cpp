#include "eRuntime/model/eDynamicModel.h"

#include "DynamicModelSample.h"
#include "SkinnedModelSample.h"
#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "render/material/ModelDrawSupport.h"
#include "support/DataFileTestSupport.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/material/eExtrudedShadowVolumeModelMtl.h"
#include "eRuntime/render/material/eOnePassModelMtl.h"
#include "eRuntime/view/eCamera.h"

#include "mAlgebra/mMatrix4.h"
#include "mAlgebra/mVec4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace {

constexpr uint32_t kVolumeColour = 0xFF604020u;

// The skinned quad in white and the rigid quad in red, both one-pass, and the shadow volume's
// material, on a model 10 ahead of a default camera. The rigid quad follows the root here, so
// that posing the bone's node moves the skinned quad alone.
class eDynamicModelDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWindowedDevice());
        eVideo::SetFogInfo(nullptr);
        MeshParts parts = SkinnedQuadParts();
        parts.slots[1].triLists[0].node = 0;
        // The shadow square 1.5 to 3.5 behind the quads, closed by its border edges, each
        // named with the face in which it runs from its first vertex to its second.
        for (eDynamicMeshExtrudedShadowVertexOneWeight& vert : parts.shadowSingles) {
            vert.pos[1] += 2.5f;
        }
        for (const auto& [from, to, face] : {std::tuple {0, 2, 0}, {1, 0, 0}, {2, 3, 1}, {3, 1, 1}}) {
            parts.shadowEdges.push_back({uint16_t(from), uint16_t(to)});
            parts.shadowEdges.back().face0 = int16_t(face);
        }
        m_scene.Build(parts);
        // A loaded mesh makes its buffers as it reads; this one is built in place.
        ASSERT_TRUE(const_cast<eDynamicMeshVisData*>(m_scene.mesh->GetVisData())->CreateBuffers());
        eVideoPlatform::LockDevice(true);
        m_textures[0].Make(0xFFFFFFFFu);
        m_textures[1].Make(0xFFFF0000u);
        eVideoPlatform::LockDevice(false);
        eMaterialSet::cMaterialArray& handles = m_scene.materialSets[0]->GetMaterials();
        for (int i = 0; i < 2; ++i) {
            m_scene.Register(&m_textures[i]);
            m_quads[i] = eOnePassModelMtl::New(&m_scene.pool, nullptr);
            m_scene.Register(m_quads[i]);
            m_quads[i]->SetTexture(0, &m_textures[i]);
            m_quads[i]->SetCullMode(eGeomMtl::kCullTwoSided);
            m_quads[i]->SetEmissiveColor(eColor(0u));
            m_quads[i]->CreateData();
            handles[i] = cHandleT<eMaterial>(m_quads[i]);
        }
        m_volume = eExtrudedShadowVolumeModelMtl::New(&m_scene.pool, nullptr);
        m_scene.Register(m_volume);
        m_volume->SetDiffuseColor(eColor(kVolumeColour));
        m_volume->CreateData();
        handles[kShadowSlot] = cHandleT<eMaterial>(m_volume);
        m_scene.modelTemplate->SetShadowExtrudeDistance(3.0f);
        m_scene.model->SetLocalToWorld(mOCS(mVec3(0, 10, 0), mBasis::Identity()));
        PoseBind(*m_scene.model);
        m_camera.SetAmbient(eColor(0u));
        // Made before the device opened: the camera takes the back buffer's size now.
        m_camera.SetViewport(nullptr, true);
        m_savedFullscreen = *eVideo::GetFullscreenViewport();
        eVideo::SetFullscreenViewport(eViewport {0, 0, 64, 64});
    }
    void TearDown() override
    {
        eVideo::SetFullscreenViewport(m_savedFullscreen);
        for (eOnePassModelMtl* quad : m_quads) {
            quad->SetTexture(0, {});
            delete quad;
        }
        delete m_volume;
        delete m_scene.model;
        m_scene.model = nullptr;
        delete m_scene.mesh; // its buffers go while the device lives
        m_scene.mesh = nullptr;
        eVideoPlatform::LockDevice(true);
        for (tSolidTexture& texture : m_textures) {
            texture.Release();
        }
        eVideoPlatform::LockDevice(false);
        CloseDevice();
    }

    // One frame: the cull into a queue, the queue drawn, the frame and the stencil texture
    // read back.
    void CullAndDraw()
    {
        auto bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
        bins->AddCamera(&m_camera, 0);
        m_scene.model->Cull(1, m_camera, m_camera.GetWorldFrustum(), bins.get(), 0x7F, 0, nullptr, 1.0f);
        m_records = bins->GetDrawInfoCount();
        eVideoPlatform::LockDevice(true);
        eVideoPlatform::EnableStencil(true, true);
        eVideoPlatform::EnableStencil(false, false);
        eVideoPlatform::LockDevice(false);
        m_pixels = DrawIntoBackBuffer([&] {
            eMaterial::BeginRender();
            bins->Draw(true);
            eMaterial::Flip();
        });
        eVideoPlatform::LockDevice(true);
        EXPECT_TRUE(eVideoPlatform::GetDeviceContext()->ReadPixels(*eVideoPlatform::s_pStencil, &m_stencil));
        eVideoPlatform::LockDevice(false);
    }

    // The pixel a world point projects to.
    uint32_t At(const std::vector<uint32_t>& pixels, const mVec3& world) const
    {
        mVec4 clip;
        m_camera.GetWorldToProjection().Xform(world, &clip);
        const int x = int((clip.x / clip.w + 1.0f) * 32.0f);
        const int y = int((1.0f - clip.y / clip.w) * 32.0f);
        EXPECT_TRUE(x >= 0 && x < 64 && y >= 0 && y < 64) << x << ", " << y;
        return pixels[size_t(std::clamp(y, 0, 63) * 64 + std::clamp(x, 0, 63))];
    }

    static uint32_t Lit(uint32_t texture)
    {
        const Lighting lighting {0xFFFFFFFFu, 0u, 0u, 0xFFFFFFFFu};
        return Pack({lighting.Channel(16) * Unit(texture, 16), lighting.Channel(8) * Unit(texture, 8),
            lighting.Channel(0) * Unit(texture, 0)});
    }

    const LogCapture m_log;
    DynamicModelScene m_scene {0xD3C0};
    tSolidTexture m_textures[2] {tSolidTexture(nullptr), tSolidTexture(nullptr)};
    eOnePassModelMtl* m_quads[2] = {};
    eExtrudedShadowVolumeModelMtl* m_volume = nullptr;
    eCamera m_camera;
    eViewport m_savedFullscreen {};
    int m_records = 0;
    std::vector<uint32_t> m_pixels;
    std::vector<uint32_t> m_stencil;
};

} // namespace

// The bone's node 4 to the right of its bind place carries the skinned quad there, while
// the rigid quad stays on the root; the shadow square behind them casts its volume downward
// into the stencil texture where it lies behind the quads.
TEST_F(eDynamicModelDrawTest, ASkinnedModelDrawsItsPosedPartsAndCastsItsShadowVolume)
{
    SetNodeFrame(*m_scene.model, 1, mOCS(mVec3(4, 10, 1), mBasis::Identity()));
    const int drawCalls = eVideo::s_nDrawCalls;
    CullAndDraw();
    EXPECT_EQ(m_records, 3);
    EXPECT_GT(eVideo::s_nDrawCalls, drawCalls);

    EXPECT_TRUE(NearRGB(At(m_pixels, mVec3(4, 10, 1)), Lit(0xFFFFFFFFu))) << std::hex << At(m_pixels, mVec3(4, 10, 1));
    EXPECT_TRUE(NearRGB(At(m_pixels, mVec3(-1, 10, 1)), Lit(0xFFFF0000u)))
        << std::hex << At(m_pixels, mVec3(-1, 10, 1));
    EXPECT_TRUE(NearRGB(At(m_pixels, mVec3(-4, 10, 0)), 0u)) << "beside both quads";
    EXPECT_TRUE(NearRGB(At(m_pixels, mVec3(6.5f, 10, 0)), 0u)) << "past the skinned quad";

    // Below the square (its volume runs down and slightly to -x), behind the rigid quad.
    EXPECT_TRUE(NearRGB(At(m_stencil, mVec3(0, 12.5f, -1.0f)), kVolumeColour))
        << std::hex << At(m_stencil, mVec3(0, 12.5f, -1.0f));
    EXPECT_TRUE(NearRGB(At(m_stencil, mVec3(0, 12.5f, 1.0f)), 0u)) << "above the square";
    EXPECT_TRUE(NearRGB(At(m_stencil, mVec3(-1.5f, 10, -1.5f)), 0u)) << "beside the volume";
}
