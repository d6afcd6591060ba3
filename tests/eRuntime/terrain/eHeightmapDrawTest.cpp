// Pixel tests of terrain: a height file, a template and a heightmap written by their own
// writers, read back as a map loads them, culled by tile from a camera above and drawn by the
// draw queue with each heightmap material into the platform's 64×64 window, and redrawn by a
// projector with the projected heightmap material.

#include "eRuntime/terrain/eHeightmap.h"

#include "terrain/TerrainTestSupport.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "render/material/ModelDrawSupport.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/light/eProjector.h"
#include "eRuntime/render/light/eProjectorTemplate.h"
#include "eRuntime/render/material/eDynamicLightHeightmapMtl.h"
#include "eRuntime/render/material/eProjectedHeightmapMtl.h"
#include "eRuntime/render/material/eStandardHeightmapMtl.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/world/eWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr float kGround = 32.0f; // metres: every sample 0.25
constexpr float kCameraHeight = 20.0f; // above the ground; the view stays inside the patch
constexpr uint32_t kTexture = 0xFF402010u;

class eHeightmapDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWindowedDevice());
        eVideo::SetFogInfo(nullptr);
        eVideoPlatform::LockDevice(true);
        m_texture.Make(kTexture);
        eVideoPlatform::LockDevice(false);
        m_scene.Register(&m_texture);
        m_standard = eStandardHeightmapMtl::New(&m_scene.pool, nullptr);
        m_scene.Register(m_standard);
        m_standard->SetTexture(eStandardHeightmapMtl::kDiffuse, &m_texture);
        m_light = eDynamicLightHeightmapMtl::New(&m_scene.pool, nullptr);
        m_scene.Register(m_light);
        m_light->SetDiffuseColor(eColor(0xFFFF8000u));
        m_light->CreateData();
        mBasis down;
        down.SetHP(0.0f, -90.0f);
        m_camera.SetCameraToWorld(mOCS(mVec3(0, 0, kGround + kCameraHeight), down), true);
        m_camera.SetAmbient(eColor(0u));
        WriteAndReadTerrain();
    }
    void TearDown() override
    {
        delete m_scene.heightmap;
        m_scene.heightmap = nullptr;
        delete m_scene.heightmapTemplate; // its buffers go while the device lives
        m_scene.heightmapTemplate = nullptr;
        m_standard->SetTexture(eStandardHeightmapMtl::kDiffuse, {});
        delete m_standard;
        delete m_light;
        eVideoPlatform::LockDevice(true);
        m_texture.Release();
        eVideoPlatform::LockDevice(false);
        CloseDevice();
    }

    // The file of a 65 × 65 template over a flat 129 × 129 height file and of its heightmap,
    // read back into the scene.
    void WriteAndReadTerrain()
    {
        m_scene.WriteHeightFile("flat", 129, [](int, int) { return kGround / 128.0f; });
        m_scene.BuildTemplate("flat", 65, m_standard, 32, 32);
        m_scene.BuildHeightmap();
        const std::string path = m_scene.folder.Path("terrain.gt");
        WriteDataFile(path, [&](cFile& file) {
            m_scene.heightmapTemplate->Write(file);
            m_scene.heightmap->Write(file);
        });
        delete m_scene.heightmap;
        m_scene.heightmap = nullptr;
        delete m_scene.heightmapTemplate;
        m_scene.heightmapTemplate = eHeightmapTemplate::New(&m_scene.pool, nullptr);
        m_scene.Register(m_scene.heightmapTemplate);
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        ASSERT_TRUE(m_scene.heightmapTemplate->Read(file, &m_scene.pool));
        eGeom* read = nullptr;
        eGeomTemplate::CreateAndResetInstance(&m_scene.pool, nullptr, m_scene.heightmapTemplate, &read);
        ASSERT_NE(read, nullptr);
        m_scene.heightmap = static_cast<eHeightmap*>(read);
        ASSERT_TRUE(read->Read(file, &m_scene.pool));
    }

    std::vector<uint32_t> CullAndDraw(int overrideCount = 0, const cHandleT<eMaterial>* overrides = nullptr)
    {
        auto bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
        bins->AddCamera(&m_camera, 0);
        m_scene.heightmap->Cull(++m_cullId, m_camera, m_camera.GetWorldFrustum(), bins.get(), 0x40, overrideCount,
            overrides, 1.0f);
        m_records = bins->GetDrawInfoCount();
        return DrawIntoBackBuffer([&] {
            eMaterial::BeginRender();
            bins->Draw(true);
            eMaterial::Flip();
        });
    }

    const LogCapture m_log;
    TerrainScene m_scene {0x7E3};
    tSolidTexture m_texture {nullptr};
    eStandardHeightmapMtl* m_standard = nullptr;
    eDynamicLightHeightmapMtl* m_light = nullptr;
    eCamera m_camera;
    unsigned int m_cullId = 0;
    int m_records = 0;
};

} // namespace

// The diffuse texture times white and no ambient, times the null detail texture's alpha of
// 1, doubled. A grid that never reached the programs would put every vertex of a tile on
// its origin and draw nothing.
TEST_F(eHeightmapDrawTest, TheStandardMaterialDrawsTheDiffuseTextureDoubled)
{
    const std::vector<uint32_t> pixels = CullAndDraw();
    EXPECT_GT(m_records, 0);
    EXPECT_LT(m_records, 256);
    EXPECT_EQ(CountNear(pixels, 0x804020u), pixels.size()) << std::hex << "first pixel " << pixels[0];
}

