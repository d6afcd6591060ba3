/*
 * Draws a quad with one-pass and two-pass model materials on a windowed device and compares the
 * back buffer with colours worked out on the CPU. Two further tests skip the drawing and read the
 * shader constants that ApplyDynamic and ApplyStatic write. The values in m_lighting feed both the
 * draw and the expected colour, so a test changes them there and nowhere else. The device is
 * locked while resources are made or released and while materials are applied outside Draw.
 */
#include "eRuntime/render/material/eOnePassModelMtl.h"
#include "eRuntime/render/material/eTwoPassModelMtl.h"

#include "render/device/BackBufferTestSupport.h"
#include "render/device/DeviceTestSupport.h"
#include "render/material/ModelDrawSupport.h"

#include "support/DataFileTestSupport.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVertexShader.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/render/material/eTexture.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec4.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

template class cReflected<tSolidTexture, eTexture>;

namespace {

class eModelMtlDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenWindowedDevice());
        eVideo::SetFogInfo(nullptr);
        eVideoPlatform::LockDevice(true);
        m_mesh.Make();
        // The expected colours below repeat these two texture values as literals, so they have to
        // change together. This one is red 255, green 128, blue 64.
        m_texture0.Make(0xFFFF8040u);
        m_texture1.Make(0xFF204060u);
        eVideoPlatform::LockDevice(false);
        ASSERT_TRUE(cManager::Add(&m_texture0));
        ASSERT_TRUE(cManager::Add(&m_texture1));
        m_camera.SetAmbient(eColor(m_lighting.cameraAmbient));
        m_record.geom = &m_mesh;
        m_record.camera = &m_camera;
        // With both opacities at 1, the material's own alpha is what reaches the blend unless a
        // test lowers them.
        m_record.opacity = 1.0f;
        m_record.SetOpacity2(1.0f);
    }
    void TearDown() override
    {
        // The slots are emptied before the textures leave the manager. The casts give the list one
        // element type, as the two pointers differ.
        for (eModelMtl* material : {static_cast<eModelMtl*>(m_onePass), static_cast<eModelMtl*>(m_twoPass)}) {
            material->SetTexture(0, {});
            material->SetTexture(1, {});
        }
        // Materials go before the device closes and while m_pool, which they were allocated from,
        // still exists.
        delete m_twoPass;
        delete m_onePass;
        cManager::Remove(&m_texture1);
        cManager::Remove(&m_texture0);
        // The textures and the mesh give up their device resources under the lock, and before
        // CloseDevice.
        eVideoPlatform::LockDevice(true);
        m_texture1.Release();
        m_texture0.Release();
        m_mesh.Release();
        eVideoPlatform::LockDevice(false);
        CloseDevice();
    }

    // The quad drawn through material as the draw queue draws a model: the static step,
    // the mesh's program, the per-draw step, the mesh.
    std::vector<uint32_t> Draw(const eModelMtl& material)
    {
        m_record.color = eColor(m_lighting.tint);
        return DrawIntoBackBuffer([&] {
            // Forgets the last material, so ApplyStatic does its work even when the same material
            // is drawn again with changed data.
            eMaterial::BeginRender();
            material.ApplyStatic(&m_camera, nullptr);
            eVideo::ApplyVertexShader(&m_camera, material.GetVertexShaderNoColor());
            material.ApplyDynamic(m_record, mOCS(mVec3(0, 10, 0), mBasis::Identity()), kPositionScale,
                eModelMtl::kDynamic_Transforms, eColor(m_lighting.light));
            m_mesh.Draw(m_record);
            eMaterial::Flip();
        });
    }

    // Every pixel of the back buffer near expected.
    static void ExpectAll(const std::vector<uint32_t>& pixels, uint32_t expected)
    {
        ASSERT_EQ(pixels.size(), 64u * 64u);
        // Matches are counted rather than expected pixel by pixel, so a wrong colour gives one
        // message instead of up to 4096.
        size_t near = 0;
        for (const uint32_t pixel : pixels) {
            near += NearRGB(pixel, expected) ? 1 : 0;
        }
        EXPECT_EQ(near, pixels.size()) << std::hex << "first pixel " << pixels[0] << ", expected " << expected;
    }

    const LogCapture m_log;
    // Has to stay above the two materials: members are initialised in declaration order, and their
    // initialisers allocate from this pool.
    cDynamicMemPool m_pool {"eModelMtlDeviceTest", 128 * 1024, 0};
    eOnePassModelMtl* m_onePass = eOnePassModelMtl::New(&m_pool, nullptr);
    eTwoPassModelMtl* m_twoPass = eTwoPassModelMtl::New(&m_pool, nullptr);
    tSolidTexture m_texture0 {nullptr};
    tSolidTexture m_texture1 {nullptr};
    tQuadMesh m_mesh;
    eCamera m_camera;
    eDrawInfo m_record;
    Lighting m_lighting;
};

} // namespace

