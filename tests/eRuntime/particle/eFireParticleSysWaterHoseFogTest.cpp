#include "eRuntime/particle/eFireParticleSysWaterHoseFog.h"
#include "eRuntime/particle/eFireParticleSysWaterHoseFogTemplate.h"

#include "WaterParticleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Fog = eFireParticleSysWaterHoseFog;

// A spray of one quad per metre over 10 m, side 1, fully opaque, without random turns,
// from a nozzle at the origin; the system stands where the spray ends.
class eFireParticleSysWaterHoseFogTest
    : public tWaterParticleTest<eFireParticleSysWaterHoseFog, eFireParticleSysWaterHoseFogTemplate> {
protected:
    void SetUp() override
    {
        tWaterParticleTest::SetUp();
        fireTemplate.SetDensityStart(1.0f);
        fireTemplate.SetDensityEnd(1.0f);
        fireTemplate.SetSizeStart(1.0f);
        fireTemplate.SetSizeEnd(1.0f);
        fireTemplate.SetUseRandomRotation(false);
    }

    Fog& Spray(const mVec3& end)
    {
        Fog& fog = Make(end);
        fog.SetHosePos(&nozzle);
        return fog;
    }

    mVec3 nozzle {0.0f, 0.0f, 0.0f};
};

void ExpectFogNear(const mVec3& actual, const mVec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The texture variant a quad shows, from its low corner's coordinates.
int QuadrantOf(const std::vector<eVertexPCT>& drawn, int quad)
{
    const mVec2& low = drawn[size_t(4 * quad + 2)].uv;
    return low.x == 0.5f ? (low.y == 0.5f ? 0 : 1) : (low.y == 0.0f ? 2 : 3);
}

} // namespace

// Quads lie at the walk's distances from the full length towards the nozzle, slot 0 the
// farthest; an end closer than the full length keeps only the quads not beyond it, and
// each slot shows its stream's variant.
TEST_F(eFireParticleSysWaterHoseFogTest, QuadsLieAlongTheSprayUpToItsEnd)
{
    for (const float end : {10.0f, 5.0f, 20.0f}) {
        SCOPED_TRACE(end);
        Fog& fog = Spray(mVec3(0.0f, end, 0.0f));
        fog.Update(0.0f);
        const std::vector<eVertexPCT> drawn = Drawn();
        const int expected = end < 10.0f ? int(end) : 10;
        ASSERT_EQ(drawn.size(), size_t(4 * expected));
        for (int slot = 0; slot < expected; ++slot) {
            ExpectFogNear(QuadCentre(drawn, slot), mVec3(0.0f, float(expected - slot), 0.0f));
            EXPECT_NEAR(QuadWidth(drawn, slot), 1.0f, 1e-5f);
            EXPECT_EQ(QuadrantOf(drawn, slot), Fog::s_anPrevQuad[0][slot]);
        }
    }
}

// The side and the opacity follow the distance: sizes from start to end over the full
// length, the opacity from Opacity Start down to Opacity End beyond the opaque length.
TEST_F(eFireParticleSysWaterHoseFogTest, SizeAndOpacityFollowTheDistance)
{
    fireTemplate.SetSizeStart(1.0f);
    fireTemplate.SetSizeEnd(3.0f);
    fireTemplate.SetOpaqueLength(6.0f);
    fireTemplate.SetOpacityStart(0.8f);
    fireTemplate.SetOpacityEnd(0.0f);
    Spray(mVec3(0.0f, 10.0f, 0.0f));
    const std::vector<eVertexPCT> drawn = Drawn(0.5f);
    ASSERT_EQ(drawn.size(), 40u);
    for (int slot = 0; slot < 10; ++slot) {
        SCOPED_TRACE(slot);
        const float d = float(10 - slot);
        EXPECT_NEAR(QuadWidth(drawn, slot), 1.0f + 2.0f * d / 10.0f, 1e-5f);
        const float opacity = d > 6.0f ? 0.8f - 0.8f * (d - 6.0f) / 4.0f : 0.8f;
        EXPECT_EQ(drawn[size_t(4 * slot)].colour >> 24, uint32_t(opacity * 0.5f * 255.0f));
        EXPECT_EQ(drawn[size_t(4 * slot)].colour & 0xFFFFFFu, 0xFFFFFFu);
    }
}

