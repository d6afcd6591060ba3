// A scorch object: heat within its reach darkens its vertices from their unscorched colours
// up to the ceiling, alpha kept, and never past black or above the unscorched colour.

#include "gcKernel/fire/gcStaticScorch.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "eRuntime/geom/eStaticModel.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Checks how one scorch object turns heat into darker vertex colours. Create sets the point,
// BindVerts ties the object to vertices in a table of colour streams, and ApplyHeat then raises
// the intensity and writes the streams, so the tests keep to that order. The scorch rate and the
// ceiling are static and shared by all objects, which is why the fixture puts them back after each
// test.
class gcStaticScorchTest : public ::testing::Test {
protected:
    gcStaticScorchTest()
    {
        // Slot 0 stays null; both bound vertices name slot 1, so the object must pick the stream
        // by the slot in each entry.
        m_streams[1] = m_stream;
        m_object.Create(mVec3(1.0f, 2.0f, 3.0f));
        m_object.BindVerts(m_verts, 2, m_streams);
    }
    ~gcStaticScorchTest() override
    {
        delete m_stream;
        gcStaticScorch::SetScorchRate(0.01f);
        gcStaticScorch::SetScorchIntensityMax(0.7f);
    }

    uint32_t Colour(int vertex) const { return m_stream->GetColors()[vertex]; }

    // Declared ahead of the stream, whose initialiser allocates from it; members are initialised
    // in this order and destroyed in reverse.
    cDynamicMemPool m_pool {"gcStaticScorchTest", 64 * 1024, 0};
    eStaticModelColorStream* m_stream = eStaticModelColorStream::Create(&m_pool, 4, 0xFFFFFFFFu);
    eStaticModelColorStream* m_streams[2] = {};
    // Vertices 3 and 0 of the stream in slot 1; vertex 3 half transparent.
    const gcStaticScorch::SVert m_verts[2] = {{eColor(0x80FFC864u), 1, 3}, {eColor(0xFF0A0B0Cu), 1, 0}};
    gcStaticScorch m_object;
};

TEST_F(gcStaticScorchTest, ANewObjectAndItsTypeRecord)
{
    EXPECT_EQ(gcStaticScorch::Type()->GetTypeId(), 709u);
    EXPECT_STREQ(gcStaticScorch::Type()->GetFriendlyName(), "Static Scorch");
    EXPECT_EQ(gcStaticScorch::Type()->GetParentType(), cBase::Type());
    const gcStaticScorch fresh;
    EXPECT_EQ(fresh.GetPos(), mVec3(0.0f));
    EXPECT_EQ(fresh.GetIntensity(), 0.0f);
    EXPECT_EQ(fresh.GetVertCount(), 0);
    EXPECT_EQ(fresh.GetSweepAndPruneIdx(), -1);
    EXPECT_FLOAT_EQ(gcStaticScorch::GetScorchRate(), 0.01f);
    EXPECT_FLOAT_EQ(gcStaticScorch::GetScorchIntensityMax(), 0.7f);
}

