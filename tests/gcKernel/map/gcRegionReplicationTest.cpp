// A region's replicated state: its triggers, its room set's portals and its timers, through
// save games and network deltas; the 8-bit portal count and counts that do not match.

#include "RegionTestSupport.h"

#include "../net/NetTestSupport.h"

#include "gcKernel/net/gcReplicationGroup.h"
#include "gcKernel/net/gcReplicationVisitor.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcTrigger.h"

#include "eRuntime/world/ePortal.h"
#include "eRuntime/world/eRoomSet.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

// A region of two triggers and two timers and a room set of as many portals as a test asks.
class RegionReplicationTest : public tNetFixture {
protected:
    RegionReplicationTest()
    {
        m_region->SetGUID(cGUID(0x52, 1));
        PlaceInRegion<gcTrigger>(*m_region, gcRegion::kTriggers, 1);
        PlaceInRegion<gcTrigger>(*m_region, gcRegion::kTriggers, 2);
        PlaceInRegion<gcTimer>(*m_region, gcRegion::kTimers, 3).SetLength(600);
        PlaceInRegion<gcTimer>(*m_region, gcRegion::kTimers, 4).SetLength(1200);
        m_roomSet.SetGUID(cGUID(0x53, 1));
        cManager::Add(&m_roomSet);
        m_region->SetRoomSet(cHandleT<eRoomSet>(&m_roomSet));
    }
    ~RegionReplicationTest() override { delete m_region; }

    // The room set has count portals, the first ones those it had.
    void SetPortals(int count)
    {
        while (static_cast<int>(m_portals.size()) < count) {
            ePortal& portal = m_portals.emplace_back(nullptr);
            portal.SetGUID(cGUID(0x54, static_cast<uint32_t>(m_portals.size())));
            cManager::Add(&portal);
        }
        m_roomSet.GetPortals().SetSize(count, cHandleT<ePortal>());
        for (int i = 0; i < count; ++i) {
            m_roomSet.GetPortals()[i] = cHandleT<ePortal>(&m_portals[i]);
        }
    }
    ePortal& Portal(int index) { return m_portals[index]; }
    gcTrigger& Trigger(int index) const { return RegionObject<gcTrigger>(*m_region, gcRegion::kTriggers, index); }
    gcTimer& Timer(int index) const { return RegionObject<gcTimer>(*m_region, gcRegion::kTimers, index); }

    std::vector<uint8_t> Save()
    {
        std::vector<uint8_t> bytes(256, 0);
        cOutStream out(bytes.data(), static_cast<int>(bytes.size()), false);
        gcReplicationVisitor visitor(gcReplicationVisitor::MemCardWrite);
        visitor.SetMemCardStream(&out);
        m_region->MemCardReplicate(visitor);
        bytes.resize(out.NumBytesWritten());
        return bytes;
    }
    void Restore(const std::vector<uint8_t>& bytes)
    {
        cInStream in(bytes.data(), static_cast<int>(bytes.size()));
        gcReplicationVisitor visitor(gcReplicationVisitor::MemCardRead);
        visitor.SetMemCardStream(&in);
        m_region->MemCardReplicate(visitor);
    }
    // Whether a network delta to connection 0 carries the timers' record, after the
    // record's interval.
    bool SendsTimers()
    {
        for (int i = 0; i < 31; ++i) {
            gcReplicationGroup::Update();
        }
        uint8_t bytes[64] = {};
        cOutStream out(bytes, sizeof(bytes), false);
        gcReplicationVisitor visitor(gcReplicationVisitor::NetWriteDelta);
        visitor.SetNetStream(&out, Connection(0), false, false);
        m_region->Replicate(&visitor);
        // The fire detectors' and volumes' records (none of either), the triggers' (two
        // flags), the portals' (a count of 0), then the timers'.
        cInStream in(bytes, sizeof(bytes));
        bool present = false;
        for (const int fields : {0, 0, 2, 8}) {
            in.Read(present);
            in.SetCurrentOffset(in.GetCurrentOffset() + (present ? fields : 0));
        }
        in.Read(present);
        return present;
    }
    void SetTimers(bool active, cTimeValue alive)
    {
        for (int i = 0; i < 2; ++i) {
            Timer(i).SetTimeAlive(alive);
            Timer(i).Activate(active, false);
        }
    }

    LogCapture m_log;
    cDynamicMemPool m_pool {"RegionReplicationTest", 256 * 1024, 0};
    gcRegion* m_region = gcRegion::New(&m_pool, nullptr);
    eRoomSet m_roomSet {nullptr};
    std::deque<ePortal> m_portals;
};

} // namespace