TEST_F(eModelMtlDeviceTest, AOnePassMeshIsLitTintedAndTextured)
{
    struct Case {
        const char* what;
        uint32_t light;
        uint32_t tint;
        uint32_t diffuse;
    };
    const Case cases[] = {
        {"grey light", 0xFF808080u, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"coloured light, tinted record, coloured material", 0xFFFF4000u, 0xFF80FFC0u, 0xFFC0E0FFu},
        {"black light: ambient and emissive alone", 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    m_onePass->SetTexture(0, &m_texture0);
    // Two-sided, so the quad is drawn whichever way it faces the camera.
    m_onePass->SetCullMode(eGeomMtl::kCullTwoSided);
    m_onePass->SetEmissiveColor(eColor(m_lighting.emissive));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_lighting.light = c.light;
        m_lighting.tint = c.tint;
        m_onePass->SetDiffuseColor(eColor(c.diffuse));
        m_onePass->CreateData();
        std::array<float, 3> rgb {};
        for (int i = 0; i < 3; ++i) {
            // Gives 16, 8 and 0, the places of red, green and blue in the packed colour.
            const int shift = 16 - 8 * i;
            // Lit channel times diffuse times texture; light and tint come in through m_lighting.
            // In the coloured case green is Channel(8) * 224/255 * 128/255, or about 0.44 of the
            // lit value.
            rgb[static_cast<size_t>(i)] =
                m_lighting.Channel(shift) * Unit(c.diffuse, shift) * Unit(0xFFFF8040u, shift);
        }
        ExpectAll(Draw(*m_onePass), Pack(rgb));
    }
}

TEST_F(eModelMtlDeviceTest, ATwoPassMeshCombinesItsLayersByTheBlend)
{
    struct Case {
        eTwoPassModelMtl::eTwoPassBlendMode blend;
        float sign; // of the second layer: added, taken away, or laid over by its alpha
        bool over;
    };
    // White with alpha 128/255, about 0.5, so the second layer keeps its texture's colour and is
    // weighted by half.
    const uint32_t diffuse2 = 0x80FFFFFFu;
    m_twoPass->SetTexture(0, &m_texture0);
    m_twoPass->SetTexture(1, &m_texture1);
    m_twoPass->SetCullMode(eGeomMtl::kCullTwoSided);
    m_twoPass->SetDiffuseColor(eColor(0xFFC0C0C0u));
    m_twoPass->SetDiffuseColor2(eColor(diffuse2));
    m_twoPass->SetEmissiveColor(eColor(m_lighting.emissive));
    for (const Case& c : {Case {eTwoPassModelMtl::kNormalAdd, 1.0f, false},
             Case {eTwoPassModelMtl::kNormalSubtract, -1.0f, false},
             Case {eTwoPassModelMtl::kNormalTransparent, 0.0f, true}}) {
        SCOPED_TRACE(c.blend);
        m_twoPass->SetTwoPassBlendMode(c.blend);
        m_twoPass->CreateData();
        std::array<float, 3> rgb {};
        const float a2 = Unit(diffuse2, 24);
        for (int i = 0; i < 3; ++i) {
            const int shift = 16 - 8 * i;
            const float first = m_lighting.Channel(shift) * Unit(0xFFC0C0C0u, shift) * Unit(0xFFFF8040u, shift);
            // No lighting factor here: the second layer is expected unlit, while the first is lit.
            const float second = Unit(0xFF204060u, shift) * Unit(diffuse2, shift);
            // For red, second is 32/255, about 0.125, and times a2 about 0.063. Add raises the
            // first layer by that much, subtract lowers it, and the transparent blend moves it
            // about halfway towards second.
            rgb[static_cast<size_t>(i)] = c.over ? first + (second - first) * a2 : first + c.sign * second * a2;
        }
        ExpectAll(Draw(*m_twoPass), Pack(rgb));
    }
}

TEST_F(eModelMtlDeviceTest, OpacityScalesTheMaterialAlphaOfEachLayer)
{
    eVideoPlatform::LockDevice(true);
    m_onePass->SetDiffuseColor(eColor(0x80FF0000u));
    m_record.opacity = 0.5f;
    // The flags are 0, so no transforms are asked for; the material colour has to be written all
    // the same. Its alpha is 0.5 * 128/255, about 0.25.
    m_onePass->ApplyDynamic(m_record, mOCS(mVec3(0, 0, 0), mBasis::Identity()), 1.0f, 0, eColor(0u));
    ExpectRows(g_OnePassVertexConstants, kOnePassVertexLayout.Row("materialColor"), {{1, 0, 0, 0.5f * 128 / 255}});

    // Full alpha times the opacity of 0.5 still set above gives 0.5 for the first layer.
    m_twoPass->SetDiffuseColor(eColor(0xFF00FF00u));
    m_twoPass->SetDiffuseColor2(eColor(0x800000FFu));
    m_record.SetOpacity2(0.5f);
    m_twoPass->ApplyDynamic(m_record, mOCS(mVec3(0, 0, 0), mBasis::Identity()), 1.0f, 0, eColor(0u));
    ExpectRows(g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("materialColor"), {{0, 1, 0, 0.5f}});
    // The second layer's colour goes to the pixel constants, not the vertex ones. The expected
    // alpha uses the opacity that the record gives back, so it holds however closely 0.5 is
    // stored.
    ExpectRows(g_TwoPassPixelConstants, kTwoPassPixelLayout.Row("materialColor2"),
        {{0, 0, 1, 128.0f / 255 * m_record.GetOpacity2()}});
    eVideoPlatform::LockDevice(false);
}

TEST_F(eModelMtlDeviceTest, ApplyWritesTheTextureMatricesOfTheType)
{
    const Row identity0 {1, 0, 0, 0};
    const Row identity1 {0, 1, 0, 0};
    // The last element is the offset: u = 0.5x + 0.5 takes -1..1 to 0..1. The next row does the
    // same for v with its sign turned, so y = 1 gives 0.
    const Row sphere0 {0.5f, 0, 0, 0.5f};
    const Row sphere1 {0, -0.5f, 0, 0.5f};
    // A generator that moves u by 0.25.
    const auto offset = [](eTexCoordGen& generator) {
        generator.GetWaveGen(eTexCoordGen::kOffsetU) = mWaveGen(mWaveGen::mWaveFunction_One, 0.0f, 0.25f, 0.0f, 1.0f);
    };
    // The u row gains the offset, so u = 0.5 becomes 0.75, while v stays as it is.
    const std::vector<Row> moved {{1, 0, 0, 0.25f}, identity1};

    struct OnePass {
        eOnePassModelMtl::eMaterialType type;
        std::vector<Row> rows;
    };
    for (const OnePass& c : {OnePass {eOnePassModelMtl::kNormal, {identity0, identity1}},
             OnePass {eOnePassModelMtl::kSpheremap, {sphere0, sphere1}}, OnePass {eOnePassModelMtl::kTextureMatrix, moved}}) {
        SCOPED_TRACE(c.type);
        m_onePass->SetMaterialType(c.type);
        m_onePass->CreateData();
        // Asked for after the type is set and CreateData has run, as there may be no generator.
        // Should the texture matrix type lack one, the row check would fail.
        if (m_onePass->GetTexCoordGen() != nullptr) {
            offset(*m_onePass->GetTexCoordGen());
        }
        // The same object is applied for each case; without this ApplyStatic would return early
        // and leave the previous case's rows.
        eMaterial::ClearLastMaterial();
        eVideoPlatform::LockDevice(true);
        m_onePass->ApplyStatic(&m_camera, nullptr);
        eVideoPlatform::LockDevice(false);
        ExpectRows(g_OnePassVertexConstants, kOnePassVertexLayout.Row("texMatrix0"), c.rows);
    }

    // Both generators are moved once for all cases, so a layer of a normal type must show identity
    // even though its generator holds an offset.
    offset(m_twoPass->GetTexCoordGen(0));
    offset(m_twoPass->GetTexCoordGen(1));
    struct TwoPass {
        eTwoPassModelMtl::eMaterialType type;
        std::vector<Row> rows0;
        std::vector<Row> rows1;
    };
    // No expected matrix contains a 9, so finding these rows again proves that the type did not
    // write the second matrix.
    const std::vector<Row> untouched {{9, 9, 9, 9}, {9, 9, 9, 9}};
    for (const TwoPass& c : {TwoPass {eTwoPassModelMtl::kNormalTextureMatrix, {identity0, identity1}, moved},
             TwoPass {eTwoPassModelMtl::kTextureMatrixNormal, moved, {identity0, identity1}},
             TwoPass {eTwoPassModelMtl::kTextureMatrixTextureMatrix, moved, moved},
             TwoPass {eTwoPassModelMtl::kNormalSpheremap, {sphere0, sphere1}, untouched}}) {
        SCOPED_TRACE(c.type);
        // Refilled for every case, because the cases before it overwrite these rows.
        for (uint32_t i = 0; i < 2; ++i) {
            g_TwoPassVertexConstants.SetRow(kTwoPassVertexLayout.Row("texMatrix1") + i, 9, 9, 9, 9);
        }
        m_twoPass->SetMaterialType(c.type);
        m_twoPass->CreateData();
        eMaterial::ClearLastMaterial();
        eVideoPlatform::LockDevice(true);
        m_twoPass->ApplyStatic(&m_camera, nullptr);
        eVideoPlatform::LockDevice(false);
        ExpectRows(g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("texMatrix0"), c.rows0);
        ExpectRows(g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("texMatrix1"), c.rows1);
    }
}
