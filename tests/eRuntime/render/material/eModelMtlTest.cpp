/*
 * Checks the model material base and its set through a plain derived material. The storage tests
 * write blocks to a temporary file, by Write or put together by hand, and read them back inside an
 * outer block, which pins the layout and the refusal of other versions. The per-draw tests call
 * ApplyDynamic and compare rows of the global constant blocks with matrices and colours worked out
 * here. Those blocks keep their values between calls, and the flag tests rely on it: a first call
 * fills rows that a second must leave alone.
 */
#include "eRuntime/render/material/eModelMtl.h"
#include "eRuntime/render/material/eModelMtlSet.h"

#include "render/material/MaterialTestSupport.h"
#include "render/material/ModelMtlTestSupport.h"

#include "support/DataFileTestSupport.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/material/eDrawInfo.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "mAlgebra/mMatrix4.h"
#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

template class cReflected<tPlainModelMtl, eModelMtl>;

namespace {

// m_mtl is the material written or edited and m_read the one read into; m_read starts from the
// defaults, so another value found in it came from the file.
class eModelMtlTest : public ::testing::Test {
protected:
    // The model block of version around m_mtl's geometry-material block, with colours
    // diffuse and emissive.
    void WriteModelBlock(cFile& file, unsigned int version, uint32_t diffuse, uint32_t emissive) const
    {
        cWriteBlock block(file, version);
        // The qualified call bypasses the virtual Write, so only the geometry-material part goes
        // in; the two colours then follow it in this fixed order, within the scope of block.
        m_mtl.eGeomMtl::Write(file);
        block.Write(diffuse);
        block.Write(emissive);
    }

    template <class Write, class Read>
    bool WriteThenRead(Write&& write, Read&& read)
    {
        return WriteThenReadInOuterBlock(m_folder.Path("model.mtl"), write, read);
    }

    // The materials are held by reference, with no owner to release them, so they are deleted by
    // hand here, while m_pool, a member, still exists.
    void TearDown() override
    {
        delete &m_read;
        delete &m_mtl;
    }

    TemporaryDataFolder m_folder;
    const LogCapture m_log;
    // Materials make their device data in the pool that holds them.
    cDynamicMemPool m_pool {"eModelMtlTest", 64 * 1024, 0};
    tPlainModelMtl& m_mtl = *tPlainModelMtl::New(&m_pool, nullptr);
    tPlainModelMtl& m_read = *tPlainModelMtl::New(&m_pool, nullptr);
};

} // namespace

TEST_F(eModelMtlTest, TypeRecordsAndDefaults)
{
    ExpectTypeRecord(eModelMtl::Type(), {19, "eModelMtl", "Model Material", eGeomMtl::Type(), "Materials", "mtl", 5});
    const cType* const set = eModelMtlSet::Type();
    // The id lookup must give the very same type object, so the comparison is of pointers.
    EXPECT_EQ(cType::GetTypeFromId(37), set);
    EXPECT_STREQ(set->GetName(), "eModelMtlSet");
    EXPECT_STREQ(set->GetFriendlyName(), "Model Material Set");
    EXPECT_EQ(set->GetParentType(), eGeomMtlSet::Type());
    EXPECT_FALSE(set->IsAbstract());
    EXPECT_STREQ(set->GetDataDirectory(), "MaterialSets");
    EXPECT_STREQ(set->GetFileExtension(), "ms");
    EXPECT_EQ(set->GetFlags(), 5u);

    EXPECT_EQ(static_cast<uint32_t>(m_mtl.GetDiffuseColor()), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<uint32_t>(m_mtl.GetEmissiveColor()), 0u);
    EXPECT_EQ(m_mtl.GetBlendMode(), eMaterial::kBlendNone);
    EXPECT_EQ(m_mtl.GetLayer(), eGeomMtl::kLayerNormal);
    EXPECT_EQ(m_mtl.GetGeometryCullFlags(), eGeomMtl::kCullNormal);
    EXPECT_EQ(m_mtl.GetCullMode(), eGeomMtl::kCullDefault);
    // The mask asks for the low eight flag bits together: none is set by default.
    EXPECT_FALSE(m_mtl.GetGeometryFlag(0xFF));
    EXPECT_EQ(m_mtl.GetVertexShaderNoColor(), nullptr);
    EXPECT_EQ(m_mtl.GetXboxSettings(), nullptr);
}

