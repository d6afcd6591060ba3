// The region state buffer: packing captured states, moving those after a state that changes
// size, refusing what does not fit, applying a state as a region joins the world, and
// clearing by region and region set.

#include "MapTestSupport.h"

#include "gcKernel/net/gcNetState.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Regions 1 and 2 in one set, 3 in another, each in the world with one trigger and one timer
// of a second; a state is 7 bytes while the timer's time alive is 0, and 11 bytes otherwise.
class RegionStateTest : public MapFixture {
protected:
    static constexpr int kShortState = 7;
    static constexpr int kLongState = 11;

    RegionStateTest()
    {
        ListRegions({{1, 2}, {3, 0}});
        for (uint32_t n = 1; n <= 3; ++n) {
            gcRegion& region = NewRegion(n);
            PlaceInRegion<gcTrigger>(region, gcRegion::kTriggers, 1);
            PlaceInRegion<gcTimer>(region, gcRegion::kTimers, 2).SetLength(600);
            region.AddToWorld();
            m_regions.push_back(&region);
        }
        Run();
    }
    ~RegionStateTest() override { g_NetState = 0; }

    gcRegion& Region(int n) const { return *m_regions[n - 1]; }
    gcTrigger& Trigger(int n) const { return RegionObject<gcTrigger>(Region(n), gcRegion::kTriggers, 0); }
    gcTimer& Timer(int n) const { return RegionObject<gcTimer>(Region(n), gcRegion::kTimers, 0); }
    int Offset(int n) const { return m_map.GetRegionStateOffsets()[n - 1]; }
    int Size(int n) const { return m_map.GetRegionStateSize(n - 1); }
    bool Capture(int n) { return m_map.CaptureRegionState(&Region(n)); }

    // The region's trigger and timer take these values.
    void Set(int n, bool active, cTimeValue alive) const
    {
        Trigger(n).Activate(active);
        Timer(n).SetTimeAlive(alive);
    }
    // The region gets its captured values back from the buffer.
    void ExpectRestored(int n, bool active, cTimeValue alive)
    {
        Set(n, !active, alive + 1);
        ASSERT_TRUE(m_map.ApplyRegionState(&Region(n)));
        EXPECT_EQ(Trigger(n).IsActive(), active) << "region " << n;
        EXPECT_EQ(int(Timer(n).GetTimeAlive()), int(alive)) << "region " << n;
    }

    std::vector<gcRegion*> m_regions;
};

} // namespace

TEST_F(RegionStateTest, StatesArePackedInCaptureOrderAndAppliedFromTheirOffsets)
{
    EXPECT_EQ(m_map.GetRegionStateOffsets().GetSize(), 3);
    EXPECT_EQ(Size(1), -1);
    Set(3, true, 0);
    ASSERT_TRUE(Capture(3));
    Set(1, false, 0);
    ASSERT_TRUE(Capture(1));
    EXPECT_EQ(Offset(3), 0);
    EXPECT_EQ(Offset(1), kShortState);
    EXPECT_EQ(Offset(2), -1);
    EXPECT_EQ(m_map.GetRegionStateUsed(), 2 * kShortState);
    EXPECT_EQ(Size(3), kShortState);
    EXPECT_EQ(Size(1), kShortState);
    EXPECT_EQ(m_map.GetRegionStateSize(-1), -1);
    EXPECT_EQ(m_map.GetRegionStateSize(3), -1);
    EXPECT_TRUE(m_log.Contains("Region [Region 3] captured [7] bytes. (Total Used  2.73%)"));

    ExpectRestored(3, true, 0);
    ExpectRestored(1, false, 0);
    EXPECT_FALSE(m_map.ApplyRegionState(&Region(2))) << "never captured";
    EXPECT_EQ(m_map.GetRegionStateUsed(), 2 * kShortState) << "applying keeps the state";
}

// A state that grows or shrinks in the middle moves the states after it; the last state
// changes only the used count; clearing moves the later states back down.
TEST_F(RegionStateTest, AStateThatChangesSizeMovesTheStatesAfterIt)
{
    Set(2, true, 0);
    Set(3, false, 0);
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(Capture(n));
    }
    ASSERT_TRUE(Capture(1)) << "the same size again, in place";
    EXPECT_EQ(Offset(2), kShortState);
    EXPECT_EQ(m_map.GetRegionStateUsed(), 3 * kShortState);

    Set(1, true, 300);
    ASSERT_TRUE(Capture(1));
    EXPECT_EQ(Size(1), kLongState);
    EXPECT_EQ(Offset(2), kLongState);
    EXPECT_EQ(Offset(3), kLongState + kShortState);
    EXPECT_EQ(m_map.GetRegionStateUsed(), kLongState + 2 * kShortState);
    ExpectRestored(2, true, 0);
    ExpectRestored(3, false, 0);

    Set(3, true, 300);
    ASSERT_TRUE(Capture(3));
    EXPECT_EQ(Offset(3), kLongState + kShortState);
    EXPECT_EQ(m_map.GetRegionStateUsed(), 2 * kLongState + kShortState);

    Set(1, false, 0);
    ASSERT_TRUE(Capture(1));
    EXPECT_EQ(Offset(2), kShortState);
    EXPECT_EQ(Offset(3), 2 * kShortState);
    ExpectRestored(3, true, 300);

    m_map.ClearRegionState(Guid(2));
    EXPECT_EQ(Offset(2), -1);
    EXPECT_EQ(Offset(1), 0);
    EXPECT_EQ(Offset(3), kShortState);
    EXPECT_EQ(m_map.GetRegionStateUsed(), kShortState + kLongState);
    ExpectRestored(1, false, 0);
    ExpectRestored(3, true, 300);
    m_map.ClearRegionState(Guid(2));
    m_map.ClearRegionState(Guid(9));
    EXPECT_EQ(m_map.GetRegionStateUsed(), kShortState + kLongState);
}

