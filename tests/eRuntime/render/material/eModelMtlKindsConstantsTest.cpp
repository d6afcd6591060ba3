// What the reflection, refraction, silhouette, shadow-volume, shadow-fill and dynamic-light
// model materials write into their families' constant blocks, on a recording device with
// vertex and pixel programs.

#include "eRuntime/render/material/eDynamicLightModelMtl.h"
#include "eRuntime/render/material/eReflectionModelMtl.h"
#include "eRuntime/render/material/eRefractionModelMtl.h"
#include "eRuntime/render/material/eShadowFillModelMtl.h"
#include "eRuntime/render/material/eShadowVolumeModelMtl.h"
#include "eRuntime/render/material/eSilhouetteModelMtl.h"

#include "render/device/DeviceTestSupport.h"
#include "render/material/ModelMtlTestSupport.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "mAlgebra/mMatrix4.h"
#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Each test makes its materials with Make, runs a per-draw step through Dynamic or a static step
// directly, and reads the global constant blocks back. The blocks are shared by all tests, so
// SetUp zeroes them to keep one test's rows out of the next.
class eModelMtlKindsConstantsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(eVideo::InitializeRegistered());
        eVideoPlatform::ResetStates();
        eMaterial::BeginRender();
        eShaderConstantBlock::ZeroAll();
        m_camera.SetCameraToWorld(mOCS(mVec3(1, 2, 3), mBasis::Identity()), true);
        m_record.geom = &m_geom;
        m_record.camera = &m_camera;
        m_record.color = eColor(0xFFFFFFFFu);
        m_record.opacity = 0.5f;
        m_record.depth = 0.2f;
    }
    // The capabilities come back first: a test may have turned the programs off, and with
    // them off the programs' release would skip the device objects the device outlives.
    void TearDown() override
    {
        eVideoPlatform::s_nCapFlags = eVideoPlatform::kCapVertexShaders | eVideoPlatform::kCapPixelShaders;
        eMaterial::BeginRender();
        eVideoPlatform::ClearTextures();
        eVideo::UninitializeRegistered();
        eVideoPlatform::s_nCapFlags = m_savedCaps;
    }

    // T::New places the material in m_pool and m_materials owns it from then on, so the returned
    // reference holds until the fixture goes.
    template <class T>
    T& Make()
    {
        T* const material = T::New(&m_pool, nullptr);
        m_materials.emplace_back(material);
        return *material;
    }
    // Runs the per-draw step with a fixed frame at (0, 5, 0) and a mid-grey light. Passing 0 for
    // flags leaves out the transform bit and so asks for no transforms.
    void Dynamic(const eModelMtl& material, unsigned int flags = eModelMtl::kDynamic_Transforms)
    {
        material.ApplyDynamic(m_record, mOCS(mVec3(0, 5, 0), mBasis::Identity()), kPositionScale, flags,
            eColor(0xFF808080u));
    }

    static constexpr float kPositionScale = 1.0f / 128.0f;

    RecordingDevice m_device;
    // The exchange runs while the fixture is built, so both program capabilities are on before
    // SetUp initialises the registered objects; TearDown puts the old value back.
    const uint32_t m_savedCaps = std::exchange(eVideoPlatform::s_nCapFlags,
        eVideoPlatform::kCapVertexShaders | eVideoPlatform::kCapPixelShaders);
    cDynamicMemPool m_pool {"eModelMtlKindsConstantsTest", 64 * 1024, 0};
    tTestGeom m_geom;
    eCamera m_camera;
    eDrawInfo m_record;
    // Declared after m_pool, because members are destroyed in reverse order and the materials must
    // go before the memory they lie in.
    std::vector<std::unique_ptr<eMaterial>> m_materials;
};

} // namespace

