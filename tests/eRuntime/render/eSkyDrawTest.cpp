/*
 * Draws a sky on a real windowed device and judges it by the pixels read back. The fixture links
 * texture, material, mesh, model and sky; CullAndDraw then moves the camera, culls the sky into
 * fresh bins, notes the record count and renders those bins into the back buffer. The test feeds
 * the sky one template through either of its two lists, and lastly turns off the static render
 * flag for skies, which it has to put back.
 */
#include "eRuntime/render/eSky.h"

#include "geom/StaticModelTestSupport.h"
#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "render/material/ModelDrawSupport.h"
#include "support/DataFileTestSupport.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/eSkyGeomTemplate.h"
#include "eRuntime/render/material/eOnePassModelMtl.h"
#include "eRuntime/world/eCamera.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A sky whose template is the scene's quad lying 10 units along y of its model space,
// drawn through a white-textured, two-sided one-pass material: wherever the camera stands,
// looking along +y it sees the quad fill its view.
class eSkyDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWindowedDevice());
        eVideo::SetFogInfo(nullptr);
        // The device is locked while the texture is made, and again for its release; each
        // LockDevice(true) is paired with a LockDevice(false).
        eVideoPlatform::LockDevice(true);
        m_texture.Make(0xFFFFFFFFu);
        eVideoPlatform::LockDevice(false);
        m_scene.Register(&m_texture);
        m_scene.quadY = 10.0f;
        m_scene.BuildMesh({{0, 1, {Node(0)}, {}}}, {0}, 1, 0);
        m_material = eOnePassModelMtl::New(&m_scene.pool, nullptr);
        m_scene.Register(m_material);
        m_material->SetTexture(0, &m_texture);
        m_material->SetCullMode(eGeomMtl::kCullTwoSided);
        m_material->SetEmissiveColor(eColor(0u));
        // The data is built after the texture, cull mode and emissive colour are set, so that it
        // takes them in. The model follows once the mesh and the material list exist.
        m_material->CreateData();
        m_scene.materials->GetMaterials().SetSize(1, cHandleT<eMaterial>(m_material));
        m_scene.BuildModel({100.0f});
        m_sky = eSky::New(&m_scene.pool, nullptr);
        m_scene.Register(m_sky);
        m_camera.SetAmbient(eColor(0u));
    }
    void TearDown() override
    {
        // Users go before what they use: the sky first, then the material with its texture slot
        // emptied, then the mesh. The texture is released while the device is still open.
        delete m_sky;
        m_material->SetTexture(0, {});
        delete m_material;
        delete m_scene.mesh;
        m_scene.mesh = nullptr;
        eVideoPlatform::LockDevice(true);
        m_texture.Release();
        eVideoPlatform::LockDevice(false);
        CloseDevice();
    }

    // The sky culled for the camera at eye into a queue and drawn by it.
    std::vector<uint32_t> CullAndDraw(const mVec3& eye)
    {
        m_camera.SetCameraToWorld(mOCS(eye, mBasis::Identity()), true);
        auto bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
        bins->AddCamera(&m_camera, 0);
        m_sky->Cull(1, m_camera, m_camera.GetWorldFrustum(), bins.get());
        // Read before Draw, so the number tells what Cull queued.
        m_records = bins->GetDrawInfoCount();
        return DrawIntoBackBuffer([&] {
            eMaterial::BeginRender();
            bins->Draw(true);
            eMaterial::Flip();
        });
    }

    static uint32_t LitByWhite()
    {
        const Lighting lighting {0xFFFFFFFFu, 0u, 0u, 0xFFFFFFFFu};
        return Pack({lighting.Channel(16), lighting.Channel(8), lighting.Channel(0)});
    }

    static size_t CountNear(const std::vector<uint32_t>& pixels, uint32_t expected)
    {
        size_t count = 0;
        for (const uint32_t pixel : pixels) {
            count += NearRGB(pixel, expected) ? 1 : 0;
        }
        return count;
    }

    const LogCapture m_log;
    StaticModelScene m_scene {0x947};
    tSolidTexture m_texture {nullptr};
    eOnePassModelMtl* m_material = nullptr;
    eSky* m_sky = nullptr;
    eCamera m_camera;
    int m_records = 0;
};

} // namespace

// Pre-scene and effect instances alike stay centred on the viewer: the same image from the
// origin and from far away. With the sky's render flag off nothing is queued.
TEST_F(eSkyDrawTest, TheSkyIsDrawnAroundTheCameraWhereverItStands)
{
    struct Case {
        const char* what;
        bool preScene;
    };
    for (const Case c : {Case {"pre-scene", true}, Case {"effect", false}}) {
        SCOPED_TRACE(c.what);
        // Both lists are emptied for each case. Otherwise the pre-scene template of the first case
        // would still be there in the effect case and could queue a second record.
        m_sky->GetPreSceneTemplates().SetSize(0, cHandleT<eStaticGeomTemplate>());
        m_sky->GetEffectTemplates().RemoveAll();
        if (c.preScene) {
            m_sky->GetPreSceneTemplates().SetSize(1, cHandleT<eStaticGeomTemplate>(m_scene.modelTemplate));
        } else {
            eSkyGeomTemplate* const entry = eSkyGeomTemplate::New(&m_scene.pool, m_sky);
            entry->SetGeomTemplate(cHandleT<eStaticGeomTemplate>(m_scene.modelTemplate));
            m_sky->GetEffectTemplates().Add(entry);
        }
        m_sky->Reset(&m_scene.pool, false);
        // A quad fixed in the world would be 310 units ahead of the second eye and 500 to its
        // side, so it could not give the same full image as from the origin.
        for (const mVec3& eye : {mVec3(0.0f, 0.0f, 0.0f), mVec3(500.0f, -300.0f, 40.0f)}) {
            const std::vector<uint32_t> pixels = CullAndDraw(eye);
            EXPECT_EQ(m_records, 1);
            EXPECT_EQ(CountNear(pixels, LitByWhite()), pixels.size()) << std::hex << "first pixel " << pixels[0];
        }
    }

    // The first argument turns flags on, the second turns them off. The flags are static, so they
    // are restored right after the draw, before the results are checked.
    eCamera::SetRenderFlagsOnOff(0, eCamera::kRender_Sky);
    const std::vector<uint32_t> pixels = CullAndDraw(mVec3(0.0f, 0.0f, 0.0f));
    eCamera::SetRenderFlagsOnOff(eCamera::kRender_Sky, 0);
    EXPECT_EQ(m_records, 0);
    EXPECT_EQ(CountNear(pixels, 0u), pixels.size());
}
