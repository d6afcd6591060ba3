// Point Value: each variable of a placed point's frame, turned, rolled and pitched straight
// up; the event's location; what does not resolve; stored enumerators past their tables;
// the text.

#include "EntityValueTestSupport.h"
#include "ScriptDataTestSupport.h"

#include "gcKernel/value/gcValPointValue.h"

#include "eRuntime/nav/ePoint.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

using PointValue = gcValPointValue;

// Places one point, aims a value at it and reads the point's heading, pitch, roll and coordinates
// back one variable at a time. The frames are either placed by position and heading or spelled out
// axis by axis, in the order right, forward, up. The value takes its frame from the referenced
// point or from the location of the running event, so the fixture keeps an event running that a
// test can end or cover with another. Whatever cannot be resolved has to read as zero.
mOCS Frame(const mVec3& right, const mVec3& forward, const mVec3& up, const mVec3& origin)
{
    mOCS frame = mOCS::Identity();
    frame.basis[0] = right;
    frame.basis[1] = forward;
    frame.basis[2] = up;
    frame.origin = origin;
    return frame;
}

class gcValPointValueTest : public ScriptTest {
protected:
    gcValPointValueTest()
    {
        // The point gets its GUID before it is registered, and the value's reference is made last,
        // from a point the manager already knows.
        m_point->SetGUID(cGUID(0x9017u, 1));
        EXPECT_TRUE(cManager::Add(m_point.get()));
        m_value.GetPoint().SetHelper(gcDesiredPointHelper(cHandleT<ePoint>(m_point.get())));
    }

    // Leaves the chosen variable set on the value; the point type is not touched, so a test sets
    // that beforehand.
    float Read(PointValue::gcValue variable)
    {
        m_value.SetVariable(variable);
        return m_value.Evaluate();
    }

    std::unique_ptr<ePoint> m_point {ePoint::New(&m_pool, nullptr)};
    PointValue m_value {nullptr};
    // Optional so that a test can end the running event early with reset. As the last member it is
    // also the first to be destroyed, before the value and the point.
    std::optional<tInitiatorFrame> m_frame {std::in_place, nullptr}; // a script runs
};

TEST_F(gcValPointValueTest, EachVariableReadsItsPartOfThePointsFrame)
{
    // The cosine is about 0.866 and the sine 0.5; together they turn the two frames that are
    // written out below.
    const float c = std::cos(0.5235988f); // 30 degrees
    const float s = std::sin(0.5235988f);
    // Heading turns about z: 90 faces -x and 180 faces -y. Pitched straight up, forward has no
    // horizontal part, so the heading is 0 and the roll comes from up.x = 0.5 and right.x = 0.866,
    // whose arc tangent is 30 degrees. In both written-out frames up is right cross forward, which
    // a changed row must keep.
    const struct {
        const char* what;
        mOCS frame;
        float heading, pitch, roll;
    } cases[] = {
        {"unturned", PlacedFrame(mVec3(1.0f, 2.0f, 3.0f)), 0.0f, 0.0f, 0.0f},
        {"facing -y", PlacedFrame(mVec3(1.0f, 2.0f, 3.0f), 180.0f), 180.0f, 0.0f, 0.0f},
        {"facing -x", PlacedFrame(mVec3(1.0f, 2.0f, 3.0f), 90.0f), 90.0f, 0.0f, 0.0f},
        {"rolled level", Frame({c, 0.0f, -s}, {0.0f, 1.0f, 0.0f}, {s, 0.0f, c}, {1.0f, 2.0f, 3.0f}), 0.0f, 0.0f, 30.0f},
        // Straight up the roll is read from the right and up axes' x.
        {"pitched up", Frame({c, s, 0.0f}, {0.0f, 0.0f, 1.0f}, {s, -c, 0.0f}, {1.0f, 2.0f, 3.0f}), 0.0f, 90.0f, 30.0f},
    };
    for (const auto& k : cases) {
        m_point->SetFrame(k.frame);
        // Angles go through trigonometry and need a tolerance; the coordinates are taken over as
        // they are and compare exactly.
        EXPECT_NEAR(Read(PointValue::kHeading), k.heading, 1e-3f) << k.what;
        EXPECT_NEAR(Read(PointValue::kPitch), k.pitch, 1e-3f) << k.what;
        EXPECT_NEAR(Read(PointValue::kRoll), k.roll, 1e-3f) << k.what;
        EXPECT_EQ(Read(PointValue::kX), 1.0f) << k.what;
        EXPECT_EQ(Read(PointValue::kY), 2.0f) << k.what;
        EXPECT_EQ(Read(PointValue::kZ), 3.0f) << k.what;
        EXPECT_EQ(Read(static_cast<PointValue::gcValue>(6)), 0.0f) << k.what;
    }
}