TEST_F(eModelMtlKindsConstantsTest, TheSilhouetteOffsetIsInVertexUnits)
{
    eSilhouetteModelMtl& silhouette = Make<eSilhouetteModelMtl>();
    // The record's depth of 0.2 is nearer than the first distance, 0.5, and the expected offset is
    // that of the second argument: 0.05 local units times 128 is 6.4 vertex units.
    silhouette.SetDistances(0.5f, 0.05f, 5.0f, 0.015f);
    // The word is laid out as alpha, red, green, blue, while the constant row is red, green, blue,
    // alpha: 0x80 lands in the last place and is halved by the opacity to about 0.251.
    silhouette.SetDiffuseColor(eColor(0x80FF4000u));
    Dynamic(silhouette);
    ExpectRows(g_SilhouetteVertexConstants, kSilhouetteVertexLayout.Row("silhouetteOffset"), {{6.4f, 6.4f, 6.4f, 6.4f}});
    ExpectRows(g_SilhouetteVertexConstants, kSilhouetteVertexLayout.Row("materialColor"),
        {{1.0f, 64 / 255.0f, 0.0f, 128 / 255.0f * 0.5f}});
    // The shared lighting of the silhouette family: 40 % of the light directional.
    ExpectRows(g_SilhouetteVertexConstants, kSilhouetteVertexLayout.Row("lightColor"),
        {{0.4f * 128 / 255.0f, 0.4f * 128 / 255.0f, 0.4f * 128 / 255.0f, 0.0f}});
}

TEST_F(eModelMtlKindsConstantsTest, TheFlatKindsWriteTheirColourTimesOpacity)
{
    eShadowVolumeModelMtl& volume = Make<eShadowVolumeModelMtl>();
    eShadowFillModelMtl& fill = Make<eShadowFillModelMtl>();
    eDynamicLightModelMtl& light = Make<eDynamicLightModelMtl>();
    struct Case {
        eModelMtl* material;
        eShaderConstantBlock* block;
        uint32_t row;
    };
    const Case cases[] = {
        {&volume, &g_ShadowVolumeVertexConstants, kShadowVolumeVertexLayout.Row("materialColor")},
        {&fill, &g_ShadowFillVertexConstants, kShadowFillVertexLayout.Row("materialColor")},
        {&light, &g_DynamicLightVertexConstants, kDynamicLightVertexLayout.Row("materialColor")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material->GetType()->GetName());
        // The three channels differ (0.2, 0.4 and 0.6), so a swapped order would show. The
        // mid-grey light passed by Dynamic must not darken them.
        c.material->SetDiffuseColor(eColor(0xFF336699u));
        Dynamic(*c.material);
        ExpectRows(*c.block, c.row, {{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0.5f}});
    }
}

// The light moves with each draw: its transforms are written even when the geometry did not
// change, and without vertex programs the lighting constants stay as they were.
TEST_F(eModelMtlKindsConstantsTest, TheDynamicLightAlwaysWritesItsTransforms)
{
    const eDynamicLightModelMtl& light = Make<eDynamicLightModelMtl>();
    Dynamic(light, 0);
    m_camera.UpdateWorldToProj();
    const float* const row = g_DynamicLightVertexConstants.GetRow(kDynamicLightVertexLayout.Row("localToProjection"));
    EXPECT_NE(row[0], 0.0f);
    // The silhouette block serves as the witness for the shared lighting, since the per-draw step
    // of one material writes the lighting rows of other families too.
    EXPECT_NE(g_SilhouetteVertexConstants.GetRow(kSilhouetteVertexLayout.Row("lightColor"))[0], 0.0f);

    // Zeroing again means that whatever is non-zero after the next draw was written by that draw
    // and is not left from the first.
    eShaderConstantBlock::ZeroAll();
    eVideoPlatform::s_nCapFlags = 0;
    Dynamic(light, 0);
    EXPECT_NE(g_DynamicLightVertexConstants.GetRow(kDynamicLightVertexLayout.Row("localToProjection"))[0], 0.0f);
    ExpectRows(g_SilhouetteVertexConstants, kSilhouetteVertexLayout.Row("lightColor"), {{0, 0, 0, 0}});
}

