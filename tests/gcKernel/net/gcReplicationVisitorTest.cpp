/*
 * Exercises gcReplicationVisitor by passing one or two replicated objects through it and checking
 * the bits it writes and the record each group keeps. Write runs a pass into a buffer and returns
 * it as a tPass; Read feeds such a pass to other objects, so sender and receiver can be played
 * against each other. A block is one presence bit, followed when present by 32 value bits or, in
 * an acknowledgement, by 8 checksum bits. Time is the shared counter behind
 * gcReplicationGroup::Now, which the tests advance with Update, so the number and order of those
 * calls decide which blocks are due.
 */
#include "gcKernel/net/gcReplicationGroup.h"
#include "gcKernel/net/gcReplicationVisitor.h"

#include "NetTestSupport.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <cstring>
#include <vector>

namespace {

// A replicated object of one group holding one 32-bit value; without recorded, its block has
// no record.
struct tReplicated {
    uint32_t value = 0;
    gcReplicationGroup group;
    // Least number of updates between two sends of the group.
    int interval = 1;
    bool recorded = true;

    // The visitor's operation decides whether the write lambda, the read lambda or neither takes
    // effect, so both must handle the same 32 bits. A null group leaves the visitor nowhere to
    // keep a checksum, stamp or repeat count.
    void Replicate(gcReplicationVisitor& visitor)
    {
        visitor.ReplicateGroup(recorded ? &group : nullptr, interval,
            [&](cOutStream& out) { out.Write(value, 32, false); },
            [&](cInStream& in) { in.Read(value, 32, false); });
    }
};

struct tPass {
    std::vector<uint8_t> bytes;
    // Counts bits, not bytes, because a pass usually ends inside a byte.
    int bits = 0;
    bool dirty = false;
    // The lowest bit of byte 0 is the first one written, which is the presence bit of the first
    // object. A pass that wrote nothing gives false without touching bytes.
    bool FirstBit() const { return bits > 0 && (bytes[0] & 1u) != 0; }
};

bool SameRecord(const gcReplicationGroup& a, const gcReplicationGroup& b)
{
    return a.m_nLastConnection == b.m_nLastConnection && a.m_nRepeat[0] == b.m_nRepeat[0]
        && a.m_nStamp[0] == b.m_nStamp[0] && a.m_nChecksum[0] == b.m_nChecksum[0];
}

class gcReplicationVisitorTest : public tNetFixture {
protected:
    // One write pass of op over the objects, for connection (or with a connection index set
    // directly when index >= 0).
    tPass Write(gcReplicationVisitor::gcOperation op, std::vector<tReplicated*> objects, bool full = false,
                bool lowByte = false, nwConnectionHandle connection = {}, bool useConnection = true)
    {
        tPass pass;
        // The longest pass here is 66 bits, or 9 bytes, so 64 are ample. The stream writes
        // straight into this buffer, so it must not be resized during the pass.
        pass.bytes.assign(64, 0);
        cOutStream out(pass.bytes.data(), int(pass.bytes.size()), false);
        gcReplicationVisitor visitor(op);
        if (op == gcReplicationVisitor::MemCardWrite) {
            visitor.SetMemCardStream(&out);
        } else {
            visitor.SetNetStream(&out, useConnection && connection.IsNull() ? Connection(0) : connection, full, lowByte);
        }
        // One visitor and one stream serve all objects, so their blocks follow each other without
        // padding. Read must be given its objects in the same order.
        for (tReplicated* object : objects) {
            object->Replicate(visitor);
        }
        pass.bits = out.GetCurrentOffset();
        pass.dirty = out.IsDirty();
        return pass;
    }
    void Read(gcReplicationVisitor::gcOperation op, const tPass& pass, std::vector<tReplicated*> objects,
              bool lowByte = false)
    {
        // Rounds up to whole bytes: 33 bits give 5 bytes and 66 give 9. The reader may therefore
        // see zero bits after the last block.
        cInStream in(pass.bytes.data(), (pass.bits + 7) / 8);
        gcReplicationVisitor visitor(op);
        if (op == gcReplicationVisitor::MemCardRead) {
            visitor.SetMemCardStream(&in);
        } else {
            visitor.SetNetStream(&in, Connection(0), false, lowByte);
        }
        for (tReplicated* object : objects) {
            object->Replicate(visitor);
        }
    }
    // Presence of one delta write per update over `updates` updates.
    std::vector<int> DeltaPresence(tReplicated& object, int updates)
    {
        std::vector<int> presence;
        for (int i = 0; i < updates; ++i) {
            presence.push_back(Write(gcReplicationVisitor::NetWriteDelta, {&object}).FirstBit() ? 1 : 0);
            // Advancing after the write puts entry 0 in the current update and leaves the counter
            // one step past the last write.
            gcReplicationGroup::Update();
        }
        return presence;
    }
};

} // namespace

