/*
 * Checks the base class of the editor gizmos and the material they share: flags, light shading,
 * the queue, the renderer state around a helper pass, and the material's file format. Cull puts a
 * clone of a gizmo into a static queue; DrawHelpers draws the clones in two passes, deletes them
 * and leaves the queue empty. BeginRender and EndRender bracket the drawing, saving and restoring
 * what was bound. A logging gizmo makes the order of drawing and deletion visible.
 */
#include "eRuntime/editor/eGeomHelper.h"

#include "render/material/MaterialApplyTestSupport.h"
#include "support/DataFileTestSupport.h"

#include "eRuntime/editor/eGeomHelperMtl.h"
#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/material/eStandardGeomTrailMtl.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "osGpu/osGpuTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A gizmo that notes its drawing and its destruction in a shared log.
class tLoggingHelper : public eGeomHelper {
public:
    tLoggingHelper(int id, unsigned int flags, std::vector<std::string>* log)
        : eGeomHelper(mOCS::Identity(), 0xFFFFFFFFu, flags), m_id(id), m_pLog(log)
    {
    }
    tLoggingHelper(const tLoggingHelper&) = default;
    ~tLoggingHelper() override
    {
        // Originals and plain copies go silently, so a "delete" line in the log can come only from
        // a clone made for the queue.
        if (m_bCopy) {
            m_pLog->push_back("delete " + std::to_string(m_id));
        }
    }

    eGeomHelper* Clone() const override
    {
        // The clone shares the log pointer, so the log has to outlive the queue's contents.
        tLoggingHelper* const copy = new tLoggingHelper(*this);
        copy->m_bCopy = true;
        return copy;
    }

    using eGeomHelper::ComputeColor;

protected:
    void DrawHelper(const eCamera& /*camera*/) const override { m_pLog->push_back("draw " + std::to_string(m_id)); }

private:
    int m_id;
    std::vector<std::string>* m_pLog;
    bool m_bCopy = false;
};

using eGeomHelperQueueTest = MaterialApplyTest;

} // namespace