TEST_F(eModelMtlTest, StoredFormIsExactAndRoundTrips)
{
    // The eight bytes of the two colours are all different, so a swapped byte order or swapped
    // colours would show in the comparison.
    m_mtl.SetDiffuseColor(eColor(0x80402010u));
    m_mtl.SetEmissiveColor(eColor(0x01020304u));
    // The layer belongs to the geometry-material block, so reading it back shows that the inner
    // block is carried along.
    m_mtl.SetLayer(eGeomMtl::kLayerOver);
    const Bytes written = WriteDataFile(m_folder.Path("written.mtl"), [&](cFile& file) { m_mtl.Write(file); });
    // The expected file takes its geometry part from m_mtl too, so a mismatch points at the model
    // block: its version 1, the order diffuse then emissive, or extra data.
    const Bytes expected = WriteDataFile(m_folder.Path("expected.mtl"),
        [&](cFile& file) { WriteModelBlock(file, 1, 0x80402010u, 0x01020304u); });
    EXPECT_EQ(written, expected);

    ASSERT_TRUE(WriteThenRead([&](cFile& file) { m_mtl.Write(file); },
                              [&](cFile& file) { return m_read.Read(file, nullptr); }));
    EXPECT_EQ(static_cast<uint32_t>(m_read.GetDiffuseColor()), 0x80402010u);
    EXPECT_EQ(static_cast<uint32_t>(m_read.GetEmissiveColor()), 0x01020304u);
    EXPECT_EQ(m_read.GetLayer(), eGeomMtl::kLayerOver);
}

TEST_F(eModelMtlTest, OtherVersionsAreSkippedAndGiveFalse)
{
    // These are the versions on either side of 1, the one Write stores.
    for (const unsigned int version : {0u, 2u}) {
        SCOPED_TRACE(version);
        EXPECT_FALSE(WriteThenRead([&](cFile& file) { WriteModelBlock(file, version, 0x11111111u, 0x22222222u); },
                                   [&](cFile& file) { return m_read.Read(file, nullptr); }));
        // The block held 0x11111111; white shows that the refused read left the default in place.
        EXPECT_EQ(static_cast<uint32_t>(m_read.GetDiffuseColor()), 0xFFFFFFFFu);
    }
}

TEST_F(eModelMtlTest, TheSetStoresItsListAroundTheGeometrySetsBlock)
{
    eModelMtlSet set {nullptr};
    eModelMtlSet read {nullptr};
    // Two empty handles are enough: the count has to survive, and no material files are needed.
    set.GetMaterials().SetSize(2, cHandleT<eMaterial>());
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { set.Write(file); },
                              [&](cFile& file) { return read.Read(file, nullptr); }));
    EXPECT_EQ(read.GetMaterials().GetSize(), 2);

    // A set block of version 1 whose geometry-set block is of version 2.
    EXPECT_FALSE(WriteThenRead(
        [&](cFile& file) {
            // Locals are destroyed in reverse order, so the inner block ends before the outer one
            // and stays nested in it. The outer version is the right one here, so the refusal must
            // come from the inner version and be passed up.
            const cWriteBlock outer(file, 1);
            const cWriteBlock inner(file, 2);
        },
        [&](cFile& file) { return read.Read(file, nullptr); }));
    // Now the set's own version is the wrong one, and no content is needed since the version alone
    // must refuse the block.
    EXPECT_FALSE(WriteThenRead([&](cFile& file) { const cWriteBlock outer(file, 2); },
                               [&](cFile& file) { return read.Read(file, nullptr); }));

    const cPropertyGroup* const general = eModelMtlSet::Properties();
    EXPECT_STREQ(general->GetName(), "General");
    EXPECT_EQ(general->GetParent(), cNamed::Properties());
    const cPropertyDesc* const materials = general->FindProperty("Materials");
    ASSERT_NE(materials, nullptr);
    EXPECT_EQ(materials->GetKind(), cPropertyKind_Material);
    EXPECT_STREQ(materials->GetDescription(), "List of model materials for this set.");
    EXPECT_TRUE(materials->IsList());
    EXPECT_EQ(materials->GetListParams().count, 500u);
    ASSERT_NE(materials->GetParams(), nullptr);
    EXPECT_EQ(materials->GetParams()->acceptedType, eModelMtl::Type());
    EXPECT_EQ(materials->GetParams()->referenceFlags, 1);
}

