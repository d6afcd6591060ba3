/*
 * Checks the trail material from its type records to the constants it writes for its shader. The
 * static apply has to select the pixel program and reset the texture matrix, and the dynamic apply
 * has to fill the projection rows and the colour. Results are read back from
 * g_GeomTrailVertexConstants, a global block shared by the tests, at row numbers looked up in
 * kGeomTrailVertexLayout.
 */
#include "eRuntime/render/material/eStandardGeomTrailMtl.h"

#include "render/material/MaterialApplyTestSupport.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/ePixelShader.h"
#include "eRuntime/view/eCamera.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "mAlgebra/mMatrix4.h"
#include "mAlgebra/mOCS.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Trail materials applied on a recording device from default states.
class eStandardGeomTrailMtlTest : public MaterialApplyTest {
protected:
    void TearDown() override
    {
        // The material came from the pool member, so it goes here, while the pool still exists and
        // before the base class tears down.
        delete material;
        MaterialApplyTest::TearDown();
    }

    std::vector<float> Row(uint32_t row) const
    {
        const float* const values = g_GeomTrailVertexConstants.GetRow(row);
        return {values, values + 4};
    }

    // Declared before the material because members are built in this order and New needs a
    // finished pool.
    cDynamicMemPool pool {"eStandardGeomTrailMtlTest", 64 * 1024, 0};
    eStandardGeomTrailMtl* material = eStandardGeomTrailMtl::New(&pool, nullptr);
};

} // namespace

TEST_F(eStandardGeomTrailMtlTest, TypesAndProgramsOfTheTrailMaterial)
{
    EXPECT_EQ(cType::GetTypeFromId(54), eGeomTrailMtl::Type());
    EXPECT_STREQ(eGeomTrailMtl::Type()->GetFriendlyName(), "Geom Trail Material");
    EXPECT_EQ(eGeomTrailMtl::Type()->GetParentType(), eGeomMtl::Type());
    EXPECT_TRUE(eGeomTrailMtl::Type()->IsAbstract());
    EXPECT_EQ(cType::GetTypeFromId(55), eStandardGeomTrailMtl::Type());
    EXPECT_STREQ(eStandardGeomTrailMtl::Type()->GetFriendlyName(), "Standard Geom Trail Material");
    EXPECT_EQ(eStandardGeomTrailMtl::Type()->GetParentType(), eGeomTrailMtl::Type());

    EXPECT_EQ(static_cast<uint32_t>(material->GetColor()), 0xFFFFFFFFu);
    EXPECT_EQ(material->GetVertexShader(), &g_GeomTrailVS);
    EXPECT_EQ(material->GetPixelShader(), &g_GeomTrailPS);
    EXPECT_NE(material->GetMaterialData(), nullptr);
}

TEST_F(eStandardGeomTrailMtlTest, ApplyLeavesTheTextureCoordinatesAsTheyAre)
{
    // Fives stand in the row beforehand, so the expected 1, 0, 0, 0 can only come from
    // ApplyStatic.
    g_GeomTrailVertexConstants.SetRow(kGeomTrailVertexLayout.Row("texMatrix0"), 5, 5, 5, 5);
    material->ApplyStatic(nullptr, nullptr);
    EXPECT_EQ(ePixelShader::s_pCurrentPixelShader, &g_GeomTrailPS);
    EXPECT_EQ(Row(kGeomTrailVertexLayout.Row("texMatrix0")), (std::vector<float> {1, 0, 0, 0}));
    EXPECT_EQ(Row(kGeomTrailVertexLayout.Row("texMatrix0") + 1), (std::vector<float> {0, 1, 0, 0}));
}

// The rows take a local point through the scaled frame and the camera to clip space; the
// colour's alpha carries the opacity.
TEST_F(eStandardGeomTrailMtlTest, ApplyDynamicWritesTheScaledFrameAndTheColour)
{
    material->SetColor(eColor(255, 255, 0, 51));
    eCamera camera;
    mOCS cameraFrame = mOCS::Identity();
    cameraFrame.origin = mVec3(0.0f, -20.0f, 1.0f);
    camera.SetCameraToWorld(cameraFrame, true);
    mOCS frame = mOCS::Identity();
    frame.origin = mVec3(1.0f, 2.0f, 3.0f);
    material->ApplyDynamic(camera, frame, 2.0f, 0.5f);

    mVec4 expected;
    // The local point (1, 0, 0) doubled is (2, 0, 0), and the frame's origin (1, 2, 3) moves it to
    // (3, 2, 3).
    camera.GetWorldToProjection().Xform(mVec3(3.0f, 2.0f, 3.0f), &expected);
    const uint32_t first = kGeomTrailVertexLayout.Row("localToProjection");
    const float local[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    for (uint32_t i = 0; i < 4; ++i) {
        const std::vector<float> row = Row(first + i);
        const float projected = row[0] * local[0] + row[1] * local[1] + row[2] * local[2] + row[3] * local[3];
        EXPECT_NEAR(projected, (&expected.x)[i], 1e-4f) << i;
    }
    // Alpha comes first in eColor: blue 51 gives 51 / 255 = 0.2, and alpha 255 at opacity 0.5
    // gives 0.5.
    const std::vector<float> colour = Row(kGeomTrailVertexLayout.Row("materialColor"));
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[1], 0.0f);
    EXPECT_FLOAT_EQ(colour[2], 0.2f);
    EXPECT_FLOAT_EQ(colour[3], 0.5f);
}