// Still, the line is straight; a heading speed bends the far end to the camera's right,
// a pitch speed to its down side, by Turn Speed Scale x d x d^Turn Curve Scale.
TEST_F(eFireParticleSysWaterHoseFogTest, TurningTheNozzleBendsTheFarEnd)
{
    struct Case {
        float heading, pitch, curve;
    };
    fireTemplate.SetTurnSpeedScale(0.1f);
    for (const Case c : {Case {0.0f, 0.0f, 0.0f}, Case {2.0f, 0.0f, 0.0f}, Case {0.0f, 1.0f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.heading << " " << c.pitch << " " << c.curve);
        fireTemplate.SetTurnCurveScale(c.curve);
        Fog& fog = Spray(mVec3(0.0f, 10.0f, 0.0f));
        fog.SetHeadingSpeed(c.heading);
        fog.SetPitchSpeed(c.pitch);
        const std::vector<eVertexPCT> drawn = Drawn();
        ASSERT_EQ(drawn.size(), 40u);
        for (int slot = 0; slot < 10; ++slot) {
            const float d = float(10 - slot);
            const float bend = 0.1f * d * std::pow(d, c.curve);
            ExpectFogNear(QuadCentre(drawn, slot), mVec3(c.heading * bend, d, -c.pitch * bend));
        }
    }
}

// Random rotation turns both edges about the camera's forward axis by the slot's angle.
TEST_F(eFireParticleSysWaterHoseFogTest, RandomRotationTurnsEachQuadByItsAngle)
{
    fireTemplate.SetUseRandomRotation(true);
    Fog& fog = Spray(mVec3(0.0f, 10.0f, 0.0f));
    fog.Update(0.0f);
    const std::vector<eVertexPCT> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 40u);
    for (int slot = 0; slot < 10; ++slot) {
        SCOPED_TRACE(slot);
        ExpectFogNear(QuadCentre(drawn, slot), mVec3(0.0f, float(10 - slot), 0.0f));
        mVec3 edgeRight;
        edgeRight.Sub(drawn[size_t(4 * slot + 1)].position, drawn[size_t(4 * slot)].position);
        const float radians = fog.GetAngle(slot) * 3.14159265f / 180.0f;
        EXPECT_NEAR(edgeRight.y, 0.0f, 1e-5f);
        EXPECT_NEAR(edgeRight.x, std::cos(radians), 1e-4f);
        EXPECT_NEAR(std::fabs(edgeRight.z), std::fabs(std::sin(radians)), 1e-4f);
    }
}

// Every update gives each slot of the stream's row a variant other than its last; an
// ordinary puff is finished at its second update, the last spawned recedes by 1 an
// update until its minimum length reaches the full length.
TEST_F(eFireParticleSysWaterHoseFogTest, UpdateFlickersTheRowAndEndsThePuff)
{
    fireTemplate.SetMaxLength(3.0f);
    Fog& fog = Spray(mVec3(0.0f, 3.0f, 0.0f));
    fog.SetStreamNum(4);
    int previous[Fog::kMaxQuads];
    std::copy(std::begin(Fog::s_anPrevQuad[4]), std::end(Fog::s_anPrevQuad[4]), previous);
    EXPECT_TRUE(fog.Update(0.0f));
    for (int slot = 0; slot < Fog::kMaxQuads; ++slot) {
        EXPECT_NE(Fog::s_anPrevQuad[4][slot], previous[slot]);
        EXPECT_GE(Fog::s_anPrevQuad[4][slot], 0);
        EXPECT_LT(Fog::s_anPrevQuad[4][slot], 4);
    }
    EXPECT_FALSE(fog.Update(0.0f));

    Fog& last = Spray(mVec3(0.0f, 3.0f, 0.0f));
    last.SetLastSpawned(true);
    EXPECT_TRUE(last.Update(0.0f));
    EXPECT_EQ(Drawn().size(), 8u) << "the quad at 1 m is gone";
    EXPECT_TRUE(last.Update(0.0f));
    EXPECT_FALSE(last.Update(0.0f));
    EXPECT_TRUE(Drawn().empty());

    last.SetMinLength(5.0f);
    EXPECT_FALSE(last.Update(0.0f));

    // Stream numbers beyond the table use its nearest row.
    std::copy(std::begin(Fog::s_anPrevQuad[9]), std::end(Fog::s_anPrevQuad[9]), previous);
    Fog& far = Spray(mVec3(0.0f, 3.0f, 0.0f));
    far.SetStreamNum(12);
    far.Update(0.0f);
    EXPECT_NE(Fog::s_anPrevQuad[9][0], previous[0]);
}

// The last spawned keeps its direction towards the nozzle as it stood at the spawn while
// its line starts from the nozzle's live position; others follow the nozzle.
TEST_F(eFireParticleSysWaterHoseFogTest, TheLastSpawnedKeepsItsDirection)
{
    for (const bool lastSpawned : {false, true}) {
        SCOPED_TRACE(lastSpawned);
        nozzle = mVec3(0.0f, 0.0f, 0.0f);
        Fog& fog = Spray(mVec3(0.0f, 10.0f, 0.0f));
        fog.SetLastSpawned(lastSpawned);
        nozzle = mVec3(0.0f, 5.0f, 0.0f);
        const std::vector<eVertexPCT> drawn = Drawn();
        ASSERT_EQ(drawn.size(), lastSpawned ? 40u : 20u);
        ExpectFogNear(QuadCentre(drawn, 0), lastSpawned ? mVec3(0.0f, 15.0f, 0.0f) : mVec3(0.0f, 10.0f, 0.0f));
    }
}

// Without a hose position nothing is drawn; a system on the nozzle draws the full spray
// at the nozzle; beyond 40 quads the spray ends at the 40th, counted from the far end.
TEST_F(eFireParticleSysWaterHoseFogTest, EdgeCasesDrawWhatTheyReserve)
{
    Make(mVec3(0.0f, 10.0f, 0.0f));
    EXPECT_TRUE(Drawn().empty());

    Spray(nozzle);
    std::vector<eVertexPCT> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 40u);
    for (int slot = 0; slot < 10; ++slot) {
        ExpectFogNear(QuadCentre(drawn, slot), nozzle);
    }

    fireTemplate.SetDensityStart(10.0f);
    fireTemplate.SetDensityEnd(10.0f);
    Spray(mVec3(0.0f, 10.0f, 0.0f));
    drawn = Drawn();
    ASSERT_EQ(drawn.size(), size_t(4 * Fog::kMaxQuads));
    ExpectFogNear(QuadCentre(drawn, Fog::kMaxQuads - 1), mVec3(0.0f, 6.1f, 0.0f));
}
