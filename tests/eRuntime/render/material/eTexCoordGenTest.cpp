/*
 * Checks the generator that turns a time into a texture matrix, either by stepping through a grid
 * of frames or by combining wave functions for scale, rotation and offset. The mode decides which
 * of the two runs and which property records apply. Most settings go in through the records by
 * name, and the matrix is then sampled at chosen times; the last row holds the offset. Storing and
 * assigning are checked on separate generators.
 */
#include "eRuntime/render/material/eTexCoordGen.h"

#include "support/ConfigTestSupport.h"
#include "support/EnumTestSupport.h"

#include "cFoundation/object/cEnum.h"
#include "mAlgebra/mMatrix4.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class eTexCoordGenTest : public testing::Test {
protected:
    // Frame animation of the grid xFrames × yFrames from start to end at rate frames a second.
    void SetFrames(int xFrames, int yFrames, int start, int end, int rate)
    {
        m_gen.SetMode(eTexCoordGen::kFrameAnimation);
        Set("X Frames", xFrames);
        // The record's name ends in a space, and the lookup here uses it that way.
        Set("Y Frames ", yFrames);
        Set("StartFrame", start);
        Set("EndFrame", end);
        Set("Framerate", rate);
    }

    // The cast keeps the low eight bits, so values have to stay within 0 to 255; 256 would arrive
    // as 0. A failed ASSERT_TRUE leaves only this helper, and the calling test goes on.
    void Set(const char* name, int value) { ASSERT_TRUE(Property(m_gen, name).SetValue(m_gen, uint8_t(value))); }

    mMatrix4 MatrixAt(float seconds) const
    {
        // Starts from identity, so elements that GetTextureMatrix leaves alone show up as
        // identity's.
        mMatrix4 m = mMatrix4::Identity();
        m_gen.GetTextureMatrix(cTimeValue::FromSeconds(seconds), &m);
        return m;
    }

    TemporaryDataFolder m_folder;
    eTexCoordGen m_gen {nullptr};
};

} // namespace

TEST_F(eTexCoordGenTest, TypeRecordDefaultsAndTables)
{
    EXPECT_EQ(eTexCoordGen::Type()->GetTypeId(), 71u);
    EXPECT_STREQ(eTexCoordGen::Type()->GetFriendlyName(), "Texture Coordinate Generator");
    EXPECT_EQ(m_gen.GetMode(), eTexCoordGen::kAnimatedTextureMatrix);
    EXPECT_EQ(m_gen.GetWaveGen(eTexCoordGen::kScaleU).GetFunction(), mWaveGen::mWaveFunction_One);
    EXPECT_EQ(m_gen.GetWaveGen(eTexCoordGen::kRotate), mWaveGen(mWaveGen::mWaveFunction_Zero, 0, 1, 0, 1));

    EXPECT_EQ(EntriesOf(cGetEnum(eTexCoordGen::eMode {})), (std::vector<EnumEntry> {
        {"Frame Animation", "Texture coordiate  is animated with subframes in the texture", 0},
        {"Animated Texture Matrix", "Texture coordiates are modified using some function", 1},
    }));
    EXPECT_STREQ(cGetEnum(eTexCoordGen::eWaveGen {})->GetName(), "Texcoord Gen");
    EXPECT_EQ(cGetEnum(eTexCoordGen::eWaveGen {})->GetEntryName(eTexCoordGen::kOffsetV), std::string("Offset V"));

    char text[64];
    m_gen.SetMode(eTexCoordGen::kFrameAnimation);
    m_gen.GetText(text);
    EXPECT_STREQ(text, "Frame Animation");
    // The modes are 0 and 1, so 5 is neither: it has no name in the table and selects no
    // animation.
    m_gen.SetMode(static_cast<eTexCoordGen::eMode>(5));
    m_gen.GetText(text);
    EXPECT_STREQ(text, "???");
    // Neither animation: the matrix stays as it was.
    EXPECT_EQ(MatrixAt(1.0f), mMatrix4::Identity());
}

TEST_F(eTexCoordGenTest, FrameAnimationStepsThroughTheGrid)
{
    struct Case {
        int start;
        int end;
        float seconds;
        float u;
        float v;
    };
    // A grid of 4 × 2 at 10 frames a second: frame 5 is column 1 of row 1.
    for (const Case& c : {Case {2, 5, 0.35f, 0.25f, 0.5f}, Case {2, 5, 0.0f, 0.5f, 0.0f}, Case {3, 3, 0.0f, 0.75f, 0.0f},
                          Case {3, 3, 7.7f, 0.75f, 0.0f},
                          // An end before the start stays on the start frame instead of dividing by zero.
                          Case {5, 4, 0.35f, 0.25f, 0.5f}, Case {6, 1, 2.0f, 0.5f, 0.5f}}) {
        // For frames 2 to 5 at 0.35 seconds, 0.35 × 10 gives 3 whole steps and frame 5. With 4
        // columns that is column 1, u = 1 / 4, and row 1, v = 1 / 2.
        SetFrames(4, 2, c.start, c.end, 10);
        const mMatrix4 m = MatrixAt(c.seconds);
        EXPECT_FLOAT_EQ(m[0].x, 0.25f);
        EXPECT_FLOAT_EQ(m[1].y, 0.5f);
        // The third row loses its identity 1 and the last row gets a 1 in z, so the offset also
        // reaches coordinates that carry 1 as their third component.
        EXPECT_FLOAT_EQ(m[2].z, 0.0f);
        EXPECT_FLOAT_EQ(m[3].x, c.u) << c.start << "-" << c.end << " at " << c.seconds;
        EXPECT_FLOAT_EQ(m[3].y, c.v) << c.start << "-" << c.end << " at " << c.seconds;
        EXPECT_FLOAT_EQ(m[3].z, 1.0f);
        EXPECT_FLOAT_EQ(m[3].w, 1.0f);
    }
}