TEST(eGeomHelperTest, FlagsTurnOnThenOffAndConstructionTakesColourBeforeFlags)
{
    struct Case {
        unsigned int flags, on, off, expected;
    };
    // On is applied before off, so a bit in both ends up clear: 1 on 5 off 1 gives 5, then 4. 0xFF
    // off 0x0F leaves 0xF0.
    const Case cases[] = {{1, 5, 1, 4}, {0, 1, 1, 0}, {16, 0, 0, 16}, {0xFF, 0, 0x0F, 0xF0}};
    std::vector<std::string> log;
    for (const Case& c : cases) {
        tLoggingHelper helper(0, c.flags, &log);
        helper.SetFlagsOnOff(c.on, c.off);
        EXPECT_EQ(helper.GetFlags(), c.expected) << c.flags << " on " << c.on << " off " << c.off;
    }

    mOCS frame = mOCS::Identity();
    frame.origin = mVec3(1.0f, 2.0f, 3.0f);
    const tLoggingHelper built(0, 0, &log);
    // Flags of 0 and a white colour differ, so swapped constructor arguments would show here.
    EXPECT_EQ(built.GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(*built.GetLocalToWorld(), mOCS::Identity());
    tLoggingHelper placed = built;
    placed.SetLocalToWorld(frame);
    placed.SetColor(0x80FFC000u);
    EXPECT_EQ(*placed.GetLocalToWorld(), frame);
    EXPECT_EQ(placed.GetColor(), 0x80FFC000u);
}

// Facing the light keeps the colour; facing away halves red, green and blue (127 / 255,
// rounded down) and keeps alpha; across the light gives three quarters.
TEST(eGeomHelperTest, ComputeColorScalesTheChannelsByTheLightAndKeepsAlpha)
{
    const mVec3 light = eGeomHelper::s_lightDir;
    // The direction is (2, 3, 4) scaled to unit length, that is, divided by the square root of 29.
    EXPECT_NEAR(light.x, 0.3713900f, 1e-6f);
    EXPECT_NEAR(light.y, 0.5570860f, 1e-6f);
    EXPECT_NEAR(light.z, 0.7427810f, 1e-6f);
    mVec3 away = light;
    away.Scale(-1.0f);
    mVec3 across;
    // The cross product with z is perpendicular to the light, and is not zero because the light is
    // not vertical. It is shorter than 1, hence the Normalize.
    across.Cross(light, mVec3(0.0f, 0.0f, 1.0f));
    across.Normalize();
    struct Case {
        const char* what;
        mVec3 normal;
        unsigned int colour, expected;
    };
    // Facing away, FF becomes 7F, 7F becomes 3F (127 * 127 / 255 = 63.25) and 01 falls to 00.
    // Across the light FF becomes BF, 191. The alphas 80 and 12 come through unchanged.
    const Case cases[] = {
        {"toward", light, 0x80FF7F01u, 0x80FF7F01u},
        {"away", away, 0x80FF7F01u, 0x807F3F00u},
        {"across", across, 0x12FFFFFFu, 0x12BFBFBFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tLoggingHelper::ComputeColor(c.colour, c.normal, light), c.expected) << c.what;
    }
}

// The copies are drawn after one another, those with flag 4 after all others, then
// deleted; the caller's own gizmos stay.
TEST_F(eGeomHelperQueueTest, DrawHelpersDrawsTheSecondPassLastAndEmptiesTheQueue)
{
    std::vector<std::string> log;
    const eCamera camera;
    {
        // The overlay is queued first, so that finding it drawn last cannot be put down to the
        // queueing order. The inner scope then destroys all three originals before anything is
        // drawn.
        const tLoggingHelper overlay(1, eGeomHelper::kFlag_SecondPass, &log);
        const tLoggingHelper solid(2, eGeomHelper::kFlag_Shaded, &log);
        const tLoggingHelper wire(3, eGeomHelper::kFlag_Wireframe, &log);
        for (const tLoggingHelper* helper : {&overlay, &solid, &wire}) {
            helper->Cull(camera);
        }
    }
    EXPECT_EQ(eGeomHelper::GetQueue().size(), 3u);
    EXPECT_TRUE(log.empty()) << "the callers' gizmos went, their copies stay";

    eGeomHelper::DrawHelpers(camera);
    // Three draws and then three deletes: no clone is deleted until the last has been drawn.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[2], "draw 1");
    // The order of the two first-pass gizmos is left open, because the queue is ordered by
    // address; it matters only that the overlay is not among them.
    EXPECT_EQ(std::count(log.begin(), log.begin() + 2, "draw 1"), 0);
    for (size_t i = 3; i < 6; ++i) {
        EXPECT_EQ(log[i].rfind("delete ", 0), 0u) << log[i];
    }
    EXPECT_TRUE(eGeomHelper::GetQueue().empty());

    // A second pass has to log nothing, or clones already deleted would be used again.
    log.clear();
    eGeomHelper::DrawHelpers(camera);
    EXPECT_TRUE(log.empty());
}

// Nothing queued: no material applied, no device call, no program made current.
TEST_F(eGeomHelperQueueTest, AnEmptyQueueTouchesNoRendererState)
{
    eGeomHelper::DrawHelpers(eCamera());
    EXPECT_TRUE(m_device.Take().empty());
    EXPECT_EQ(eMaterial::GetLastMaterial(), nullptr);
    EXPECT_EQ(ePixelShader::s_pCurrentPixelShader, nullptr);
    EXPECT_EQ(eVertexShader::s_pCurrentVertexShader, nullptr);
}

// The helper state is applied over whatever was drawn; afterwards the programs found are
// bound again and the material found applied again over them.
TEST_F(eGeomHelperQueueTest, RenderingRestoresTheProgramsAndTheMaterialItFound)
{
    cDynamicMemPool pool {"eGeomHelperQueueTest", 64 * 1024, 0};
    const std::unique_ptr<eStandardGeomTrailMtl> previous(eStandardGeomTrailMtl::New(&pool, nullptr));
    previous->ApplyStatic(nullptr, nullptr);
    // Bound by hand over the material's own programs, so that the programs found and those of the
    // material can be told apart after EndRender.
    g_OnePassLitVS.Apply();
    g_OnePassPS.Apply();
    const eCamera camera;
    eGeomHelper::BeginRender(camera);
    const eGeomHelperMtl* const shared = eGeomHelperMtl::Get();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(eMaterial::GetLastMaterial(), shared);
    EXPECT_EQ(eVertexShader::s_pCurrentVertexShader, &g_SpriteVS);
    EXPECT_EQ(ePixelShader::s_pCurrentPixelShader, &g_GeomHelperPS);
    eGeomHelper::EndRender(camera);
    EXPECT_EQ(eVertexShader::s_pCurrentVertexShader, &g_OnePassLitVS);
    // EndRender binds the found programs first and applies the material second. Applying it
    // replaces the pixel program g_OnePassPS with the material's own, while the vertex program
    // stays the one restored.
    EXPECT_EQ(ePixelShader::s_pCurrentPixelShader, &g_GeomTrailPS) << "the material found, applied again";
}

TEST(eGeomHelperMtlTest, TypeRecordAndRenderState)
{
    const cType* const type = eGeomHelperMtl::Type();
    EXPECT_EQ(cType::GetTypeFromId(21), type);
    EXPECT_STREQ(type->GetName(), "eGeomHelperMtl");
    EXPECT_STREQ(type->GetFriendlyName(), "Geom Helper Material");
    EXPECT_EQ(type->GetParentType(), eMaterial::Type());
    EXPECT_EQ(type->GetFlags(), 2u);
    EXPECT_FALSE(type->IsAbstract());

    const eGeomHelperMtl* const material = eGeomHelperMtl::Get();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(eGeomHelperMtl::Get(), material) << "one shared material";
    const eMaterialData* const data = material->GetMaterialData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->depthTest);
    EXPECT_TRUE(data->depthWrite);
    EXPECT_FALSE(data->alphaTest);
    // LessEqual lets a gizmo pass at the same depth as what is already drawn. The blend below is
    // source * alpha + destination * (1 - alpha), which is how translucent gizmo colours show what
    // lies behind.
    EXPECT_EQ(data->depthFunc, osGpuComparison::LessEqual);
    EXPECT_EQ(data->srcBlend, osGpuBlend::SrcAlpha);
    EXPECT_EQ(data->destBlend, osGpuBlend::InvSrcAlpha);
    EXPECT_EQ(data->blendOp, osGpuBlendOp::Add);
}

