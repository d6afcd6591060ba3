/*
 * Decides block by block what goes into a replication stream, using a checksum, stamp and repeat
 * count per connection. Each block starts with a presence flag. BeginWrite writes it and hands out
 * the stream, the caller writes the fields, and EndWrite compares their checksum and may take the
 * block back. Acknowledgements carry one byte of the receiver's checksum; a mismatch in BeginRead
 * zeroes the sender's record, which makes the next delta write send again.
 */
#include "gcKernel/net/gcReplicationVisitor.h"

#include "gcKernel/net/gcReplicationGroup.h"

#include "nwLink/transport/nwSocket.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

namespace {

constexpr int kAckBits = 8;

// An unresolved connection becomes -1, so its blocks are handled without a record.
int ConnectionIndexOf(nwConnectionHandle connection)
{
    return nwSocket::GetConnection(connection) != nullptr ? connection.GetConnectionIndex() : -1;
}

} // namespace

void gcReplicationVisitor::SetNetStream(cOutStream* out, nwConnectionHandle connection, bool full,
                                        bool lowChecksumByte)
{
    SetMemCardStream(out);
    m_nConnection = ConnectionIndexOf(connection);
    m_bFullReplication = full;
    m_bLowChecksumByte = lowChecksumByte;
}

void gcReplicationVisitor::SetNetStream(cInStream* in, nwConnectionHandle connection, bool full,
                                        bool lowChecksumByte)
{
    m_pIn = in;
    m_nConnection = ConnectionIndexOf(connection);
    m_bFullReplication = full;
    m_bLowChecksumByte = lowChecksumByte;
}

void gcReplicationVisitor::SetMemCardStream(cOutStream* out)
{
    m_pOut = out;
    // Cleared at the start; in net writes only a block that is kept sets it again.
    if (out != nullptr) {
        out->SetDirty(false);
    }
}

// A connection index outside the groups' slots has no record to consult or change.
bool gcReplicationVisitor::HasSlot() const
{
    return gcReplicationGroup::HasSlot(m_nConnection);
}

cOutStream* gcReplicationVisitor::BeginWrite(gcReplicationGroup* group, int minInterval)
{
    if (m_operation == NetClear) {
        if (group != nullptr && HasSlot()) {
            group->m_nChecksum[m_nConnection] = 0;
            group->m_nStamp[m_nConnection] = 0;
        }
        return nullptr;
    }
    if (m_pOut == nullptr) {
        return nullptr;
    }
    const bool send = ShouldSend(group, minInterval);
    // Safe to use group here, since ShouldSend accepts an acknowledgement only with a group and a
    // slot.
    if (send && m_operation == NetWriteAck) {
        group->m_nStamp[m_nConnection] = gcReplicationGroup::Now();
    }
    m_pOut->Write(send);
    if (!send) {
        return nullptr;
    }
    m_pGroup = group;
    m_nDataStart = m_pOut->GetCurrentOffset();
    // The checksum starts after the flag, so it covers the fields alone.
    m_pOut->EnableCRC(true);
    m_pOut->ResetCRC();
    return m_pOut;
}

// A block without a record has nothing to acknowledge and no change to wait for.
bool gcReplicationVisitor::ShouldSend(const gcReplicationGroup* group, int minInterval) const
{
    if (m_operation == NetWriteAck) {
        return group != nullptr && HasSlot()
            && gcReplicationGroup::Elapsed(group->m_nStamp[m_nConnection]) > kAckQuietUpdates;
    }
    // A stored checksum of 0 means nothing is known about the receiver, so the block goes out at
    // once, whatever the interval.
    if (m_operation != NetWriteDelta || group == nullptr || m_bFullReplication || !HasSlot()
        || group->m_nChecksum[m_nConnection] == 0) {
        return true;
    }
    const int c = m_nConnection;
    if (gcReplicationGroup::Elapsed(group->m_nStamp[c]) < minInterval) {
        return false;
    }
    // Already serialised in this very update for a connection that holds the same checksum.
    const int last = group->m_nLastConnection;
    const bool unchangedElsewhere = gcReplicationGroup::HasSlot(last)
        && group->m_nStamp[last] == gcReplicationGroup::Now() && group->m_nChecksum[last] == group->m_nChecksum[c];
    // True is only provisional for a delta: EndDeltaWrite may still retract the block once its
    // checksum is known.
    return !(unchangedElsewhere && group->m_nRepeat[c] <= 0);
}