TEST_F(eModelMtlTest, SharedRecordsBindTheFieldsAndRebuildTheData)
{
    struct Record {
        cPropertyDesc desc;
        const char* name;
        cPropertyKind kind;
        const char* description;
    };
    // The checks below pick records by position: 0 is the flags, 1 the cull flags and 3 the
    // diffuse colour, so a new entry in between would shift them.
    const Record records[] = {
        {eModelMtl::FlagsRecord(), "Flags", cPropertyKind_Bool, nullptr},
        {eModelMtl::CullFlagsRecord(), "Cull Flags", cPropertyKind_Bool, nullptr},
        {eModelMtl::BlendModeRecord(), "Blend Mode", cPropertyKind_Enum,
            "Selects the operation to use for final blending."},
        {eModelMtl::DiffuseColorRecord("Color"), "Color", cPropertyKind_Color, "Diffuse color of the material"},
        {eModelMtl::EmissiveColorRecord(), "Emissive Color", cPropertyKind_Color, "Emissive color of the material"},
        {eModelMtl::TexturesRecord(nullptr), "Textures", ePropertyKind_Texture, "Textures used by this material."},
        {eModelMtl::XboxSettingsRecord(), "Xbox Settings", cPropertyKind_SubObject, "Xbox Settings"},
    };
    for (const Record& r : records) {
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(r.desc.GetName(), r.name);
        EXPECT_EQ(r.desc.GetKind(), r.kind);
        // A null description matches only null here: EXPECT_STREQ treats an empty string as
        // different.
        EXPECT_STREQ(r.desc.GetDescription(), r.description);
    }
    EXPECT_EQ(records[0].desc.GetEnum(), cGetEnum(eGeomMtl::eGeomMtlFlags {}));
    EXPECT_EQ(records[1].desc.GetEnum(), cGetEnum(eGeomMtl::eGeomCullFlags {}));
    EXPECT_EQ(records[3].desc.GetParams()->colorSwitch, 1);

    // An edit has two steps, SetValue and then NotifyChanged; both run before the render state is
    // looked at, where the no-z-write flag must appear as depthWrite off.
    EXPECT_TRUE(records[0].desc.SetValue(m_mtl, true, eGeomMtl::kNoZWrite));
    records[0].desc.NotifyChanged(m_mtl);
    EXPECT_FALSE(m_mtl.GetMaterialData()->depthWrite) << "the edit rebuilt the render state";
    // The colour is read straight from the material, so this check needs no notification.
    EXPECT_TRUE(records[3].desc.SetValue(m_mtl, eColor(0x12345678u)));
    EXPECT_EQ(static_cast<uint32_t>(m_mtl.GetDiffuseColor()), 0x12345678u);
}