TEST_F(RegionReplicationTest, TriggersPortalsAndTimersComeBackFromASaveGame)
{
    SetPortals(3);
    Trigger(1).Activate(true);
    Portal(0).Activate(false);
    Timer(1).Activate(true, false);
    Timer(1).SetTimeAlive(450);
    Timer(0).SetLength(90);
    const std::vector<uint8_t> saved = Save();

    cInStream layout(saved.data(), static_cast<int>(saved.size()));
    unsigned int bits = 0;
    layout.Read(bits, 2, false);
    EXPECT_EQ(bits, 0x3u) << "the fire detectors and the fire volumes, present, none of either";
    layout.Read(bits, 3, false);
    EXPECT_EQ(bits, 0x5u) << "present, trigger 0 off, trigger 1 on";
    unsigned int count = 0;
    layout.Read(bits, 1, false);
    layout.Read(count, 8, false);
    EXPECT_EQ(bits, 1u);
    EXPECT_EQ(count, 3u) << "the portal count in 8 bits";
    layout.Read(bits, 3, false);
    EXPECT_EQ(bits, 0x6u) << "portal 0 closed";

    Trigger(1).Activate(false);
    Trigger(0).Activate(true);
    Portal(0).Activate(true);
    Portal(2).Activate(false);
    SetTimers(false, 7);
    Timer(0).SetLength(3000);
    Restore(saved);
    EXPECT_FALSE(Trigger(0).IsActive());
    EXPECT_TRUE(Trigger(1).IsActive());
    EXPECT_FALSE(Portal(0).IsActive());
    EXPECT_TRUE(Portal(2).IsActive());
    EXPECT_FALSE(Timer(0).IsActive());
    EXPECT_TRUE(Timer(1).IsActive());
    EXPECT_EQ(int(Timer(0).GetLength()), 90);
    EXPECT_EQ(int(Timer(1).GetTimeAlive()), 450);
    EXPECT_EQ(int(Timer(0).GetTimeAlive()), 0);
    SetTimers(false, 0);
}

// A stored count other than the room set's sets the portals both have; the records after it
// still read.
TEST_F(RegionReplicationTest, AStoredPortalCountThatDiffersTouchesOnlyThePortalsBothHave)
{
    SetPortals(3);
    for (int i = 0; i < 3; ++i) {
        Portal(i).Activate(false);
    }
    Timer(0).SetTimeAlive(33);
    const std::vector<uint8_t> saved = Save();
    for (const int portals : {2, 4}) {
        SetPortals(portals);
        for (int i = 0; i < portals; ++i) {
            Portal(i).Activate(true);
        }
        Timer(0).SetTimeAlive(0);
        Restore(saved);
        for (int i = 0; i < portals; ++i) {
            EXPECT_EQ(Portal(i).IsActive(), i >= 3) << portals << " portals: portal " << i;
        }
        EXPECT_EQ(int(Timer(0).GetTimeAlive()), 33) << portals << " portals";
    }
}

// The count has 8 bits: a room set of more portals is written as none and refused on
// reading, each with a log line.
TEST_F(RegionReplicationTest, MoreThan255PortalsAreNeitherWrittenNorRead)
{
    SetPortals(3);
    Timer(1).SetTimeAlive(77);
    const std::vector<uint8_t> three = Save();
    SetPortals(256);
    const std::vector<uint8_t> saved = Save();
    cInStream layout(saved.data(), static_cast<int>(saved.size()));
    unsigned int count = 0xFF;
    layout.SetCurrentOffset(6);
    layout.Read(count, 8, false);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(m_log.Contains("has [256] portals, more than a state holds; their state is not written."));

    Portal(0).Activate(false);
    Timer(1).SetTimeAlive(0);
    Restore(three);
    EXPECT_FALSE(Portal(0).IsActive());
    EXPECT_TRUE(Portal(1).IsActive());
    EXPECT_TRUE(m_log.Contains("their state is not read."));
    EXPECT_EQ(int(Timer(1).GetTimeAlive()), 77) << "the timers still read";

    SetPortals(255);
    Portal(0).Activate(false);
    Restore(Save());
    EXPECT_FALSE(Portal(0).IsActive()) << "255 portals replicate";
}

// The time alive stays out of the record's checksum: a running timer alone sends nothing new.
TEST_F(RegionReplicationTest, ATimersTimeAliveAloneDoesNotMakeItsRecordChange)
{
    SetPortals(0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(SendsTimers()) << "the first send and its two repeats";
    }
    EXPECT_FALSE(SendsTimers());
    Timer(0).SetTimeAlive(1234);
    EXPECT_FALSE(SendsTimers());
    Timer(0).SetLength(60);
    EXPECT_TRUE(SendsTimers());
}