// The light 10 m above the ground under the camera's centre, radius 20: straight below it
// the falloff is a half and the normal faces it, so the additive draw leaves the diffuse
// colour times a half, times its alpha of a half.
TEST_F(eHeightmapDrawTest, TheDynamicLightMaterialAddsTheLightsFalloff)
{
    // Camera space looks along −z.
    const float lightAhead = kCameraHeight - 10.0f; // metres along the camera's view
    g_DynamicLightHeightmapVertexConstants.SetRow(kDynamicLightHeightmapVertexLayout.Row("lightPos"), 0.0f, 0.0f,
        -lightAhead, 20.0f);
    const cHandleT<eMaterial> overrides[] = {cHandleT<eMaterial>(m_light)};
    const std::vector<uint32_t> pixels = CullAndDraw(1, overrides);
    EXPECT_GT(m_records, 0);
    const uint32_t centre = pixels[32 * 64 + 32];
    // The pixel's centre lies a quarter metre off the vertex below the light, and the light
    // is interpolated between vertices 4 m apart: a few steps darker.
    EXPECT_TRUE(NearRGB(centre, Pack({0.25f, 0.125f, 0.0f}), 4)) << std::hex << centre;
    // The falloff reaches nothing past the radius: the corners stay black.
    EXPECT_TRUE(NearRGB(pixels[0], 0u)) << std::hex << pixels[0];
}

// A projector where the camera stands, looking down with it, casts an 8 m square box: the
// terrain is drawn again with its four texels on the four quarters around the centre of the
// view, top row first, times the material's colour (blue halved). The pixels read lie near
// the texel centres: linear filtering mixes in some of the next texel. Turned to look up,
// its box takes no tile and nothing is drawn.
TEST_F(eHeightmapDrawTest, AProjectorCastsItsTextureOntoTheTerrainInItsBox)
{
    constexpr std::array<uint32_t, 4> kTexels {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    tSolidTexture projected {nullptr};
    eVideoPlatform::LockDevice(true);
    projected.Make(kTexels);
    eVideoPlatform::LockDevice(false);
    m_scene.Register(&projected);
    eProjectedHeightmapMtl* const material = eProjectedHeightmapMtl::New(&m_scene.pool, nullptr);
    m_scene.Register(material);
    material->SetTexture(eProjectedHeightmapMtl::kClip, &projected);
    material->SetDiffuseColor(eColor(0xFFFFFF80u));
    material->CreateData();
    eProjectorTemplate projectorTemplate;
    projectorTemplate.SetOrthoProjection(true);
    projectorTemplate.SetSize(mVec2(8.0f, 8.0f));
    projectorTemplate.SetPlanes(0.1f, 30.0f);
    projectorTemplate.GetMaterials().SetSize(1, cHandleT<eGeomMtl>(material));
    eGeom* projector = nullptr;
    eGeomTemplate::CreateAndResetInstance(&m_scene.pool, nullptr, &projectorTemplate, &projector);
    ASSERT_NE(projector, nullptr);

    eWorld world;
    eHeightmap& heightmap = *m_scene.heightmap;
    // The heightmap receives what its tiles' materials receive.
    m_standard->SetGeometryCullFlag(eGeomMtl::kCullReceiveDynamicProjectors, true);
    heightmap.Reset(&m_scene.pool, false);
    for (eGeom* const geom : {static_cast<eGeom*>(&heightmap), projector}) {
        geom->AddToWorld(&world);
        geom->SetGeomFlagsOnOff(eGeom::kGeomPlaced, 0);
    }
    const auto frame = [&] {
        auto bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, &world);
        bins->AddCamera(&m_camera, 0);
        projector->Cull(eWorld::GetNextCullId(), m_camera, m_camera.GetWorldFrustum(), bins.get(), 0x7F, 0,
            nullptr, 1.0f);
        return DrawIntoBackBuffer([&] {
            eMaterial::BeginRender();
            bins->Draw(true);
            eMaterial::Flip();
        });
    };
    projector->SetLocalToWorld(m_camera.GetCameraToWorld());
    const std::vector<uint32_t> pixels = frame();
    const auto pixel = [&](int x, int y) { return pixels[static_cast<size_t>(y * 64 + x)]; };
    const uint32_t expected[] = {0xFF0000u, 0x00FF00u, 0x000080u, 0xFFFF80u};
    const std::pair<int, int> at[] = {{27, 27}, {36, 27}, {27, 36}, {36, 36}};
    for (int i = 0; i < 4; ++i) {
        const auto [x, y] = at[i];
        EXPECT_TRUE(NearRGB(pixel(x, y), expected[i], 40)) << std::hex << pixel(x, y) << " at " << std::dec << x
                                                           << ", " << y;
    }

    mBasis up;
    up.SetHP(0.0f, 90.0f);
    projector->SetLocalToWorld(mOCS(m_camera.GetCameraToWorld().origin, up));
    const std::vector<uint32_t> outside = frame();
    EXPECT_EQ(CountNear(outside, 0u), outside.size());

    for (eGeom* const geom : {static_cast<eGeom*>(&heightmap), projector}) {
        geom->SetGeomFlagsOnOff(0, eGeom::kGeomPlaced);
        geom->RemoveFromWorld();
    }
    delete projector;
    cManager::Remove(material);
    delete material;
    eVideoPlatform::LockDevice(true);
    projected.Release();
    eVideoPlatform::LockDevice(false);
    cManager::Remove(&projected);
}
