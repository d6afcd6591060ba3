/*
 * Applies sprite materials and checks the global device state they leave behind: blending, the
 * current vertex program, the shared vertex constants and the bound textures. ApplyStatic is
 * checked for the state that successive materials can share, ApplyDynamic for the colour of a
 * single draw. Because that state is global, what one material sets affects what the next has to
 * do.
 */
#include "eRuntime/render/eStandardSpriteMtl.h"

#include "render/material/MaterialApplyTestSupport.h"
#include "render/material/MaterialTestSupport.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/ePixelShader.h"
#include "eRuntime/render/device/eVertexShader.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"
#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

namespace {

// Sprite materials applied on a recording device from default states.
class eStandardSpriteMtlApplyTest : public MaterialApplyTest {
protected:
    // The tests delete their materials themselves, while this pool still exists.
    cDynamicMemPool m_pool {"eStandardSpriteMtlApplyTest", 64 * 1024, 0};
};

} // namespace

TEST_F(eStandardSpriteMtlApplyTest, ApplyBlendsWithoutCullingAndSetsTheSharedProgramOnce)
{
    eStandardSpriteMtl* const first = eStandardSpriteMtl::New(&m_pool, nullptr);
    eStandardSpriteMtl* const second = eStandardSpriteMtl::New(&m_pool, nullptr);
    first->ApplyStatic(nullptr, nullptr);
    EXPECT_TRUE(eVideoPlatform::s_pBlendDesc.blendEnable);
    EXPECT_EQ(eVertexShader::s_pCurrentVertexShader, &g_SpriteVS);
    // Discards the calls recorded for the first material, so the loop below sees those of the
    // second alone.
    m_device.Take();
    second->ApplyStatic(nullptr, nullptr);
    for (const std::string& record : m_device.Take()) {
        // Searching backwards from position 0 can match only at the start of the record, so this
        // is a prefix test.
        EXPECT_NE(record.rfind("VSSetShader", 0), 0u) << "the program is current already";
    }
    // Looked up by name, so the test follows the constant if its row moves.
    constexpr uint32_t texRow = kSpriteVertexLayout.Row("texMatrix0");
    const float* const row0 = g_SpriteVertexConstants.GetRow(texRow);
    const float* const row1 = g_SpriteVertexConstants.GetRow(texRow + 1);
    // With no texture transform set, the two rows are the start of an identity matrix.
    EXPECT_EQ((std::vector<float>(row0, row0 + 4)), (std::vector<float> {1, 0, 0, 0}));
    EXPECT_EQ((std::vector<float>(row1, row1 + 4)), (std::vector<float> {0, 1, 0, 0}));
    delete second;
    delete first;
}

TEST_F(eStandardSpriteMtlApplyTest, DrawColourIsModulatedByTheDiffuseColourAndOpacity)
{
    eStandardSpriteMtl* const material = eStandardSpriteMtl::New(&m_pool, nullptr);
    material->SetDiffuseColor(eColor(255, 255, 0, 0));
    const eCamera camera;
    mOCS frame;
    frame.MakeIdentity();
    // White times the opaque red diffuse colour leaves (1, 0, 0), and alpha is 1 * 1 * 0.5 = 0.5.
    material->ApplyDynamic(camera, frame, eColor(0xFFFFFFFFu), 0.5f);
    const float* const color = g_SpriteVertexConstants.GetRow(kSpriteVertexLayout.Row("materialColor"));
    EXPECT_EQ((std::vector<float>(color, color + 4)), (std::vector<float> {1, 0, 0, 0.5f}));
    delete material;
}

// A sprite draws with its diffuse texture only: the second slot, filled or empty, leaves
// stage 1 as it was.
TEST_F(eStandardSpriteMtlApplyTest, OnlyTheDiffuseSlotIsBound)
{
    tTestTexture diffuse {nullptr};
    tTestTexture second {nullptr};
    ASSERT_TRUE(cManager::Add(&diffuse));
    ASSERT_TRUE(cManager::Add(&second));
    eStandardSpriteMtl* const material = eStandardSpriteMtl::New(&m_pool, nullptr);
    material->SetTexture(0, &diffuse);
    material->SetTexture(1, &second);
    // Taken before the apply, so the check is that stage 1 is unchanged, not that it is empty.
    const eTexture* const stage1 = eVideoPlatform::s_pCurTexture[1];
    material->ApplyStatic(nullptr, nullptr);
    // Exactly one entry: the texture was applied once, to stage 0.
    EXPECT_EQ(diffuse.appliedStages, std::vector<int> {0});
    EXPECT_TRUE(second.appliedStages.empty());
    EXPECT_EQ(eVideoPlatform::s_pCurTexture[0], &diffuse);
    EXPECT_EQ(eVideoPlatform::s_pCurTexture[1], stage1);
    // The textures are locals and stage 0 still points at one of them, so the global state is
    // cleared before they go out of scope.
    eMaterial::BeginRender();
    eVideoPlatform::ClearTextures();
    delete material;
    cManager::Remove(&second);
    cManager::Remove(&diffuse);
}
