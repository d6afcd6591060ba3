// The map's buffer of captured region states (gcMap.h): capture, apply, sizes and clearing.
// A save-game restore that is running would also keep a leaving region's state as it is;
// that test comes with the save games.

#include "gcKernel/map/gcMap.h"

#include "gcKernel/map/gcRegionSetGroup.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcReplicationVisitor.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cLog.h"

#include <cstring>

namespace {

// The regions of the two slots, as the map's contained factories; empty slots left out.
template <class F>
void ForEachLoadedRegion(gcMap& map, F visit)
{
    int count = 0;
    cFactory** const slots = map.GetContainedFactories(&count);
    for (int slot = 0; slot < count; ++slot) {
        if (slots[slot] != nullptr) {
            // The cast is unchecked: whatever GetContainedFactories lists must be a gcRegionBase.
            visit(*static_cast<gcRegionBase*>(slots[slot]));
        }
    }
}

} // namespace

// An offset of -1 means that no state is stored. The buffer's bytes stay, but with the used count
// at 0 the next store writes over them.
void gcMap::ResetRegionStates()
{
    for (int i = 0; i < m_regionStateOffsets.GetSize(); ++i) {
        m_regionStateOffsets[i] = -1;
    }
    m_nRegionStateUsed = 0;
}

// An index past the offsets (the region sets changed after the map was reset) has no entry.
int gcMap::GetRegionStateIndex(const gcRegionBase& region) const
{
    const int index = GetRegionIndex(cGUIDT<gcRegion>(region.GetGUID()));
    return index < m_regionStateOffsets.GetSize() ? index : -1;
}

// Sizes are not stored: a state ends where the next higher offset begins, or at the used count.
// With offsets 0, 40 and 100 and 130 bytes used, the sizes are 40, 60 and 30. This holds only
// while the states lie without gaps, which storing and clearing keep up.
int gcMap::GetRegionStateSize(int index) const
{
    if (index < 0 || index >= m_regionStateOffsets.GetSize() || m_regionStateOffsets[index] < 0) {
        return -1;
    }
    const int32_t offset = m_regionStateOffsets[index];
    int32_t end = m_nRegionStateUsed;
    for (int i = 0; i < m_regionStateOffsets.GetSize(); ++i) {
        if (m_regionStateOffsets[i] > offset && m_regionStateOffsets[i] < end) {
            end = m_regionStateOffsets[i];
        }
    }
    return end - offset;
}

bool gcMap::CaptureRegionState(gcRegionBase* region)
{
    // Having nothing to capture counts as success; false is kept for a region without an index or
    // a state that does not fit.
    if (!region->IsAddedWorld() || gcNetIsPureClient() || !IsRunning()) {
        return true;
    }
    const int index = GetRegionStateIndex(*region);
    if (index < 0) {
        return false;
    }
    // The state is written to scratch first, so its size is known before room is made and an
    // overflow leaves the stored state untouched.
    uint8_t scratch[kRegionStateScratchSize];
    cOutStream out(scratch, kRegionStateScratchSize, false);
    gcReplicationVisitor visitor(gcReplicationVisitor::MemCardWrite);
    visitor.SetMemCardStream(&out);
    region->MemCardReplicate(visitor);
    if (out.HasBufferOverflowed()) {
        return false;
    }
    const int count = out.NumBytesWritten();
    if (!StoreRegionState(index, scratch, count)) {
        return false;
    }
    char name[256] = {};
    region->GetName(name);
    cLogInfo_("Region [%s] captured [%i] bytes. (Total Used %5.2f%%)", name, count,
              m_nRegionStateUsed * 100.0 / m_regionStateBuffer.GetSize());
    return true;
}