// Version 1 around the material's own block reads back; any other version, 0 included,
// is skipped and refused.
TEST(eGeomHelperMtlTest, OnlyVersionOneIsRead)
{
    const TemporaryDataFolder folder;
    // Declared before the materials made from it, so that it is destroyed after them.
    cDynamicMemPool pool {"eGeomHelperMtlTest", 64 * 1024, 0};
    const std::unique_ptr<eGeomHelperMtl> written(eGeomHelperMtl::New(&pool, nullptr));
    // Differs from kBlendNone, the mode an unread material keeps below, so the value read back
    // must come from the file.
    written->SetBlendMode(eMaterial::kBlendAdd);
    const std::unique_ptr<eGeomHelperMtl> read(eGeomHelperMtl::New(&pool, nullptr));
    EXPECT_TRUE(WriteThenReadInOuterBlock(folder.Path("helper.mtl"), [&](cFile& file) { written->Write(file); },
        [&](cFile& file) { return read->Read(file, &pool); }));
    EXPECT_EQ(read->GetBlendMode(), eMaterial::kBlendAdd);

    // The versions on either side of the one accepted.
    for (const unsigned int version : {0u, 2u}) {
        SCOPED_TRACE(version);
        const std::unique_ptr<eGeomHelperMtl> refused(eGeomHelperMtl::New(&pool, nullptr));
        const LogCapture log;
        EXPECT_FALSE(WriteThenReadInOuterBlock(folder.Path("helper.mtl"),
            [&](cFile& file) {
                cWriteBlock block(file, version);
                // The qualified call skips the override and its version block, so the base
                // material's data sits directly in the block opened above. That data holds
                // kBlendAdd; kBlendNone afterwards shows that a refused read leaves the material's
                // blend mode alone.
                written->eMaterial::Write(file);
            },
            [&](cFile& file) { return refused->Read(file, &pool); }));
        EXPECT_EQ(refused->GetBlendMode(), eMaterial::kBlendNone);
    }
}
