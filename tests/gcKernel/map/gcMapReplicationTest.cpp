// The map's replication: the region state buffer in save games only, the variables in every
// operation, and restores whose stored buffer cannot be right.

#include "MapTestSupport.h"

#include "gcKernel/net/gcReplicationVisitor.h"
#include "gcKernel/script/gcVariable.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The map's own region records hold nothing: five presence bits and a portal count of 0.
constexpr int kEmptyRegionRecordBits = 1 + 1 + 1 + 1 + 8 + 1;
// A variable's value goes out in 2 bits for 0 and 1, else in 29 (a flag and 17 + 11 bits).

class MapReplicationTest : public MapFixture {
protected:
    // Places two variables in the map's variables group under distinct GUIDs (0x7A, 1) and (0x7A,
    // 2). Two is also the number of values Forged writes by hand, so changing the count here means
    // changing Forged too.
    MapReplicationTest()
    {
        for (int i = 0; i < 2; ++i) {
            cGroup* const group = m_map.GetGroup(gcMap::kVariables);
            m_variables[i] = gcVariable::New(PoolOf(m_map), group);
            group->AddObject(m_variables[i], cGUID(0x7A, 1 + uint32_t(i)), false, true);
        }
    }

    // A replicated stream as tests pass it around. Only Write fills in bits; a stream from Forged
    // leaves it at 0.
    struct tStream {
        std::vector<uint8_t> bytes;
        int bits = 0;
    };

    tStream Write(gcReplicationVisitor::gcOperation operation)
    {
        tStream stream;
        // Sized before the stream is made, because the stream writes straight into this memory and
        // the vector must not reallocate while it does.
        stream.bytes.assign(1024, 0);
        cOutStream out(stream.bytes.data(), static_cast<int>(stream.bytes.size()), false);
        gcReplicationVisitor visitor(operation);
        if (operation == gcReplicationVisitor::MemCardWrite) {
            visitor.SetMemCardStream(&out);
        } else {
            visitor.SetNetStream(&out, nwConnectionHandle(), true, false);
        }
        m_map.Replicate(&visitor);
        // Kept in bits because the records do not end on byte boundaries; the tests compare this
        // count to prove which records were written.
        stream.bits = out.GetCurrentOffset();
        stream.bytes.resize(out.NumBytesWritten());
        return stream;
    }
    // Runs the same Replicate call as Write; the operation given to the visitor is what turns it
    // into a read.
    void Read(gcReplicationVisitor::gcOperation operation, const tStream& stream)
    {
        cInStream in(stream.bytes.data(), static_cast<int>(stream.bytes.size()));
        gcReplicationVisitor visitor(operation);
        if (operation == gcReplicationVisitor::MemCardRead) {
            visitor.SetMemCardStream(&in);
        } else {
            visitor.SetNetStream(&in, nwConnectionHandle(), true, false);
        }
        m_map.Replicate(&visitor);
    }
    // A save game of the map's empty region records, the given region state block and a
    // value for each variable.
    static tStream Forged(int32_t used, const std::vector<uint32_t>& storedOffsets, int bytes)
    {
        tStream stream;
        stream.bytes.assign(1024, 0);
        cOutStream out(stream.bytes.data(), static_cast<int>(stream.bytes.size()), false);
        // Written by hand in the order the map reads it: four presence bits, the 8-bit portal
        // count and a fifth bit make the 13 bits of kEmptyRegionRecordBits.
        out.Write(true); // fire detectors
        out.Write(true); // fire volumes
        out.Write(true); // triggers
        out.Write(true); // portals
        out.Write(0u, 8, false);
        out.Write(true);
        // The state block starts here: its presence bit, the used count, one offset for each
        // listed region, then the raw bytes. Neither the offsets nor the bytes carry a count of
        // their own, so a caller can make them disagree with used.
        out.Write(true);
        out.Write(used, 32, false);
        for (const uint32_t stored : storedOffsets) {
            out.Write(stored, 32, false);
        }
        const std::vector<uint8_t> raw(static_cast<size_t>(bytes), 0x5A);
        if (bytes > 0) {
            out.WriteRaw(bytes, raw.data());
        }
        // The variables' record, last in the stream. 42 is neither 0 nor 1, so each value takes
        // the long form.
        out.Write(true);
        out.Write(42.0f, 17, 11, true);
        out.Write(42.0f, 17, 11, true);
        stream.bytes.resize(out.NumBytesWritten());
        return stream;
    }

    gcVariable* m_variables[2] = {};
};

} // namespace