namespace {

// The per-draw step: a camera looking along +y from (5, 5, 5), a geometry and a record.
class eModelMtlDynamicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_camera.SetCameraToWorld(mOCS(mVec3(5, 5, 5), mBasis::Identity()), true);
        m_record.geom = &m_geom;
        m_record.camera = &m_camera;
        m_record.color = eColor(0xFFFFFFFFu);
        m_record.opacity = 1.0f;
        // The blocks are global; zeroing them keeps rows of an earlier test from passing for this
        // one's.
        eShaderConstantBlock::ZeroAll();
    }

    // The rows a family's program takes: row i is column i of M times to.
    static std::vector<Row> Expected(const mMatrix4& m, const mMatrix4& to)
    {
        std::vector<Row> rows(4);
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) {
                    // This is entry (j, i) of the product, stored at (i, j): multiplication and
                    // transposition happen in one pass, written out so that the expectation does
                    // not lean on the matrix class's own product.
                    sum += m[j][k] * to[k][i];
                }
                rows[static_cast<size_t>(i)][static_cast<size_t>(j)] = sum;
            }
        }
        return rows;
    }

    // The origin is passed apart from the frame, and only the frame's basis is taken from it.
    static mMatrix4 Scaled(const mOCS& frame, float sx, float sy, float sz, const mVec3& origin)
    {
        mMatrix4 m(frame.basis, origin);
        m.Scale(m, sx, sy, sz);
        return m;
    }

    void TearDown() override { delete &m_mtl; }

    cDynamicMemPool m_pool {"eModelMtlDynamicTest", 64 * 1024, 0};
    tTestGeom m_geom;
    eCamera m_camera;
    eDrawInfo m_record;
    tPlainModelMtl& m_mtl = *tPlainModelMtl::New(&m_pool, nullptr);
};

} // namespace

TEST_F(eModelMtlDynamicTest, TransformsCarryTheAxisScalesIntoEveryModelFamily)
{
    // A scale on one axis only, with a frame turned a quarter about z, keeps wrong axes or a wrong
    // order of products from going unnoticed.
    m_geom.SetScale(2.0f, eGeom::kGeomScaleZ);
    const mOCS frame(mVec3(10, 20, 30), mBasis(mVec3(0, 1, 0), mVec3(-1, 0, 0), mVec3(0, 0, 1)));
    m_mtl.ApplyDynamic(m_record, frame, 1.0f / 128.0f, eModelMtl::kDynamic_Transforms, eColor(0u));

    // The axis scale multiplies the position scale: x and y get 1/128, z gets 2/128 = 1/64.
    const mMatrix4 scaled = Scaled(frame, 1.0f / 128, 1.0f / 128, 2.0f / 128, frame.origin);
    const std::vector<Row> toProjection = Expected(scaled, m_camera.GetWorldToProjection());
    const std::vector<Row> toCamera = Expected(scaled, m_camera.GetWorldToCamera());
    // This expectation leaves out both the position scale and the axis scale, so its axes keep
    // unit length.
    const std::vector<Row> unscaled = Expected(mMatrix4(frame), m_camera.GetWorldToCamera());
    // The members are references, so the table reads the live blocks and the expectations above,
    // which must outlive it.
    struct Slot {
        const char* family;
        eShaderConstantBlock& block;
        uint32_t row;
        const std::vector<Row>& rows;
    };
    const Slot slots[] = {
        {"shadow volume", g_ShadowVolumeVertexConstants, kShadowVolumeVertexLayout.Row("localToProjection"), toProjection},
        {"shadow fill", g_ShadowFillVertexConstants, kShadowFillVertexLayout.Row("localToProjection"), toProjection},
        {"one-pass", g_OnePassVertexConstants, kOnePassVertexLayout.Row("localToProjection"), toProjection},
        {"two-pass", g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("localToProjection"), toProjection},
        {"silhouette", g_SilhouetteVertexConstants, kSilhouetteVertexLayout.Row("localToProjection"), toProjection},
        {"dynamic light", g_DynamicLightVertexConstants, kDynamicLightVertexLayout.Row("localToProjection"),
            toProjection},
        {"projected", g_ProjectedVertexConstants, kProjectedVertexLayout.Row("localToProjection"), toProjection},
        {"reflection", g_ReflectionVertexConstants, kReflectionVertexLayout.Row("localToProjection"), toProjection},
        {"refraction", g_RefractionVertexConstants, kRefractionVertexLayout.Row("localToProjection"), toProjection},
        {"one-pass", g_OnePassVertexConstants, kOnePassVertexLayout.Row("localToCamera"), toCamera},
        {"two-pass", g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("localToCamera"), toCamera},
        {"dynamic light", g_DynamicLightVertexConstants, kDynamicLightVertexLayout.Row("localToCamera"), toCamera},
        {"projected", g_ProjectedVertexConstants, kProjectedVertexLayout.Row("localToCamera"), toCamera},
        {"reflection", g_ReflectionVertexConstants, kReflectionVertexLayout.Row("localToCamera"), toCamera},
        {"refraction", g_RefractionVertexConstants, kRefractionVertexLayout.Row("localToCamera"), toCamera},
        {"one-pass", g_OnePassVertexConstants, kOnePassVertexLayout.Row("localToCameraNS"), unscaled},
        {"two-pass", g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("localToCameraNS"), unscaled},
        {"dynamic light", g_DynamicLightVertexConstants, kDynamicLightVertexLayout.Row("localToCameraNoS"), unscaled},
        {"refraction", g_RefractionVertexConstants, kRefractionVertexLayout.Row("localToCameraUnscaled"), unscaled},
    };
    for (const Slot& slot : slots) {
        SCOPED_TRACE(slot.family);
        ExpectRows(slot.block, slot.row, slot.rows, 1e-4f);
    }
    EXPECT_NEAR(g_OnePassVertexConstants.GetRow(kOnePassVertexLayout.Row("localToCameraNS"))[0], unscaled[0][0], 1e-6f);
}