// The buffer is never filled to its last byte; a capture that does not fit keeps every state.
TEST_F(RegionStateTest, ACaptureThatDoesNotFitKeepsEveryState)
{
    ListRegions({{1, 2}, {3, 0}}, 2 * kShortState + 4);
    Set(1, true, 0);
    Set(2, true, 0);
    ASSERT_TRUE(Capture(1));
    ASSERT_TRUE(Capture(2));
    EXPECT_FALSE(Capture(3)) << "would go past the buffer";
    EXPECT_EQ(Offset(3), -1);

    Set(1, false, 300);
    EXPECT_FALSE(Capture(1)) << "would fill the buffer";
    Set(2, false, 300);
    EXPECT_FALSE(Capture(2)) << "the last state would fill the buffer";
    EXPECT_EQ(Offset(2), kShortState);
    EXPECT_EQ(Size(1), kShortState);
    EXPECT_EQ(m_map.GetRegionStateUsed(), 2 * kShortState);
    ExpectRestored(1, true, 0);
    ExpectRestored(2, true, 0);
}

// Out of the world, on a pure network client, or while the map does not run, nothing is
// captured and the old state stays; a region the list does not name has no entry.
TEST_F(RegionStateTest, OnlyARunningMapCapturesRegionsInTheWorldOfItsList)
{
    Set(1, true, 0);
    ASSERT_TRUE(Capture(1));
    Set(1, false, 300);
    g_NetState = kNetState_Networked;
    EXPECT_TRUE(Capture(1));
    g_NetState = kNetState_Networked | kNetState_Hosting;
    m_map.SetFlag(gcMap::kFlag_Running, false);
    EXPECT_TRUE(Capture(1));
    Run();
    Region(1).RemoveFromWorld();
    EXPECT_EQ(Size(1), kLongState) << "leaving the world captures";
    Set(1, true, 0);
    EXPECT_TRUE(Capture(1)) << "out of the world";
    EXPECT_EQ(Size(1), kLongState);

    gcRegion& stranger = NewRegion(9);
    stranger.AddToWorld();
    EXPECT_FALSE(m_map.CaptureRegionState(&stranger));
    EXPECT_FALSE(m_map.ApplyRegionState(&stranger));
}

// A region that joins the world again starts from its captured state, not its stored one.
TEST_F(RegionStateTest, ARegionJoiningAgainTakesItsCapturedState)
{
    gcRegion& region = Region(1);
    Timer(1).SetFlag(gcTimer::kFlag_InitiallyActive, true); // its stored start would run it
    Trigger(1).Activate(true);
    Timer(1).SetTimeAlive(120);
    region.RemoveFromWorld();
    EXPECT_FALSE(Trigger(1).IsActive());
    region.AddToWorld();
    EXPECT_TRUE(Trigger(1).IsActive());
    EXPECT_FALSE(Timer(1).IsActive()) << "not started afresh from its stored data";
    EXPECT_EQ(int(Timer(1).GetTimeAlive()), 120);
}

TEST_F(RegionStateTest, ClearingARegionSetClearsItsRegionsOrEveryRegionOfTheGroup)
{
    struct Case {
        int group;
        int set;
        bool cleared[3];
    };
    const Case cases[] = {
        {0, 0, {true, true, false}},
        {0, 1, {false, false, true}},
        {0, -1, {true, true, true}},
        {0, 2, {false, false, false}},
        {1, -1, {false, false, false}},
        {-1, 0, {false, false, false}},
    };
    for (const Case& c : cases) {
        m_map.ResetRegionStates();
        for (int n = 1; n <= 3; ++n) {
            ASSERT_TRUE(Capture(n));
        }
        m_map.ClearRegionSetState(c.group, c.set);
        int used = 0;
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(Offset(n) < 0, c.cleared[n - 1]) << c.group << "/" << c.set << ": region " << n;
            used += c.cleared[n - 1] ? 0 : kShortState;
        }
        EXPECT_EQ(m_map.GetRegionStateUsed(), used);
    }
}
