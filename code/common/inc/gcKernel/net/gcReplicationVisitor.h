#pragma once

// gcReplicationVisitor: the one serialiser through which every replicated object writes and
// reads its run-time state in groups (gcReplicationGroup), for four jobs chosen by the
// operation: sending changed state to a peer (a group goes only when its checksum changed,
// twice more after a change, or when forced), acknowledging received state by one checksum
// byte, forgetting what was sent to a connection, and capturing or restoring a save game.
// Each group an object visits is one presence bit and, when present, its fields (or one
// acknowledgement byte). A block without a record (a null group) keeps no change state: it
// is written whenever the operation writes data, never acknowledged and never cleared. A
// plain value for one pass; owns neither stream. Main thread only.
//
//   if (cOutStream* out = visitor.BeginWrite(m_group, 30)) { ...write fields...; visitor.EndWrite(); }
//   if (cInStream* in = visitor.BeginRead(m_group)) { ...read fields...; visitor.EndRead(); }
//
// or, for an object that writes and reads the same fields, ReplicateGroup(&m_group, 30, ...).

#include "nwLink/transport/nwConnectionHandle.h"

#include <cstdint>

class cInStream;
class cOutStream;
class gcReplicationGroup;

class gcReplicationVisitor {
public:
    enum gcOperation : uint32_t {
        NetWriteDelta = 0x101,
        NetWriteAck = 0x201,
        NetClear = 0x401,
        NetRead = 0x802,
        NetReadAck = 0x1002,
        MemCardWrite = 0x2001,
        MemCardRead = 0x4002,
    };
    static constexpr int kAckQuietUpdates = 30; // a group is acknowledged after more updates than this

    explicit gcReplicationVisitor(gcOperation operation) : m_operation(operation) {}

    // The stream, its dirty mark cleared; the connection index is the handle's low byte while
    // the handle resolves, else -1.
    void SetNetStream(cOutStream* out, nwConnectionHandle connection, bool full, bool lowChecksumByte);
    void SetNetStream(cInStream* in, nwConnectionHandle connection, bool full, bool lowChecksumByte);
    void SetMemCardStream(cOutStream* out);
    void SetMemCardStream(cInStream* in) { m_pIn = in; }
    void SetNetConnection(int connection) { m_nConnection = connection; }

    cOutStream* GetOutStream() const { return m_pOut; }
    cInStream* GetInStream() const { return m_pIn; }
    gcOperation GetOperation() const { return m_operation; }
    int GetConnection() const { return m_nConnection; }

    bool IsWriteOp() const { return (m_operation & 0x1u) != 0; }
    bool IsReadOp() const { return (m_operation & 0x2u) != 0; }
    bool IsNetOp() const { return (m_operation & 0x1F00u) != 0; }
    bool IsMemoryCardOp() const { return (m_operation & 0x6000u) != 0; }
    bool IsFullReplication() const { return m_bFullReplication; }

    // Opens group (null: a block without a record) for writing: the out stream when the
    // object must write the group's fields now, null when it must not. minInterval is in
    // updates.
    cOutStream* BeginWrite(gcReplicationGroup* group, int minInterval);
    cOutStream* BeginWrite(gcReplicationGroup& group, int minInterval) { return BeginWrite(&group, minInterval); }
    // Closes the group BeginWrite opened and decides whether its block stays; nothing without
    // an open group.
    void EndWrite();
    // The in stream when the object must read the group's fields now; null when the block is
    // absent, was an acknowledgement (consumed here) or the stream ran out.
    cInStream* BeginRead(gcReplicationGroup* group);
    cInStream* BeginRead(gcReplicationGroup& group) { return BeginRead(&group); }
    void EndRead() { m_pGroup = nullptr; }

    // One group by the operation: write(cOutStream&) between BeginWrite and EndWrite, or
    // read(cInStream&) between BeginRead and EndRead; nothing when no stream opens.
    template <class W, class R>
    void ReplicateGroup(gcReplicationGroup* group, int minInterval, W&& write, R&& read)
    {
        if (IsWriteOp()) {
            if (cOutStream* const out = BeginWrite(group, minInterval)) {
                write(*out);
                EndWrite();
            }
        } else if (IsReadOp()) {
            if (cInStream* const in = BeginRead(group)) {
                read(*in);
                EndRead();
            }
        }
    }

private:
    bool HasSlot() const;
    bool ShouldSend(const gcReplicationGroup* group, int minInterval) const;
    void EndAckWrite(int dataStart);
    void EndDeltaWrite(gcReplicationGroup* group, int dataStart);
    // Back to the presence bit before dataStart, which becomes 0: the group counts as absent.
    void Retract(int dataStart);

    gcOperation m_operation;
    cOutStream* m_pOut = nullptr;
    cInStream* m_pIn = nullptr;
    int32_t m_nDataStart = -1; // bits: the first after the open group's presence bit
    int32_t m_nConnection = -1; // the peer's connection index, -1 for none
    gcReplicationGroup* m_pGroup = nullptr;
    bool m_bFullReplication = true;
    bool m_bLowChecksumByte = false; // acknowledgements carry bits 0..7, else bits 8..15
};