TEST_F(eModelMtlDynamicTest, SkyIsDrawnAroundTheViewer)
{
    m_geom.SetGeomFlagsOnOff(eGeom::kGeomSky, 0);
    // The sky's frame is 100 away from the origin and the viewer at (5, 5, 5), so the two origins
    // cannot be mixed up.
    const mOCS frame(mVec3(100, 0, 0), mBasis::Identity());
    m_mtl.ApplyDynamic(m_record, frame, 1.0f, eModelMtl::kDynamic_Transforms, eColor(0u));
    // The frame's basis stays; only its origin is replaced by the camera's position.
    const mMatrix4 atViewer(frame.basis, mVec3(5, 5, 5));
    ExpectRows(g_OnePassVertexConstants, kOnePassVertexLayout.Row("localToProjection"),
        Expected(atViewer, m_camera.GetWorldToProjection()), 1e-4f);
    // Only the projection is moved: the camera-space transforms keep the sky's own place.
    ExpectRows(g_OnePassVertexConstants, kOnePassVertexLayout.Row("localToCamera"),
        Expected(mMatrix4(frame), m_camera.GetWorldToCamera()), 1e-4f);
}

TEST_F(eModelMtlDynamicTest, WithoutTheTransformBitTheMatricesStay)
{
    const mOCS frame(mVec3(1, 2, 3), mBasis::Identity());
    m_mtl.ApplyDynamic(m_record, frame, 1.0f, eModelMtl::kDynamic_Transforms, eColor(0u));
    const std::vector<Row> before = Expected(mMatrix4(frame), m_camera.GetWorldToProjection());
    // Frame and scale both differ from the first call, so a write of the matrices would change the
    // rows compared below.
    m_mtl.ApplyDynamic(m_record, mOCS(mVec3(9, 9, 9), mBasis::Identity()), 4.0f, 0, eColor(0u));
    ExpectRows(g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("localToProjection"), before, 1e-4f);
}