TEST_F(gcStaticScorchTest, HeatDarkensTheUnscorchedColoursUpToTheCeiling)
{
    struct Case {
        float heat;
        int times;
        float intensity;
        uint32_t vertex3; // from 0x80FFC864
        uint32_t vertex0; // from 0xFF0A0B0C
    };
    // Heat 10 at rate 0.01 gives intensity 0.1, so 0xFF becomes 229.5, cut to 0xE5, and 0xC8
    // becomes 180, 0xB4. Twelve such heats would add up to 1.2 but stop at 0.7, and match one heat
    // of 100 because the colours are computed from the unscorched ones, not from the last result.
    const Case cases[] = {
        {10.0f, 1, 0.1f, 0x80E5B45Au, 0xFF09090Au}, // 90 %, truncated per channel
        {100.0f, 1, 0.7f, 0x804C3C1Eu, 0xFF030303u}, // the ceiling: 255 * 0.3 gives 76
        {10.0f, 12, 0.7f, 0x804C3C1Eu, 0xFF030303u}, // repeated heat stops at the ceiling
        {0.0f, 1, 0.0f, 0x80FFC864u, 0xFF0A0B0Cu}, // no heat writes the unscorched colours
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heat " << c.heat << " x" << c.times);
        // Create resets the intensity, and without it the last case would start at 0.7. The stream
        // keeps the dark colours of the case before, so that case also shows that zero heat does
        // write.
        m_object.Create(mVec3(1.0f, 2.0f, 3.0f));
        m_object.BindVerts(m_verts, 2, m_streams);
        for (int i = 0; i < c.times; ++i) {
            m_object.ApplyHeat(c.heat, mVec3(1.0f, 2.0f, 3.0f), 0.0f);
        }
        EXPECT_FLOAT_EQ(m_object.GetIntensity(), c.intensity);
        EXPECT_EQ(Colour(3), c.vertex3);
        EXPECT_EQ(Colour(0), c.vertex0);
        EXPECT_EQ(Colour(1), 0xFFFFFFFFu); // not its vertex
    }
}

TEST_F(gcStaticScorchTest, HeatReachesThePointFromRadiusPlusOneAndNoFurther)
{
    m_object.ApplyHeat(10.0f, mVec3(1.0f, 2.0f, 6.0f), 2.0f); // 3.0 away: scorched
    EXPECT_FLOAT_EQ(m_object.GetIntensity(), 0.1f);
    // 3.001 away, just past the reach of 2 + 1; the next call misses by 0.01 along x instead of z.
    m_object.ApplyHeat(10.0f, mVec3(1.0f, 2.0f, 6.001f), 2.0f);
    m_object.ApplyHeat(10.0f, mVec3(4.01f, 2.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(m_object.GetIntensity(), 0.1f);
}

TEST_F(gcStaticScorchTest, TheIntensityStaysInZeroToOneWhateverTheTuning)
{
    // Outside 0 to 1 the channels would wrap round: brighter than unscorched, or speckled.
    gcStaticScorch::SetScorchIntensityMax(2.0f);
    // 300 * 0.01 = 3 lies above even the raised ceiling of 2, yet the intensity is held at 1:
    // black, with the alpha kept.
    m_object.ApplyHeat(300.0f, m_object.GetPos(), 0.0f);
    EXPECT_EQ(m_object.GetIntensity(), 1.0f);
    EXPECT_EQ(Colour(3), 0x80000000u);
    EXPECT_EQ(Colour(0), 0xFF000000u);
    gcStaticScorch::SetScorchRate(0.01f);
    m_object.Create(m_object.GetPos());
    m_object.BindVerts(m_verts, 2, m_streams);
    // -50 * 0.01 would give -0.5; held at 0, it writes the unscorched colours over the black left
    // above.
    m_object.ApplyHeat(-50.0f, m_object.GetPos(), 0.0f);
    EXPECT_EQ(m_object.GetIntensity(), 0.0f);
    EXPECT_EQ(Colour(3), 0x80FFC864u);
}

TEST_F(gcStaticScorchTest, ClearForgetsThePointAndItsVertices)
{
    m_object.SetSweepAndPruneIdx(7);
    m_object.ApplyHeat(10.0f, m_object.GetPos(), 0.0f);
    m_object.Clear();
    EXPECT_EQ(m_object.GetPos(), mVec3(0.0f));
    EXPECT_EQ(m_object.GetIntensity(), 0.0f);
    EXPECT_EQ(m_object.GetVertCount(), 0);
    EXPECT_EQ(m_object.GetSweepAndPruneIdx(), -1);
    // A marker colour in a vertex that was bound before. The heat below is centred on the cleared
    // point, so it is in reach, and the marker survives only if no vertex is bound any more.
    m_stream->GetColors()[3] = 0xFF123456u;
    m_object.ApplyHeat(100.0f, mVec3(0.0f), 5.0f);
    EXPECT_EQ(Colour(3), 0xFF123456u);
}

} // namespace
