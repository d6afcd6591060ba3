#include "eRuntime/world/eSky.h"

#include "geom/LitQuadTestSupport.h"

#include "eRuntime/world/eSkyGeomTemplate.h"

#include <gtest/gtest.h>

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
