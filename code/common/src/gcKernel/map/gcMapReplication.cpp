// The map's replication (gcMap.h): its region records, its region state buffer in save games
// and its variables.
//
// Left for the classes they need: the save game's streamed-cinematic load and play state
// around the dynamically created entities (gcStreamedCinematic), and the map's network
// replication with the map's and regions' messages (gcMsgUpdateMapState,
// gcMsgUpdateRegionState), which the network play update calls.

#include "gcKernel/map/gcMap.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcReplicateNumbers.h"
#include "gcKernel/script/gcVariable.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cLog.h"

#include <algorithm>

void gcMap::Replicate(gcReplicationVisitor* visitor)
{
    gcRegionBase::Replicate(visitor);
    if (!visitor->IsNetOp()) {
        ReplicateRegionStates(*visitor);
    }
    ReplicateVariables(*visitor);
}

void gcMap::MemCardReplicate(gcReplicationVisitor& visitor)
{
    if (visitor.IsReadOp()) {
        gcEntity::DestroyAllDynamic(); // the save's own take their place
    }
    gcEntity::MemoryCardReplicateDynamic(visitor);
    Replicate(&visitor);
}

void gcMap::ResetNetConnection(int connection)
{
    gcReplicationVisitor visitor(gcReplicationVisitor::NetClear);
    visitor.SetNetConnection(connection);
    Replicate(&visitor);
    gcEntity::ResetNetConnection(connection);
}

// An offset goes out plus 1, so that a region without a state is 0.
void gcMap::ReplicateRegionStates(gcReplicationVisitor& visitor)
{
    visitor.ReplicateGroup(nullptr, 1,
        [&](cOutStream& out) {
            CaptureRegionStates();
            out.Write(m_nRegionStateUsed, 32, false);
            for (int i = 0; i < m_regionStateOffsets.GetSize(); ++i) {
                out.Write(m_regionStateOffsets[i] + 1, 32, false);
            }
            if (m_nRegionStateUsed > 0) {
                out.WriteRaw(m_nRegionStateUsed, &m_regionStateBuffer[0]);
            }
        },
        [&](cInStream& in) {
            if (ReadRegionStates(in)) {
                ApplyRegionStates();
            } else {
                in.SkipToEnd(); // what follows cannot be found any more
            }
        });
}

bool gcMap::ReadRegionStates(cInStream& stream)
{
    const int size = m_regionStateBuffer.GetSize();
    const int count = m_regionStateOffsets.GetSize();
    int32_t used = 0;
    int32_t offsets[kMaxRegions];
    stream.Read(used, 32, false);
    for (int i = 0; i < count; ++i) {
        uint32_t stored = 0;
        stream.Read(stored, 32, false);
        offsets[i] = static_cast<int32_t>(stored - 1u);
    }
    // The states in use start at 0, lie below the used count and are distinct.
    int32_t sorted[kMaxRegions];
    const int states = static_cast<int>(std::copy_if(offsets, offsets + count, sorted,
        [](int32_t offset) { return offset >= 0; }) - sorted);
    std::sort(sorted, sorted + states);
    const bool packed = states == 0 ? used == 0
                                    : sorted[0] == 0 && sorted[states - 1] < used
                                          && std::adjacent_find(sorted, sorted + states) == sorted + states;
    const bool offsetsKnown = std::all_of(offsets, offsets + count, [](int32_t offset) { return offset >= -1; });
    const int start = (stream.GetCurrentOffset() + 7) / 8; // the bytes begin at a whole byte
    if (stream.HasBufferOverflowed() || used < 0 || used >= std::max(size, 1) || !offsetsKnown || !packed
        || stream.GetBufferSize() - start < used) {
        cLogError_("gcMap: the stored region states (used [%i] of [%i] bytes) are refused.", used, size);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        m_regionStateOffsets[i] = offsets[i];
    }
    m_nRegionStateUsed = used;
    if (used > 0) {
        stream.ReadRaw(used, &m_regionStateBuffer[0]);
    }
    return true;
}

void gcMap::ReplicateVariables(gcReplicationVisitor& visitor)
{
    gcReplicateNumbers<gcVariable>(visitor, &m_variablesRecord, kRecordInterval, *GetGroup(kVariables));
}
