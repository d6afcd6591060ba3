#include "eRuntime/particle/eFireParticleSysWaterHose.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseTemplate.h"

#include "WaterParticleTestSupport.h"

#include "eRuntime/particle/eFireParticleSysMgr.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// A segment of 4 quads growing from side 1 to 3 over 1 s opaque and 2 s of fade.
class eFireParticleSysWaterHoseTest
    : public tWaterParticleTest<eFireParticleSysWaterHose, eFireParticleSysWaterHoseTemplate> {
protected:
    void SetUp() override
    {
        tWaterParticleTest::SetUp();
        fireTemplate.SetCount(4);
        fireTemplate.SetSizeStart(1.0f);
        fireTemplate.SetSizeEnd(3.0f);
        fireTemplate.SetOpagueTime(1.0f);
        fireTemplate.SetFadeTime(2.0f);
    }
};

void ExpectHoseNear(const mVec3& actual, const mVec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

} // namespace

TEST_F(eFireParticleSysWaterHoseTest, ResetTakesTheTemplateWithOneToleranceForBothSizes)
{
    fireTemplate.SetSizeTol(50.0f);
    for (int i = 0; i < 20; ++i) {
        const eFireParticleSysWaterHose& hose = Make();
        EXPECT_EQ(hose.GetCount(), 4);
        EXPECT_EQ(hose.GetAlpha(), 1.0f);
        EXPECT_EQ(hose.GetAge(), 0.0f);
        EXPECT_NEAR(hose.GetEndSize(), 3.0f * hose.GetStartSize(), 1e-5f) << "one factor";
        EXPECT_GE(hose.GetStartSize(), 0.5f);
        EXPECT_LE(hose.GetStartSize(), 1.5f);
        EXPECT_EQ(hose.GetSize(), hose.GetStartSize());
        EXPECT_EQ(hose.GetPrevSize(), hose.GetStartSize());
        EXPECT_EQ(hose.GetNextPos(), mVec3(0.0f, 0.0f, 0.0f)) << "the segment ends at the system";
    }
}