TEST_F(gcReplicationVisitorTest, OperationsAreClassifiedByTheirBits)
{
    struct Case {
        gcReplicationVisitor::gcOperation op;
        bool write, read, net, memCard;
    };
    const Case cases[] = {
        {gcReplicationVisitor::NetWriteDelta, true, false, true, false},
        {gcReplicationVisitor::NetWriteAck, true, false, true, false},
        {gcReplicationVisitor::NetClear, true, false, true, false},
        {gcReplicationVisitor::NetRead, false, true, true, false},
        {gcReplicationVisitor::NetReadAck, false, true, true, false},
        {gcReplicationVisitor::MemCardWrite, true, false, false, true},
        {gcReplicationVisitor::MemCardRead, false, true, false, true},
    };
    for (const Case& c : cases) {
        const gcReplicationVisitor visitor(c.op);
        EXPECT_EQ(visitor.IsWriteOp(), c.write) << std::hex << c.op;
        EXPECT_EQ(visitor.IsReadOp(), c.read) << std::hex << c.op;
        EXPECT_EQ(visitor.IsNetOp(), c.net) << std::hex << c.op;
        EXPECT_EQ(visitor.IsMemoryCardOp(), c.memCard) << std::hex << c.op;
        // Full replication and connection -1 are the state before a stream or a connection is set.
        EXPECT_TRUE(visitor.IsFullReplication());
        EXPECT_EQ(visitor.GetConnection(), -1);
    }
}