TEST_F(gcValPointValueTest, TheEventsLocationReadsWhileTheEventHasOne)
{
    m_value.SetPointType(PointValue::kEventLocation);
    EXPECT_EQ(Read(PointValue::kX), 0.0f) << "an event without a location";
    mOCS location = PlacedFrame(mVec3(4.0f, 5.0f, 6.0f), 180.0f);
    m_params.location = &location;
    // Pushed on top of the fixture's event, whose parameters have no location. The readings below
    // follow the innermost event and so find this one.
    const gcEvent::gcStack frame(nullptr, m_params, m_data);
    EXPECT_EQ(Read(PointValue::kZ), 6.0f);
    EXPECT_NEAR(Read(PointValue::kHeading), 180.0f, 1e-3f);
}

TEST_F(gcValPointValueTest, TheEventsLocationWithNoEventRunningReadsZero)
{
    // Ends the fixture's event. The parameters do get a location next, but no event on the stack
    // carries them, so it must not be found.
    m_frame.reset();
    mOCS location = PlacedFrame(mVec3(4.0f, 5.0f, 6.0f), 180.0f);
    m_params.location = &location; // of no running event
    m_value.SetPointType(PointValue::kEventLocation);
    for (int variable = 0; variable < PointValue::kNumValues; ++variable) {
        EXPECT_EQ(Read(static_cast<PointValue::gcValue>(variable)), 0.0f) << variable;
    }
}

TEST_F(gcValPointValueTest, WhatDoesNotResolveReadsZero)
{
    m_point->SetFrame(PlacedFrame(mVec3(1.0f, 2.0f, 3.0f), 90.0f));
    // Proves that the point resolves first, so that the zeros below come from what is changed
    // after it.
    ASSERT_EQ(Read(PointValue::kX), 1.0f);
    m_value.SetPointType(static_cast<PointValue::gcPointType>(2));
    EXPECT_EQ(Read(PointValue::kX), 0.0f) << "a point type past the table";
    // Back to a valid point type, which leaves the null handle as the one reason for the zeros
    // that follow.
    m_value.SetPointType(PointValue::kPoint);
    m_value.GetPoint().SetHelper(gcDesiredPointHelper(cHandleT<ePoint>()));
    for (const PointValue::gcValue variable : {PointValue::kHeading, PointValue::kRoll, PointValue::kX}) {
        EXPECT_EQ(Read(variable), 0.0f) << "no point, " << variable;
    }
}

TEST_F(gcValPointValueTest, TheTextNamesThePointAndTheVariable)
{
    m_value.SetVariable(PointValue::kRoll);
    // The reference's own text is used for the middle part, so this checks only what the value
    // puts around it.
    EXPECT_EQ(ValueText(m_value), "Point( " + RuleText(m_value.GetPoint()) + " ).Roll");
    m_value.SetPointType(PointValue::kEventLocation);
    m_value.SetVariable(PointValue::kZ);
    // The point is still set, but the event's location has no use for it and the text leaves it
    // out.
    EXPECT_EQ(ValueText(m_value), "EventLocation.Z");
    // One enumerator past the end and one below the start: both lookups must be checked at the
    // ends the test tries.
    m_value.SetPointType(static_cast<PointValue::gcPointType>(5));
    m_value.SetVariable(static_cast<PointValue::gcValue>(-1));
    EXPECT_EQ(ValueText(m_value), "???.???");
}

} // namespace
