#include "eRuntime/world/eSky.h"

#include "geom/LitQuadTestSupport.h"
#include "render/material/ImageDeviceTestSupport.h"

#include "builders/StaticMeshBuilder.h"

#include "eRuntime/geom/eStaticModelTemplate.h"
#include "eRuntime/render/material/eTextureMap.h"
#include "eRuntime/world/eSkyGeomTemplate.h"

#include "mAlgebra/mBox.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A sky whose template is the scene's quad lying 10 units along y of its model space:
// wherever the camera stands, looking along +y it sees the quad fill its view.
class eSkyDrawTest : public LitQuadTest {
protected:
    eSkyDrawTest() : LitQuadTest(0x947, 10.0f) {}

    void SetUp() override
    {
        LitQuadTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_sky = eSky::New(&m_scene.pool, nullptr);
        m_scene.Register(m_sky);
    }
    void TearDown() override
    {
        delete m_sky;
        LitQuadTest::TearDown();
    }

    // The sky culled for the camera at eye into a queue and drawn by it.
    std::vector<uint32_t> CullAndDraw(const mVec3& eye)
    {
        m_camera.SetCameraToWorld(mOCS(eye, mBasis::Identity()), true);
        auto bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
        bins->AddCamera(&m_camera, 0);
        m_sky->Cull(1, m_camera, m_camera.GetWorldFrustum(), bins.get());
        m_records = bins->GetDrawInfoCount();
        return DrawQueue(*bins);
    }

    eSky* m_sky = nullptr;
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
        for (const mVec3& eye : {mVec3(0.0f, 0.0f, 0.0f), mVec3(500.0f, -300.0f, 40.0f)}) {
            const std::vector<uint32_t> pixels = CullAndDraw(eye);
            EXPECT_EQ(m_records, 1);
            EXPECT_EQ(CountNear(pixels, LitByWhite()), pixels.size()) << std::hex << "first pixel " << pixels[0];
        }
    }

    eCamera::SetRenderFlagsOnOff(0, eCamera::kRender_Sky);
    const std::vector<uint32_t> pixels = CullAndDraw(mVec3(0.0f, 0.0f, 0.0f));
    eCamera::SetRenderFlagsOnOff(eCamera::kRender_Sky, 0);
    EXPECT_EQ(m_records, 0);
    EXPECT_EQ(CountNear(pixels, 0u), pixels.size());
}

namespace {

constexpr int kSkyImageSide = 64; // texels
constexpr float kSkyHalfSize = 50.0f;

// The sky's image: blue, lightest across its middle rows, its top and bottom rows alike.
std::vector<uint8_t> SkyImage()
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kSkyImageSide; ++y) {
        const float fromMiddle = std::fabs(2.0f * float(y) / float(kSkyImageSide - 1) - 1.0f);
        const float brightness = 1.0f - 0.4f * fromMiddle;
        for (int x = 0; x < kSkyImageSide; ++x) {
            pixels.insert(pixels.end(), {uint8_t(std::lround(110 * brightness)), uint8_t(std::lround(160 * brightness)),
                                         uint8_t(std::lround(250 * brightness)), 255});
        }
    }
    return pixels;
}

// The most one channel changes between two neighbouring pixels, across or down.
int LargestStep(const std::vector<uint32_t>& pixels, int side)
{
    const auto step = [](uint32_t a, uint32_t b) {
        int largest = 0;
        for (const int shift : {0, 8, 16}) {
            largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        }
        return largest;
    };
    int largest = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const uint32_t pixel = pixels[size_t(y * side + x)];
            if (x + 1 < side) {
                largest = std::max(largest, step(pixel, pixels[size_t(y * side + x + 1)]));
            }
            if (y + 1 < side) {
                largest = std::max(largest, step(pixel, pixels[size_t((y + 1) * side + x)]));
            }
        }
    }
    return largest;
}