TEST_F(eTexCoordGenTest, TheWaveMatrixScalesAboutTheCentreRotatesAndOffsets)
{
    // Defaults: scales of one, no offset, no rotation.
    const mMatrix4 identity = MatrixAt(3.0f);
    EXPECT_EQ(identity[0], mVec4(1, 0, 0, 0));
    EXPECT_EQ(identity[1], mVec4(0, 1, 0, 0));
    EXPECT_FLOAT_EQ(identity[3].x, 0.0f);
    EXPECT_FLOAT_EQ(identity[3].y, 0.0f);
    EXPECT_FLOAT_EQ(identity[3].z, 1.0f);
    EXPECT_FLOAT_EQ(identity[3].w, 1.0f);

    // Scale U 2 about the centre, then an offset of 0.25 in V.
    m_gen.GetWaveGen(eTexCoordGen::kScaleU).Set(mWaveGen::mWaveFunction_One, 1.0f, 1.0f, 0.0f, 1.0f);
    m_gen.GetWaveGen(eTexCoordGen::kOffsetV).Set(mWaveGen::mWaveFunction_Zero, 0.25f, 1.0f, 0.0f, 1.0f);
    const mMatrix4 m = MatrixAt(3.0f);
    EXPECT_FLOAT_EQ(m[0].x, 2.0f);
    // Keeping the centre in place needs 0.5 − 2 × 0.5 = −0.5, so u = 0.5 still maps to 0.5. V
    // keeps scale 1 and shows its offset alone.
    EXPECT_FLOAT_EQ(m[3].x, -0.5f);
    EXPECT_FLOAT_EQ(m[3].y, 0.25f);
}

TEST_F(eTexCoordGenTest, StoredFormRoundTripsAndAnEmptyGridReadsAsOneFrame)
{
    // Zero columns are stored as they are and come back as 1 below; the frame scale is one over
    // the column count, which zero would not allow.
    SetFrames(0, 3, 1, 9, 24);
    m_gen.GetWaveGen(eTexCoordGen::kRotate).Set(mWaveGen::mWaveFunction_Sin, 0.5f, 2.0f, 0.25f, 3.0f);
    eTexCoordGen copy(nullptr);
    EXPECT_TRUE(RoundTrip(m_folder, m_gen, copy));
    EXPECT_EQ(copy.GetMode(), eTexCoordGen::kFrameAnimation);
    EXPECT_EQ(copy.GetXFrames(), 1);
    EXPECT_EQ(copy.GetYFrames(), 3);
    EXPECT_EQ(PropertyValue<uint8_t>(copy, "EndFrame"), 9);
    EXPECT_EQ(PropertyValue<uint8_t>(copy, "Framerate"), 24);
    EXPECT_EQ(copy.GetWaveGen(eTexCoordGen::kRotate), mWaveGen(mWaveGen::mWaveFunction_Sin, 0.5f, 2.0f, 0.25f, 3.0f));

    eTexCoordGen assigned(nullptr);
    assigned = copy;
    EXPECT_EQ(assigned.GetYFrames(), 3);
    EXPECT_EQ(assigned.GetWaveGen(eTexCoordGen::kRotate), copy.GetWaveGen(eTexCoordGen::kRotate));
}

TEST_F(eTexCoordGenTest, RecordsApplyByMode)
{
    EXPECT_STREQ(m_gen.GetProperties()->GetName(), "General");
    // A new generator starts in the matrix mode, so the wave record applies and the frame records
    // do not until the mode changes.
    EXPECT_FALSE(Property(m_gen, "X Frames").IsApplicable(m_gen));
    EXPECT_TRUE(Property(m_gen, "Wave generation").IsApplicable(m_gen));
    EXPECT_EQ(Property(m_gen, "Wave generation").GetListParams().count, 5u);
    m_gen.SetMode(eTexCoordGen::kFrameAnimation);
    EXPECT_TRUE(Property(m_gen, "Y Frames ").IsApplicable(m_gen));
    EXPECT_FALSE(Property(m_gen, "Wave generation").IsApplicable(m_gen));
}
