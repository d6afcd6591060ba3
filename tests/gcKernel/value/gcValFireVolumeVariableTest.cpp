// FireVolume Variable and FireDetector Variable: the sizes of a sphere and a box volume as
// read and set, the detector's counts, references that find nothing, numbers the tables
// lack, and the texts.

#include "ScriptDataTestSupport.h"

#include "gcKernel/value/gcValFireDetectorVariable.h"
#include "gcKernel/value/gcValFireVolumeVariable.h"

#include <gtest/gtest.h>

namespace {

using VolumeVariable = gcValFireVolumeVariable;
using DetectorVariable = gcValFireDetectorVariable;

// Checks two related values: one reads and sets the sizes of a fire volume, the other reads a
// detector's counts. The volume fixture names its volume outright, and Assign chooses a variable,
// sets it and reads it back. The detector fixture keeps the default reference, the initiator, so
// its test supplies participants and opens a new script frame each time they change.
class gcValFireVolumeVariableTest : public ScriptDataTest {
protected:
    gcValFireVolumeVariableTest() { m_value.GetReference().SetHelper(gcDesiredFireVolumeHelper(cHandleT<gcFireVolume>(m_volume))); }

    float Assign(int variable, float value)
    {
        m_value.SetVariable(static_cast<VolumeVariable::EVar>(variable));
        m_value.Set(value);
        return m_value.Evaluate();
    }

    gcFireVolume* const m_volume = MakeLive<gcFireVolume>("Kitchen");
    VolumeVariable m_value {nullptr};
    // The parameters and data belong to the base class and so exist before this frame. Nobody has
    // been added to them, which leaves it without an initiator.
    const gcEvent::gcStack m_frame {nullptr, m_params, m_data}; // a script runs
};

TEST_F(gcValFireVolumeVariableTest, ABoxReadsItsSidesAndHalfItsDiagonalAndASphereItsRadius)
{
    m_volume->SetVolumeType(gcFireVolumeShape::kBox);
    m_volume->SetVolumeBox(mVec3(2.0f, 2.0f, 1.0f));
    // Half the diagonal of 2 by 2 by 1 is sqrt(4 + 4 + 1) / 2 = 1.5. The 7 is stored all the same,
    // as the next line shows, but does not count while the shape is a box.
    EXPECT_FLOAT_EQ(Assign(VolumeVariable::kRadius, 7.0f), 1.5f) << "the stored radius is not the box's";
    EXPECT_FLOAT_EQ(m_volume->GetVolume().GetRadius(), 7.0f);
    EXPECT_FLOAT_EQ(Assign(VolumeVariable::kWidth, 4.0f), 4.0f);
    EXPECT_FLOAT_EQ(Assign(VolumeVariable::kLength, -1.0f), -1.0f) << "no clamp";
    EXPECT_FLOAT_EQ(Assign(VolumeVariable::kHeight, 0.5f), 0.5f);
    // Width, length and height are x, y and z of the box.
    EXPECT_EQ(m_volume->GetBox(), mVec3(4.0f, -1.0f, 0.5f));
    EXPECT_EQ(Assign(4, 9.0f), 0.0f) << "no such variable";
    EXPECT_EQ(Assign(-1, 9.0f), 0.0f);
    // Neither number without an entry may have touched a side.
    EXPECT_EQ(m_volume->GetBox(), mVec3(4.0f, -1.0f, 0.5f));

    m_volume->SetVolumeType(gcFireVolumeShape::kSphere);
    EXPECT_FLOAT_EQ(Assign(VolumeVariable::kRadius, 3.0f), 3.0f);
    // The sides can be set and read on a sphere too, although its radius does not depend on them.
    EXPECT_FLOAT_EQ(Assign(VolumeVariable::kWidth, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Assign(VolumeVariable::kLength, 1.0f), 1.0f);
}

TEST_F(gcValFireVolumeVariableTest, WithoutAVolumeItReadsZeroTakesNothingAndListsItsReference)
{
    m_value.SetVariable(VolumeVariable::kHeight);
    EXPECT_EQ(RuleText(m_value), "Kitchen.FireVolume[Height]");
    m_value.SetVariable(static_cast<VolumeVariable::EVar>(12));
    EXPECT_EQ(RuleText(m_value), "Kitchen.FireVolume[???]");
    // A default helper looks for the initiator, so the value no longer names Kitchen.
    m_value.GetReference().SetHelper(gcDesiredFireVolumeHelper());
    EXPECT_EQ(RuleText(m_value), "<Initiator>.FireVolume[???]");
    const float width = m_volume->GetBoxWidth();
    EXPECT_EQ(Assign(VolumeVariable::kWidth, 5.0f), 0.0f) << "no initiator";
    // The volume still exists but is no longer referred to, so the 5 must not reach it.
    EXPECT_EQ(m_volume->GetBoxWidth(), width);
}

class gcValFireDetectorVariableTest : public ScriptDataTest {
protected:
    DetectorVariable m_value {nullptr};
    const gcEvent::gcStack m_frame {nullptr, m_params, m_data}; // a script runs
};

TEST_F(gcValFireDetectorVariableTest, ReadsTheDetectorsCountsAndNothingWithoutOne)
{
    gcFireDetector* const detector = MakeLive<gcFireDetector>("Smoke Alarm");
    SetParticipants({detector});
    // Opened after the participants are set and on top of the fixture's frame, which makes the
    // detector the initiator.
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    EXPECT_EQ(m_value.Evaluate(), static_cast<float>(detector->GetFlameCount()));
    m_value.SetVariable(DetectorVariable::kRoHeatTotal);
    m_value.Set(5.0f);
    EXPECT_EQ(m_value.Evaluate(), detector->GetHeatTotal()) << "read-only";
    EXPECT_EQ(RuleText(m_value), "<Initiator>.FireDetector[RoHeatTotal]");
    // The counts are numbered 0 and 1, so 2 is the first number without an entry.
    m_value.SetVariable(static_cast<DetectorVariable::EVar>(2));
    EXPECT_EQ(m_value.Evaluate(), 0.0f);
    EXPECT_EQ(RuleText(m_value), "<Initiator>.FireDetector[???]");

    SetParticipants({MakeLive<gcFireVolume>("Not A Detector")});
    const gcEvent::gcStack other(nullptr, m_params, m_data);
    // Puts back a variable that exists, so that the 0 comes from the initiator being a volume and
    // not from the unknown number.
    m_value.SetVariable(DetectorVariable::kRoFlameCount);
    EXPECT_EQ(m_value.Evaluate(), 0.0f);
}

} // namespace