// A sky of one box about its viewer, built as the data tools build one (the box seen from
// inside), in a material of the sky's image, drawn into the 64×64 back buffer.
class eSkyBoxDrawTest : public ImageDeviceTest {
protected:
    void SetUp() override
    {
        ImageDeviceTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        eVideo::SetFogInfo(nullptr);
        const std::vector<uint8_t> image = SkyImage();
        ASSERT_NE(stbi_write_png(ImagePath("sky").c_str(), kSkyImageSide, kSkyImageSide, 4, image.data(),
                                 kSkyImageSide * 4), 0);
        m_texture = Make<eTextureMap>();
        m_texture->SetWrapMode(eTexture::kClampXY);
        m_texture->SetFilename(cFilename("%s", ImagePath("sky").c_str()));
        m_material = Make<eOnePassModelMtl>();
        m_material->SetTexture(0, cHandleT<eTexture>(m_texture));
        m_material->CreateData();
        eModelMtlSet* const materials = Make<eModelMtlSet>();
        materials->GetMaterials().SetSize(1, cHandleT<eMaterial>(m_material));
        StaticMeshBuilder box;
        box.AddBox(0, mBox(mVec3(-kSkyHalfSize), mVec3(kSkyHalfSize)), true);
        eStaticMesh* const mesh = Make<eStaticMesh>();
        box.Build(*mesh, &m_pool);
        // The builder leaves the device buffers to whoever loads the mesh.
        const_cast<eStaticMeshVisData*>(mesh->GetVisData())->CreateBuffers();
        eStaticModelTemplate* const model = Make<eStaticModelTemplate>();
        model->SetMesh(cHandleT<eStaticMesh>(mesh));
        model->SetMaterialSet(cHandleT<eModelMtlSet>(materials));
        model->Reset(&m_pool, false);
        m_sky = Make<eSky>();
        m_sky->GetPreSceneTemplates().SetSize(1, cHandleT<eStaticGeomTemplate>(model));
        m_sky->Reset(&m_pool, false);
        m_camera.SetAmbient(eColor(0u));
        m_camera.SetFOV(90.0f, 1.0f, 500.0f);
    }
    void TearDown() override
    {
        // The sky's instances first, then what they draw; the buffers while the device lives.
        for (auto object = m_objects.rbegin(); object != m_objects.rend(); ++object) {
            delete *object;
        }
        ImageDeviceTest::TearDown();
    }

    template <class T>
    T* Make()
    {
        T* const object = T::New(&m_pool, nullptr);
        object->SetGUID(cGUID(0x948, static_cast<uint32_t>(m_objects.size() + 1)));
        EXPECT_TRUE(cManager::Add(object));
        m_objects.push_back(object);
        return object;
    }

    // The sky seen from the origin looking at heading and pitch (degrees).
    std::vector<uint32_t> Look(float heading, float pitch)
    {
        mBasis basis;
        basis.SetHP(heading, pitch);
        m_camera.SetCameraToWorld(mOCS(mVec3(0.0f), basis), true);
        auto bins = std::make_unique<eCameraBins>(eGeomMtl::kCullNormal, nullptr);
        bins->AddCamera(&m_camera, 0);
        m_sky->Cull(1, m_camera, m_camera.GetWorldFrustum(), bins.get());
        return DrawIntoBackBuffer([&] {
            eMaterial::BeginRender();
            bins->Draw(true);
            eMaterial::Flip();
        });
    }

    const LogCapture m_log;
    cDynamicMemPool m_pool {"eSkyBoxDrawTest", 1024 * 1024, 0};
    std::vector<cObject*> m_objects;
    eTextureMap* m_texture = nullptr;
    eOnePassModelMtl* m_material = nullptr;
    eSky* m_sky = nullptr;
    eCamera m_camera;
};

} // namespace

// Seen from inside, the box's faces meet without an edge: across the line where two walls
// meet and where a wall meets the roof the picture changes no more than the image's own
// gradient does. A material lit by the scene's one light shows the walls apart (each faces
// the light differently), which is why a sky takes its light from its own emission.
TEST_F(eSkyBoxDrawTest, TheFacesOfAnUnlitBoxSkyMeetWithoutAnEdge)
{
    constexpr int kGradientStep = 10; // the image's change between neighbouring pixels, and more
    struct Case {
        const char* what;
        float heading;
        float pitch;
        uint32_t emission;
        bool seamless;
    };
    const Case cases[] = {
        {"two walls meet", -45.0f, 10.0f, 0xFFFFFFFFu, true},
        {"a wall meets the roof", -90.0f, 45.0f, 0xFFFFFFFFu, true},
        {"the roof meets the wall behind", 90.0f, 45.0f, 0xFFFFFFFFu, true},
        {"a wall meets the floor", 0.0f, -45.0f, 0xFFFFFFFFu, true},
        {"two walls lit by the scene's light", -45.0f, 10.0f, 0u, false},
    };
    for (const Case& c : cases) {
        m_material->SetEmissiveColor(eColor(c.emission));
        const std::vector<uint32_t> pixels = Look(c.heading, c.pitch);
        ASSERT_EQ(pixels.size(), 64u * 64u) << c.what;
        EXPECT_EQ(CountNear(pixels, 0u), 0u) << c.what << ": the sky covers the view";
        const int step = LargestStep(pixels, 64);
        if (c.seamless) {
            EXPECT_LE(step, kGradientStep) << c.what;
        } else {
            EXPECT_GT(step, 3 * kGradientStep) << c.what;
        }
    }
}