// The size grows over the whole life; the opacity holds while opaque, then falls over the
// fade and stays 0, the size frozen where it was.
TEST_F(eFireParticleSysWaterHoseTest, UpdateGrowsTheSizeAndFadesAfterTheOpaqueTime)
{
    eFireParticleSysWaterHose& hose = Make();
    struct Step {
        float seconds;
        float size, prevSize, alpha;
    };
    const Step steps[] = {
        {0.75f, 1.5f, 1.0f, 1.0f},
        {1.25f, 1.0f + 2.0f * 2.0f / 3.0f, 1.5f, 0.5f},
        {1.5f, 1.0f + 2.0f * 2.0f / 3.0f, 1.5f, 0.0f},
        {1.0f, 1.0f + 2.0f * 2.0f / 3.0f, 1.5f, 0.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(hose.GetAge());
        EXPECT_TRUE(hose.Update(step.seconds)) << "never finishes";
        EXPECT_NEAR(hose.GetSize(), step.size, 1e-5f);
        EXPECT_NEAR(hose.GetPrevSize(), step.prevSize, 1e-5f);
        EXPECT_NEAR(hose.GetAlpha(), step.alpha, 1e-5f);
    }

    fireTemplate.SetOpagueTime(0.0f);
    fireTemplate.SetFadeTime(0.0f);
    eFireParticleSysWaterHose& instant = Make();
    EXPECT_TRUE(instant.Update(0.1f));
    EXPECT_EQ(instant.GetAlpha(), 0.0f);
    EXPECT_EQ(instant.GetSize(), 1.0f);
}

// Unlinked, every quad lies on the projectile; linked, the quads step from it towards the
// next position read at the draw, from the current size towards the previous one. White,
// the opacity in the alpha byte, the whole texture; the material gets the identity frame,
// the scale and opacity 1.
TEST_F(eFireParticleSysWaterHoseTest, DrawFillsTheSegmentToTheNextProjectile)
{
    eFireParticleSysWaterHose& hose = Make(mVec3(0.0f, 5.0f, 0.0f));
    hose.Update(0.75f); // size 1.5, previous 1, alpha 1
    std::vector<eVertexPCT> drawn = Drawn(0.5f);
    ASSERT_EQ(drawn.size(), 16u);
    for (int quad = 0; quad < 4; ++quad) {
        ExpectHoseNear(QuadCentre(drawn, quad), mVec3(0.0f, 5.0f, 0.0f));
    }

    mVec3 next(4.0f, 5.0f, 0.0f);
    hose.SetNextPos(&next);
    next = mVec3(8.0f, 5.0f, 0.0f); // read when drawn, not when linked
    drawn = Drawn(0.5f);
    ASSERT_EQ(drawn.size(), 16u);
    for (int quad = 0; quad < 4; ++quad) {
        SCOPED_TRACE(quad);
        ExpectHoseNear(QuadCentre(drawn, quad), mVec3(2.0f * float(quad), 5.0f, 0.0f));
        EXPECT_NEAR(QuadWidth(drawn, quad), 1.5f - 0.125f * float(quad), 1e-5f);
        const eVertexPCT* const v = &drawn[size_t(4 * quad)];
        EXPECT_NEAR(v[2].position.z - v[0].position.z, QuadWidth(drawn, quad), 1e-5f) << "square, up along +z";
        const std::pair<float, float> uvs[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_EQ(v[corner].colour, 0x7FFFFFFFu);
            EXPECT_EQ(v[corner].uv.x, uvs[corner].first);
            EXPECT_EQ(v[corner].uv.y, uvs[corner].second);
        }
    }
    ASSERT_FALSE(material.applied.empty());
    EXPECT_EQ(material.applied.back().frame, mOCS::Identity());
    EXPECT_EQ(material.applied.back().scale, hose.GetScale());
    EXPECT_EQ(material.applied.back().opacity, 1.0f);

    hose.SetNextPos(nullptr);
    drawn = Drawn();
    ExpectHoseNear(QuadCentre(drawn, 3), mVec3(0.0f, 5.0f, 0.0f));
}

TEST_F(eFireParticleSysWaterHoseTest, OneQuadSitsAtTheProjectileWithTheCurrentSize)
{
    fireTemplate.SetCount(1);
    eFireParticleSysWaterHose& hose = Make(mVec3(1.0f, 2.0f, 3.0f));
    const mVec3 next(9.0f, 2.0f, 3.0f);
    hose.SetNextPos(&next);
    hose.Update(0.75f);
    const std::vector<eVertexPCT> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 4u);
    ExpectHoseNear(QuadCentre(drawn, 0), mVec3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(QuadWidth(drawn, 0), 1.5f, 1e-5f);
}

// With Use Quads each quad shows one of the four variants of the 2 x 2 texture.
TEST_F(eFireParticleSysWaterHoseTest, UseQuadsPicksAVariantPerQuad)
{
    fireTemplate.SetIsUsingQuads(true);
    fireTemplate.SetCount(50);
    Make();
    const std::vector<eVertexPCT> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 200u);
    std::set<std::pair<float, float>> lowCorners;
    for (int quad = 0; quad < 50; ++quad) {
        const eVertexPCT* const v = &drawn[size_t(4 * quad)];
        EXPECT_EQ(v[1].uv.x - v[0].uv.x, 0.5f);
        EXPECT_EQ(v[0].uv.y - v[2].uv.y, 0.5f);
        lowCorners.insert({v[2].uv.x, v[2].uv.y});
    }
    const std::set<std::pair<float, float>> quadrants = {{0.0f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.0f}, {0.5f, 0.5f}};
    EXPECT_EQ(lowCorners, quadrants);
}

// A copy's segment ends at its own position when the source's ended at the source's,
// and the copy keeps its own slot in the manager's table.
TEST_F(eFireParticleSysWaterHoseTest, CopiesKeepTheirOwnPositionAndSlot)
{
    eFireParticleSysWaterHose& source = Make(mVec3(3.0f, 0.0f, 0.0f));
    source.Update(0.75f);
    auto* copy = static_cast<eFireParticleSysWaterHose*>(source.Copy(&pool, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetMgrIdx(), source.GetMgrIdx());
    EXPECT_EQ(g_FireParticleSysMgr.GetSystem(copy->GetMgrIdx()), copy);
    EXPECT_EQ(g_FireParticleSysMgr.GetSystem(source.GetMgrIdx()), &source);
    EXPECT_EQ(copy->GetSize(), source.GetSize());
    EXPECT_NE(&copy->GetNextPos(), &source.GetNextPos());
    EXPECT_EQ(copy->GetNextPos(), source.GetNextPos());
    delete copy;

    const mVec3 next(1.0f, 1.0f, 1.0f);
    source.SetNextPos(&next);
    copy = static_cast<eFireParticleSysWaterHose*>(source.Copy(&pool, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(&copy->GetNextPos(), &next) << "a linked source's next projectile is shared";
    delete copy;
}