TEST_F(eModelMtlKindsConstantsTest, ScreenLayersTakeTheGeneratorAndTheCamerasOwnProjection)
{
    eReflectionModelMtl& reflection = Make<eReflectionModelMtl>();
    eRefractionModelMtl& refraction = Make<eRefractionModelMtl>();
    refraction.SetIndexOfRefraction(1.33f);
    // This wave yields 0.25 for the U offset, which shifts the first coordinate by a quarter: the
    // last entry of the first texMatrix0 row expected below. The rest of the matrix stays the
    // identity.
    reflection.GetTexCoordGen().GetWaveGen(eTexCoordGen::kOffsetU).Set(mWaveGen::mWaveFunction_One, 0.25f, 0, 0, 1);
    refraction.GetTexCoordGen().GetWaveGen(eTexCoordGen::kOffsetU).Set(mWaveGen::mWaveFunction_One, 0.25f, 0, 0, 1);
    mMatrix4 texture;
    mMatrix4 projection;
    // The camera's frame is passed for both frame arguments, so the expected projection is the
    // camera's own.
    eCamera::MakeTextureProjectionMatrix(&texture, &projection, m_camera.GetCameraToWorld(),
        m_camera.GetCameraToWorld(), m_camera.GetFrustum(), m_camera.GetFrustum().IsOrtho());
    std::vector<Row> screen(4);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The block holds the matrix transposed: row i of the constants is column i of
            // texture.
            screen[static_cast<size_t>(i)][static_cast<size_t>(j)] = texture[j][i];
        }
    }
    struct Case {
        const eModelMtl* material;
        eShaderConstantBlock* block;
        uint32_t texMatrix0;
        uint32_t texMatrix1;
    };
    const Case cases[] = {
        {&reflection, &g_ReflectionVertexConstants, kReflectionVertexLayout.Row("texMatrix0"),
            kReflectionVertexLayout.Row("texMatrix1")},
        {&refraction, &g_RefractionVertexConstants, kRefractionVertexLayout.Row("texMatrix0"),
            kRefractionVertexLayout.Row("texMatrix1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material->GetType()->GetName());
        c.material->ApplyStatic(nullptr, nullptr); // without a camera the rows stay
        ExpectRows(*c.block, c.texMatrix0, {{0, 0, 0, 0}, {0, 0, 0, 0}});
        // The same material is applied twice in a row, so the remembered one is cleared first to
        // have the second call do its full work.
        eMaterial::ClearLastMaterial();
        c.material->ApplyStatic(&m_camera, nullptr);
        ExpectRows(*c.block, c.texMatrix0, {{1, 0, 0, 0.25f}, {0, 1, 0, 0}});
        ExpectRows(*c.block, c.texMatrix1, screen);
        eMaterial::ClearLastMaterial();
    }
    ExpectRows(g_RefractionPixelConstants, kRefractionPixelLayout.Row("indexOfRefraction"), {{1.33f, 0, 0, 0}});
}

TEST_F(eModelMtlKindsConstantsTest, ScreenLayersWriteBothColours)
{
    eReflectionModelMtl& reflection = Make<eReflectionModelMtl>();
    eRefractionModelMtl& refraction = Make<eRefractionModelMtl>();
    // Opaque black and half-transparent red keep the two colours apart: the first gives alpha 1 ×
    // 0.5 = 0.5 in the vertex block, the second keeps 128/255, about 0.502, in the pixel block,
    // where scaling would give 0.251.
    reflection.SetDiffuseColor(eColor(0xFF000000u));
    reflection.SetDiffuseColor2(eColor(0x80FF0000u));
    refraction.SetDiffuseColor(eColor(0xFF000000u));
    refraction.SetDiffuseColor2(eColor(0x80FF0000u));
    Dynamic(reflection);
    Dynamic(refraction);
    ExpectRows(g_ReflectionVertexConstants, kReflectionVertexLayout.Row("materialColor"), {{0, 0, 0, 0.5f}});
    ExpectRows(g_RefractionVertexConstants, kRefractionVertexLayout.Row("materialColor"), {{0, 0, 0, 0.5f}});
    // The second layer's alpha is not scaled by the draw's opacity.
    ExpectRows(g_ReflectionPixelConstants, kReflectionPixelLayout.Row("materialColor2"), {{1, 0, 0, 128 / 255.0f}});
    ExpectRows(g_RefractionPixelConstants, kRefractionPixelLayout.Row("materialColor2"), {{1, 0, 0, 128 / 255.0f}});
}