// Puts bytes at the end for a new state, over the old ones for the last state, and otherwise
// shifts the tail to fit. The index must be valid, as it is not checked here. Each refusal comes
// before the first write, so the old state survives it.
bool gcMap::StoreRegionState(int index, const uint8_t* bytes, int count)
{
    const int size = m_regionStateBuffer.GetSize();
    uint8_t* const buffer = size > 0 ? &m_regionStateBuffer[0] : nullptr;
    const int32_t offset = m_regionStateOffsets[index];
    if (offset < 0) {
        // The used count must stay below the size: with 100 bytes and 60 used, 39 more fit and 40
        // are refused.
        if (m_nRegionStateUsed + count >= size) {
            return false;
        }
        std::memcpy(buffer + m_nRegionStateUsed, bytes, count);
        m_regionStateOffsets[index] = m_nRegionStateUsed;
        m_nRegionStateUsed += count;
        return true;
    }
    const int old = GetRegionStateSize(index);
    // The last state has nothing behind it, so it can grow or shrink by moving the used count
    // alone.
    if (offset + old >= m_nRegionStateUsed) {
        if (offset + count >= size) {
            return false;
        }
        std::memcpy(buffer + offset, bytes, count);
        m_nRegionStateUsed = offset + count;
        return true;
    }
    const int used = m_nRegionStateUsed - old + count;
    if (used >= size) {
        return false;
    }
    // The tail moves before the new bytes go in, or a larger state would overwrite its neighbour.
    // With offsets 0, 40 and 100 and 130 used, replacing the middle 60 bytes by 50 moves 30 bytes
    // from 100 to 90, makes the last offset 90 and the used count 120.
    if (count != old) {
        std::memmove(buffer + offset + count, buffer + offset + old, m_nRegionStateUsed - (offset + old));
        for (int i = 0; i < m_regionStateOffsets.GetSize(); ++i) {
            if (m_regionStateOffsets[i] > offset) {
                m_regionStateOffsets[i] += count - old;
            }
        }
    }
    std::memcpy(buffer + offset, bytes, count);
    m_nRegionStateUsed = used;
    return true;
}

void gcMap::CaptureRegionStates()
{
    ForEachLoadedRegion(*this, [&](gcRegionBase& region) { CaptureRegionState(&region); });
}

// Runs the same MemCardReplicate as the capture, with a reading visitor. The stored state is kept,
// so it can be applied again; false means there was none.
bool gcMap::ApplyRegionState(gcRegionBase* region)
{
    const int index = GetRegionStateIndex(*region);
    if (index < 0 || m_regionStateOffsets[index] < 0) {
        return false;
    }
    const int32_t offset = m_regionStateOffsets[index];
    cInStream in(&m_regionStateBuffer[offset], m_regionStateBuffer.GetSize() - offset);
    gcReplicationVisitor visitor(gcReplicationVisitor::MemCardRead);
    visitor.SetMemCardStream(&in);
    region->MemCardReplicate(visitor);
    return true;
}

void gcMap::ApplyRegionStates()
{
    ForEachLoadedRegion(*this, [&](gcRegionBase& region) { ApplyRegionState(&region); });
}

void gcMap::ClearRegionState(const cGUIDT<gcRegion>& guid)
{
    const int index = GetRegionIndex(guid);
    // GetRegionStateSize also checks the index, so an unknown region or one past the offsets gives
    // -1 and ends here.
    const int size = GetRegionStateSize(index);
    if (size <= 0) {
        return;
    }
    const int32_t offset = m_regionStateOffsets[index];
    // Closing the gap keeps the sizes derivable: with offsets 0, 40 and 100 and 130 used, clearing
    // the middle state moves 30 bytes to 40, and 70 stay used.
    if (offset + size < m_nRegionStateUsed) {
        std::memmove(&m_regionStateBuffer[offset], &m_regionStateBuffer[offset + size],
                     m_nRegionStateUsed - (offset + size));
        for (int i = 0; i < m_regionStateOffsets.GetSize(); ++i) {
            if (m_regionStateOffsets[i] > offset) {
                m_regionStateOffsets[i] -= size;
            }
        }
    }
    m_regionStateOffsets[index] = -1;
    m_nRegionStateUsed -= size;
}

void gcMap::ClearRegionSetState(int group, int set)
{
    if (const gcRegionSetGroup* const sets = GetRegionSetGroup(group)) {
        sets->ClearRegionSetState(set);
    }
}