// With no regions listed, the state block shrinks to its presence bit and a used count of 0.
TEST_F(MapReplicationTest, AMapWithoutRegionsWritesAnEmptyStateBlock)
{
    m_variables[0]->SetValue(1.0f);
    m_variables[1]->SetValue(2.5f);
    const tStream saved = Write(gcReplicationVisitor::MemCardWrite);
    // 13 + 1 + 32 for the region records and the empty block, then 1 for the variables' record, 2
    // for the value 1.0 and 29 for 2.5: 78 bits.
    ASSERT_EQ(saved.bits, kEmptyRegionRecordBits + 1 + 32 + 1 + 2 + 29);
    cInStream in(saved.bytes.data(), static_cast<int>(saved.bytes.size()));
    in.SetCurrentOffset(kEmptyRegionRecordBits);
    bool present = false;
    // Starts at -1 so that the 0 expected below can only come from the stream.
    int32_t used = -1;
    in.Read(present);
    in.Read(used, 32, false);
    EXPECT_TRUE(present);
    EXPECT_EQ(used, 0) << "no offsets and no bytes follow";
    in.Read(present);
    EXPECT_TRUE(present) << "the variables' record";

    // Overwritten first, so that the values checked after the read must have come from the save.
    m_variables[0]->SetValue(0.0f);
    m_variables[1]->SetValue(0.0f);
    Read(gcReplicationVisitor::MemCardRead, saved);
    EXPECT_EQ(m_variables[0]->GetValue(), 1.0f);
    EXPECT_EQ(m_variables[1]->GetValue(), 2.5f);
}

// Captured states come back with their offsets; a region never captured goes out as 0 and
// comes back as -1.
TEST_F(MapReplicationTest, RegionStatesAndVariablesComeBackFromASaveGame)
{
    ListRegions({{1, 2}, {3, 0}});
    Run();
    std::vector<gcRegion*> regions;
    // Region 2 is listed but gets no state, which leaves a gap at index 1 of the offsets.
    for (uint32_t n : {1u, 3u}) {
        gcRegion& region = NewRegion(n);
        gcTrigger& trigger = PlaceInRegion<gcTrigger>(region, gcRegion::kTriggers, 1);
        region.AddToWorld();
        // Only region 3's trigger is active when captured, the state looked for at the end.
        trigger.Activate(n == 3);
        ASSERT_TRUE(m_map.CaptureRegionState(&region));
        regions.push_back(&region);
    }
    m_variables[0]->SetValue(-3.25f);
    m_variables[1]->SetValue(1.0f / 3.0f);
    const tStream saved = Write(gcReplicationVisitor::MemCardWrite);
    const int32_t used = m_map.GetRegionStateUsed();
    const int32_t third = m_map.GetRegionStateOffsets()[2];
    cInStream in(saved.bytes.data(), static_cast<int>(saved.bytes.size()));
    // Skips 13 + 1 + 32 = 46 bits to reach the first stored offset.
    in.SetCurrentOffset(kEmptyRegionRecordBits + 1 + 32);
    uint32_t stored[3] = {};
    for (uint32_t& offset : stored) {
        in.Read(offset, 32, false);
    }
    // Offsets are stored plus 1: region 1 sits at offset 0 and goes out as 1, while -1 goes out as
    // 0.
    EXPECT_EQ(stored[0], 1u);
    EXPECT_EQ(stored[1], 0u) << "never captured";
    EXPECT_EQ(stored[2], uint32_t(third + 1));

    m_map.ResetRegionStates();
    m_variables[0]->SetValue(0.0f);
    Read(gcReplicationVisitor::MemCardRead, saved);
    EXPECT_EQ(m_map.GetRegionStateUsed(), used);
    EXPECT_EQ(m_map.GetRegionStateOffsets()[0], 0);
    EXPECT_EQ(m_map.GetRegionStateOffsets()[1], -1);
    EXPECT_EQ(m_map.GetRegionStateOffsets()[2], third);
    EXPECT_EQ(m_variables[0]->GetValue(), -3.25f);
    // With 11 fraction bits a value is kept in steps of 1/2048. -3.25 is a whole number of steps
    // and returns exactly; 1/3 is not, so one step of error is allowed.
    EXPECT_NEAR(m_variables[1]->GetValue(), 1.0f / 3.0f, 1.0f / 2048.0f);
    // regions[1] is region 3, the second one captured, not region 2. Its trigger is switched off
    // first so that only applying the restored state can make it active.
    gcTrigger& triggerOfThree = RegionObject<gcTrigger>(*regions[1], gcRegion::kTriggers, 0);
    triggerOfThree.Activate(false);
    ASSERT_TRUE(m_map.ApplyRegionState(regions[1]));
    EXPECT_TRUE(triggerOfThree.IsActive());
}