void gcReplicationVisitor::EndWrite()
{
    gcReplicationGroup* const group = m_pGroup;
    const int dataStart = m_nDataStart;
    m_pGroup = nullptr;
    m_nDataStart = -1;
    if (m_pOut == nullptr || dataStart < 0) {
        return;
    }
    if (m_operation == NetWriteAck) {
        EndAckWrite(dataStart);
    } else if (m_operation == NetWriteDelta) {
        EndDeltaWrite(group, dataStart);
    }
    m_pOut->EnableCRC(false);
}

void gcReplicationVisitor::EndAckWrite(int dataStart)
{
    const unsigned int checksum = m_pOut->GetCRC() & 0xFFFFu;
    // Zero is kept for "no record", so there is nothing to acknowledge.
    if (checksum == 0) {
        Retract(dataStart);
        return;
    }
    // The fields served only to compute the checksum; one byte of it takes their place.
    m_pOut->SetCurrentOffset(dataStart);
    // For checksum 0xABCD this is 0xCD or 0xAB, depending on m_bLowChecksumByte.
    m_pOut->Write(m_bLowChecksumByte ? checksum & 0xFFu : checksum >> 8, kAckBits, false);
    m_pOut->SetDirty(true);
}

void gcReplicationVisitor::EndDeltaWrite(gcReplicationGroup* group, int dataStart)
{
    if (group == nullptr) {
        m_pOut->SetDirty(true);
        return;
    }
    const uint16_t checksum = static_cast<uint16_t>(m_pOut->GetCRC());
    const int c = m_nConnection;
    if (HasSlot() && !m_bFullReplication && group->m_nRepeat[c] <= 0 && checksum == group->m_nChecksum[c]) {
        Retract(dataStart);
    } else {
        if (HasSlot()) {
            if (checksum != group->m_nChecksum[c]) {
                group->m_nChecksum[c] = checksum;
                // A change is sent three times in all: now, and twice more while the count runs 2,
                // 1, 0. After that an unchanged block is retracted.
                group->m_nRepeat[c] = 2;
            } else if (group->m_nRepeat[c] > 0) {
                --group->m_nRepeat[c];
            }
            if (m_bFullReplication) {
                group->m_nRepeat[c] = 0;
            }
        }
        m_pOut->SetDirty(true);
    }
    if (HasSlot()) {
        // Stamped even after a retraction, so the interval runs from the last comparison, not the
        // last send.
        group->m_nStamp[c] = gcReplicationGroup::Now();
        group->m_nLastConnection = static_cast<uint8_t>(c);
    }
}

void gcReplicationVisitor::Retract(int dataStart)
{
    // Steps back over the flag as well and rewrites it as false, leaving only that flag of the
    // block.
    m_pOut->SetCurrentOffset(dataStart - 1);
    m_pOut->Write(false);
}

cInStream* gcReplicationVisitor::BeginRead(gcReplicationGroup* group)
{
    if (m_pIn == nullptr) {
        return nullptr;
    }
    bool present = false;
    m_pIn->Read(present);
    if (!present || m_pIn->HasBufferOverflowed()) {
        return nullptr;
    }
    if (m_operation == NetReadAck) {
        unsigned int byte = 0;
        m_pIn->Read(byte, kAckBits, false);
        if (group != nullptr && HasSlot() && !m_pIn->HasBufferOverflowed()) {
            const uint16_t stored = group->m_nChecksum[m_nConnection];
            // The received byte replaces its half of the stored checksum. With 0xABCD stored, a
            // low byte of 0xCD matches, while 0xCE gives 0xABCE and clears the record.
            const unsigned int expected = m_bLowChecksumByte ? (stored & 0xFF00u) | byte : (stored & 0x00FFu) | byte << 8;
            if (expected != stored) {
                group->m_nChecksum[m_nConnection] = 0;
            }
        }
        return nullptr;
    }
    if (m_operation == NetRead && group != nullptr && HasSlot()) {
        // Restarts the quiet period that ShouldSend demands before an acknowledgement is written.
        group->m_nStamp[m_nConnection] = gcReplicationGroup::Now();
    }
    m_pGroup = group;
    return m_pIn;
}