TEST_F(gcReplicationVisitorTest, AChangeIsSentThreeTimesThenCostsOneBit)
{
    tReplicated object;
    object.value = 7;
    // The first send and two repeats make three; after that an unchanged value costs only its
    // presence bit.
    EXPECT_EQ(DeltaPresence(object, 6), (std::vector<int> {1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(object.group.m_nRepeat[0], 0);
    object.value = 8;
    EXPECT_EQ(DeltaPresence(object, 5), (std::vector<int> {1, 1, 1, 0, 0}));
    // A retracted group leaves the stream clean; a kept one marks it dirty.
    EXPECT_FALSE(Write(gcReplicationVisitor::NetWriteDelta, {&object}).dirty);
    gcReplicationGroup::Update();
    object.value = 9;
    const tPass changed = Write(gcReplicationVisitor::NetWriteDelta, {&object});
    EXPECT_TRUE(changed.dirty);
    // One presence bit plus 32 value bits.
    EXPECT_EQ(changed.bits, 33);
}

TEST_F(gcReplicationVisitorTest, TheMinimumIntervalSpacesWritesUnlessNothingValidWasSent)
{
    tReplicated object;
    object.interval = 30;
    object.value = 1;
    // The interval also spaces the repeats: the three sends of this one change fall on updates 0,
    // 30 and 60.
    const std::vector<int> presence = DeltaPresence(object, 61);
    for (int i = 0; i < 61; ++i) {
        EXPECT_EQ(presence[size_t(i)], i % 30 == 0 ? 1 : 0) << i;
    }
    // Checksum 0 forces the next write, whatever the interval.
    object.group.Clear(0);
    // Only one update has passed since the send at 60, so the interval alone would have held this
    // write back.
    EXPECT_TRUE(Write(gcReplicationVisitor::NetWriteDelta, {&object}).FirstBit());
}

TEST_F(gcReplicationVisitorTest, AcknowledgementsWaitForThirtyOneQuietUpdatesAcrossTheWrap)
{
    // From 250 the 31 updates run over the point where the counter starts again at 0, so the age
    // of a stamp cannot be a plain difference.
    for (const int start : {0, 250}) {
        while (gcReplicationGroup::Now() != start) {
            gcReplicationGroup::Update();
        }
        tReplicated sender;
        sender.value = 0x1234;
        const tPass state = Write(gcReplicationVisitor::NetWriteDelta, {&sender}, true);
        tReplicated receiver;
        Read(gcReplicationVisitor::NetRead, state, {&receiver});
        EXPECT_EQ(receiver.value, 0x1234u);
        // Reading stamps the receiver's group with the current update, and the quiet period is
        // counted from there.
        EXPECT_EQ(receiver.group.m_nStamp[0], start);
        // Stops one update short of the limit, so the acknowledgement below is still just an
        // absent bit.
        for (int i = 0; i < 30; ++i) {
            gcReplicationGroup::Update();
        }
        EXPECT_EQ(Write(gcReplicationVisitor::NetWriteAck, {&receiver}).bits, 1) << start;
        gcReplicationGroup::Update();
        const tPass ack = Write(gcReplicationVisitor::NetWriteAck, {&receiver});
        // One presence bit plus one byte of the checksum.
        EXPECT_EQ(ack.bits, 9) << start;
        EXPECT_TRUE(ack.dirty);
        // Acknowledged, the group is quiet again for 30 updates.
        EXPECT_EQ(Write(gcReplicationVisitor::NetWriteAck, {&receiver}).bits, 1) << start;
    }
}

TEST_F(gcReplicationVisitorTest, AcknowledgementBytesClearOnlyMismatchedChecksums)
{
    struct Case {
        bool lowByte;
        bool corrupt;
    };
    for (const Case& c : {Case {false, false}, Case {true, false}, Case {false, true}, Case {true, true}}) {
        tReplicated sender;
        sender.value = 0xCAFE;
        Write(gcReplicationVisitor::NetWriteDelta, {&sender}, true);
        const uint16_t sent = sender.group.m_nChecksum[0];
        // Zero marks a group with nothing valid sent and is also what a mismatch leaves behind, so
        // the checks below need another value.
        ASSERT_NE(sent, 0);
        tReplicated receiver = sender;
        // The receiver keeps the value but loses the record, so the acknowledged byte has to be
        // computed from the value itself.
        receiver.group = gcReplicationGroup();
        for (int i = 0; i < 31; ++i) {
            gcReplicationGroup::Update();
        }
        tPass ack = Write(gcReplicationVisitor::NetWriteAck, {&receiver}, false, c.lowByte);
        ASSERT_EQ(ack.bits, 9);
        // The presence bit shifts the byte up by one. For 0xAB, bytes[0] is 0x57 and bytes[1] is
        // 0x01; 0x57 >> 1 is 0x2B, and adding 0x80 gives 0xAB again.
        const unsigned int byte = (ack.bytes[0] >> 1 | ack.bytes[1] << 7) & 0xFFu;
        EXPECT_EQ(byte, c.lowByte ? sent & 0xFFu : unsigned(sent >> 8)) << c.lowByte;
        if (c.corrupt) {
            // The presence bit below it stays set; otherwise the acknowledgement would be absent
            // instead of wrong.
            ack.bytes[0] ^= 0x2u; // bit 0 of the byte
        }
        Read(gcReplicationVisitor::NetReadAck, ack, {&sender}, c.lowByte);
        EXPECT_EQ(sender.group.m_nChecksum[0], c.corrupt ? 0 : sent) << c.lowByte << c.corrupt;
        EXPECT_EQ(sender.value, 0xCAFEu);
    }
}

TEST_F(gcReplicationVisitorTest, AGroupWhoseChecksumIsZeroIsNeverAcknowledged)
{
    // A value whose 32 bits hash to a checksum of 0.
    uint32_t zeroValue = 0;
    // Tries values upward until the low 16 bits of the CRC are zero. Only the value is hashed, not
    // the presence bit, and the CRC starts afresh for each candidate.
    for (uint32_t v = 0;; ++v) {
        uint8_t bytes[4] = {};
        cOutStream out(bytes, 4, true);
        out.ResetCRC();
        out.Write(v, 32, false);
        if ((out.GetCRC() & 0xFFFFu) == 0) {
            zeroValue = v;
            break;
        }
    }
    tReplicated receiver;
    receiver.value = zeroValue;
    // More than the 31 quiet updates needed, so a missing acknowledgement can't be blamed on the
    // wait.
    for (int i = 0; i < 40; ++i) {
        gcReplicationGroup::Update();
    }
    const tPass ack = Write(gcReplicationVisitor::NetWriteAck, {&receiver});
    EXPECT_EQ(ack.bits, 1);
    EXPECT_FALSE(ack.FirstBit());
    EXPECT_FALSE(ack.dirty);
}

TEST_F(gcReplicationVisitorTest, FullReplicationSendsEveryGroupAndLeavesNoRepeats)
{
    tReplicated a;
    tReplicated b;
    a.value = 1;
    b.value = 2;
    // Starts the repeats of both objects, so the zero counts below are the work of the full
    // passes.
    Write(gcReplicationVisitor::NetWriteDelta, {&a, &b});
    for (int pass = 0; pass < 3; ++pass) {
        gcReplicationGroup::Update();
        const tPass full = Write(gcReplicationVisitor::NetWriteDelta, {&a, &b}, true);
        EXPECT_EQ(full.bits, 66);
        EXPECT_EQ(a.group.m_nRepeat[0], 0);
        EXPECT_EQ(b.group.m_nRepeat[0], 0);
    }
    // The checksums stay current: the next delta pass sends nothing unchanged.
    gcReplicationGroup::Update();
    // Two absent bits, one for each object.
    EXPECT_EQ(Write(gcReplicationVisitor::NetWriteDelta, {&a, &b}).bits, 2);
}

// Without a record for its connection (none resolved, or an index beyond the groups' slots)
// a visitor keeps every block and touches no group.
TEST_F(gcReplicationVisitorTest, AVisitorWithoutARecordKeepsBlocksAndTouchesNoGroup)
{
    struct Case {
        const char* name;
        bool full;
        nwConnectionHandle connection;
    };
    const Case cases[] = {
        {"full, unresolved", true, nwConnectionHandle(0x12345678u)},
        {"delta, unresolved", false, nwConnectionHandle(0x12345678u)},
        {"delta, second connection", false, Connection(1)},
    };
    for (const Case& c : cases) {
        tReplicated object;
        object.value = 3;
        // Preset contents that a visitor using this slot would be likely to change.
        object.group.m_nChecksum[0] = 77;
        object.group.m_nRepeat[0] = 1;
        const gcReplicationGroup before = object.group;
        for (int i = 0; i < 3; ++i) {
            const tPass pass = Write(gcReplicationVisitor::NetWriteDelta, {&object}, c.full, false, c.connection);
            // The value stays the same and no update passes, yet each write is complete, since
            // there is no record to compare with.
            EXPECT_EQ(pass.bits, 33) << c.name;
            Write(gcReplicationVisitor::NetWriteAck, {&object}, false, false, c.connection);
            EXPECT_TRUE(SameRecord(object.group, before)) << c.name;
        }
    }
}

TEST_F(gcReplicationVisitorTest, ClearForgetsTheConnectionAndWritesNothing)
{
    tReplicated object;
    object.value = 5;
    // Three sends and one skipped write, so the record is settled before it is cleared.
    DeltaPresence(object, 4);
    ASSERT_NE(object.group.m_nChecksum[0], 0);
    uint8_t bytes[8] = {};
    cOutStream out(bytes, 8, false);
    gcReplicationVisitor clear(gcReplicationVisitor::NetClear);
    clear.SetMemCardStream(&out);
    // Selects the slot by index, without a connection handle.
    clear.SetNetConnection(0);
    object.Replicate(clear);
    // Not even a presence bit is written.
    EXPECT_EQ(out.GetCurrentOffset(), 0);
    EXPECT_EQ(object.group.m_nChecksum[0], 0);
    EXPECT_EQ(object.group.m_nStamp[0], 0);
    // The value has not changed; the cleared checksum is what brings the block back.
    EXPECT_TRUE(Write(gcReplicationVisitor::NetWriteDelta, {&object}).FirstBit());
    // An index without a slot clears nothing.
    DeltaPresence(object, 4);
    const gcReplicationGroup before = object.group;
    clear.SetNetConnection(1);
    object.Replicate(clear);
    EXPECT_TRUE(SameRecord(object.group, before));
}

TEST_F(gcReplicationVisitorTest, SaveGamesCarryEveryGroupAndReadThoseThatArePresent)
{
    tReplicated a;
    tReplicated b;
    a.value = 0xAAAA5555u;
    b.value = 0x01020304u;
    const tPass saved = Write(gcReplicationVisitor::MemCardWrite, {&a, &b});
    EXPECT_EQ(saved.bits, 66);
    // Saving again gives the same 66 bits, so a save does not depend on what was written before.
    const tPass again = Write(gcReplicationVisitor::MemCardWrite, {&a, &b});
    EXPECT_EQ(again.bits, 66);
    tReplicated ra;
    tReplicated rb;
    Read(gcReplicationVisitor::MemCardRead, saved, {&ra, &rb});
    EXPECT_EQ(ra.value, a.value);
    EXPECT_EQ(rb.value, b.value);
    // An absent group keeps its object's value; a stream that ends gives no group.
    tPass absent;
    // Both presence bits read for kept come from this zero byte.
    absent.bytes = {0};
    absent.bits = 1;
    tReplicated kept;
    kept.value = 9;
    Read(gcReplicationVisitor::MemCardRead, absent, {&kept, &kept});
    EXPECT_EQ(kept.value, 9u);
}

// A block without a record is written by every operation that writes data, whatever was sent
// before, and is neither acknowledged nor cleared.
TEST_F(gcReplicationVisitorTest, ABlockWithoutARecordIsAlwaysWrittenAndNeverAcknowledged)
{
    tReplicated object;
    object.recorded = false;
    object.value = 0x0BADF00Du;
    for (int i = 0; i < 3; ++i) {
        const tPass delta = Write(gcReplicationVisitor::NetWriteDelta, {&object});
        EXPECT_EQ(delta.bits, 33);
        EXPECT_TRUE(delta.dirty);
        gcReplicationGroup::Update();
    }
    // Long enough that a block with a record would be due for acknowledgement.
    for (int i = 0; i < 40; ++i) {
        gcReplicationGroup::Update();
    }
    // The absent bit is still written, which keeps later blocks in the stream aligned for the
    // reader.
    EXPECT_EQ(Write(gcReplicationVisitor::NetWriteAck, {&object}).bits, 1);
    const tPass saved = Write(gcReplicationVisitor::MemCardWrite, {&object});
    EXPECT_EQ(saved.bits, 33);
    tReplicated read;
    read.recorded = false;
    Read(gcReplicationVisitor::MemCardRead, saved, {&read});
    EXPECT_EQ(read.value, object.value);
    Read(gcReplicationVisitor::NetRead, Write(gcReplicationVisitor::NetWriteDelta, {&object}), {&read});
    EXPECT_EQ(read.value, object.value);

    uint8_t bytes[8] = {};
    cOutStream out(bytes, 8, false);
    gcReplicationVisitor clear(gcReplicationVisitor::NetClear);
    clear.SetMemCardStream(&out);
    clear.SetNetConnection(0);
    object.Replicate(clear);
    EXPECT_EQ(out.GetCurrentOffset(), 0);
}