// A stored buffer that is not a packed one of the map's size and list is refused whole: the
// map's states stay, the rest of the stream is not read, and a line says so.
TEST_F(MapReplicationTest, ARestoreThatDoesNotDescribeAPackedBufferIsRefusedWhole)
{
    ListRegions({{1, 2}, {3, 0}});
    struct Case {
        const char* name;
        int32_t used;
        std::vector<uint32_t> offsets; // stored, plus 1
        int bytes;
        bool taken;
    };
    // The first row stores offsets 0, -1 and 10 within 20 bytes. Used must stay below the buffer
    // size, so a filled buffer is refused as well. A stored 21 means offset 20, already past the
    // last of 20 bytes; 0xFFFFFFFF means -2; a lone 6 means offset 5, with nothing at 0. In the
    // last row the stream ends before the 20 bytes promised.
    const Case cases[] = {
        {"two states", 20, {1, 0, 11}, 20, true},
        {"nothing stored", 0, {0, 0, 0}, 0, true},
        {"used past the buffer", kStateBufferSize + 1, {1, 0, 0}, kStateBufferSize + 1, false},
        {"the buffer filled", kStateBufferSize, {1, 0, 0}, kStateBufferSize, false},
        {"negative used", -4, {0, 0, 0}, 0, false},
        {"an offset at the used count", 20, {1, 0, 21}, 20, false},
        {"an offset below -1", 20, {1, 0xFFFFFFFFu, 0}, 20, false},
        {"two states at one offset", 20, {1, 1, 0}, 20, false},
        {"no state at the start", 20, {6, 0, 0}, 20, false},
        {"bytes without a state", 20, {0, 0, 0}, 20, false},
        {"states without bytes", 0, {1, 0, 0}, 0, false},
        {"bytes cut short", 20, {1, 0, 11}, 4, false},
    };
    Run();
    // Region 2 has index 1, which both accepted rows store as never captured, so its offset tells
    // a replaced buffer from a kept one.
    gcRegion& kept = NewRegion(2);
    kept.AddToWorld();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same state: region 2 alone captured, at offset 0.
        m_map.ResetRegionStates();
        m_variables[0]->SetValue(5.0f);
        ASSERT_TRUE(m_map.CaptureRegionState(&kept));
        const int32_t before = m_map.GetRegionStateUsed();
        // The count before the read is also the index of the first message the read logs.
        const size_t lines = m_log.Messages().size();

        Read(gcReplicationVisitor::MemCardRead, Forged(c.used, c.offsets, c.bytes));
        if (c.taken) {
            EXPECT_EQ(m_map.GetRegionStateUsed(), c.used);
            EXPECT_EQ(m_map.GetRegionStateOffsets()[1], -1);
            // 42 is the value Forged writes, so the read went on past the state block.
            EXPECT_EQ(m_variables[0]->GetValue(), 42.0f);
        } else {
            EXPECT_EQ(m_map.GetRegionStateUsed(), before);
            EXPECT_EQ(m_map.GetRegionStateOffsets()[0], -1);
            EXPECT_EQ(m_map.GetRegionStateOffsets()[1], 0);
            EXPECT_EQ(m_variables[0]->GetValue(), 5.0f) << "the rest is left unread";
            // Stops the test here when nothing was logged, as the next line indexes the first new
            // message.
            ASSERT_GT(m_log.Messages().size(), lines);
            EXPECT_EQ(m_log.Messages()[lines].rfind("gcMap: the stored region states", 0), 0u);
        }
    }
}

TEST_F(MapReplicationTest, NetworkOperationsCarryTheVariablesButNoRegionStates)
{
    // A region is listed so that a missing state block is due to the operation and not to an empty
    // list.
    ListRegions({{1, 0}});
    m_variables[0]->SetValue(7.5f);
    m_variables[1]->SetValue(0.0f);
    const tStream sent = Write(gcReplicationVisitor::NetWriteDelta);
    // 13 + 1 + 29 + 2 = 45 bits: the state block leaves not even a presence bit. A save game of
    // this map would add 1 + 32 + 32 for it.
    EXPECT_EQ(sent.bits, kEmptyRegionRecordBits + 1 + 29 + 2);
    // Both variables are moved off the values sent, so the 0 in the second must be read too.
    m_variables[0]->SetValue(0.0f);
    m_variables[1]->SetValue(3.0f);
    Read(gcReplicationVisitor::NetRead, sent);
    EXPECT_EQ(m_variables[0]->GetValue(), 7.5f);
    EXPECT_EQ(m_variables[1]->GetValue(), 0.0f);
}