TEST_F(eModelMtlDynamicTest, LightSplitsIntoDirectionalAndAmbientShares)
{
    struct Case {
        const char* what;
        uint32_t light;
        uint32_t emissive;
        uint32_t ambient; // of the camera
        uint32_t record;
        mBasis basis;
        Row lightDir;
        Row lightColor;
        Row materialAmbient;
    };
    // This is 1/√3, the size of each component of the normalised world light direction (-1, 1,
    // -1).
    const float k = 0.57735f;
    // In the second case red is 0.502 + 1, clamped to 1, and green 0.502 + 0.251 = 0.753. In the
    // third the record's green, 128/255, turns the ambient share of 0.6 into 0.301, while the
    // directional 0.4 stays untinted. In the fourth the world direction is projected on the
    // frame's axes: on (0, 1, 0) it gives k, on (-1, 0, 0) also k, and on (0, 0, 1) -k.
    const Case cases[] = {
        {"identity frame, grey light", 0xFF808080u, 0, 0, 0xFFFFFFFFu, mBasis::Identity(), {-k, k, -k, 1},
            {0.4f * 128 / 255, 0.4f * 128 / 255, 0.4f * 128 / 255, 0},
            {0.6f * 128 / 255, 0.6f * 128 / 255, 0.6f * 128 / 255, 1}},
        {"black light: camera ambient plus emissive, clamped", 0xFF000000u, 0x00FF4000u, 0x00808080u, 0xFFFFFFFFu,
            mBasis::Identity(), {-k, k, -k, 1}, {0, 0, 0, 0}, {1, 128.0f / 255 + 64.0f / 255, 128.0f / 255, 1}},
        {"record colour tints, its alpha is the ambient alpha", 0xFFFFFFFFu, 0, 0, 0x80FF8000u, mBasis::Identity(),
            {-k, k, -k, 1}, {0.4f, 0.4f, 0.4f, 0}, {0.6f, 0.6f * 128 / 255, 0, 128.0f / 255}},
        {"the direction comes into local space", 0xFF000000u, 0, 0, 0xFFFFFFFFu,
            mBasis(mVec3(0, 1, 0), mVec3(-1, 0, 0), mVec3(0, 0, 1)), {k, k, -k, 1}, {0, 0, 0, 0}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_camera.SetAmbient(eColor(c.ambient));
        m_mtl.SetEmissiveColor(eColor(c.emissive));
        m_record.color = eColor(c.record);
        // Flags of 0 are enough for the lighting: it does not wait for the transform bit, and only
        // the keep-lighting bit is there to hold it back.
        m_mtl.ApplyDynamic(m_record, mOCS(mVec3(0, 0, 0), c.basis), 1.0f, 0, eColor(c.light));
        struct Lit {
            eShaderConstantBlock& block;
            uint32_t lightDir;
            uint32_t lightColor;
            uint32_t materialAmbient;
        };
        // One call has to fill the lighting of all these families, whichever material is applied.
        const Lit families[] = {
            {g_OnePassVertexConstants, kOnePassVertexLayout.Row("lightDir"), kOnePassVertexLayout.Row("lightColor"),
                kOnePassVertexLayout.Row("materialAmbient")},
            {g_TwoPassVertexConstants, kTwoPassVertexLayout.Row("lightDir"), kTwoPassVertexLayout.Row("lightColor"),
                kTwoPassVertexLayout.Row("materialAmbient")},
            {g_SilhouetteVertexConstants, kSilhouetteVertexLayout.Row("lightDir"),
                kSilhouetteVertexLayout.Row("lightColor"), kSilhouetteVertexLayout.Row("materialAmbient")},
            {g_ReflectionVertexConstants, kReflectionVertexLayout.Row("lightDir"),
                kReflectionVertexLayout.Row("lightColor"), kReflectionVertexLayout.Row("materialAmbient")},
            {g_RefractionVertexConstants, kRefractionVertexLayout.Row("lightDir"),
                kRefractionVertexLayout.Row("lightColor"), kRefractionVertexLayout.Row("materialAmbient")},
        };
        for (const Lit& family : families) {
            ExpectRows(family.block, family.lightDir, {c.lightDir});
            ExpectRows(family.block, family.lightColor, {c.lightColor});
            ExpectRows(family.block, family.materialAmbient, {c.materialAmbient});
        }
    }
}

TEST_F(eModelMtlDynamicTest, TheKeepLightingBitLeavesTheLightingAlone)
{
    // White light leaves 0.4 in the row; the black light of the second call would turn it to 0 if
    // the bit were ignored.
    m_mtl.ApplyDynamic(m_record, mOCS(mVec3(0, 0, 0), mBasis::Identity()), 1.0f, 0, eColor(0xFFFFFFFFu));
    m_mtl.ApplyDynamic(m_record, mOCS(mVec3(0, 0, 0), mBasis::Identity()), 1.0f, eModelMtl::kDynamic_KeepLighting,
        eColor(0xFF000000u));
    ExpectRows(g_OnePassVertexConstants, kOnePassVertexLayout.Row("lightColor"), {{0.4f, 0.4f, 0.4f, 0}});
}
