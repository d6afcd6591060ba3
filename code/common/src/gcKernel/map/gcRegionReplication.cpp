// The run-time state a region replicates (gcRegionBase.h), for save games and network play:
// its entities' own state first unless the operation is a network one, then its records.

#include "gcKernel/map/gcRegionBase.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireDetector.h"
#include "gcKernel/fire/gcFireVolume.h"
#include "gcKernel/net/gcReplicationVisitor.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcTrigger.h"

#include "eRuntime/world/ePortal.h"
#include "eRuntime/world/eRoomSet.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cLog.h"

// Each kind of object has its own record member, passed to the visitor in a fixed order. Writing
// and reading both come through here, so a kind added or moved changes both directions together.
void gcRegionBase::Replicate(gcReplicationVisitor* visitor)
{
    if (!visitor->IsNetOp()) {
        ForEachObject<gcEntity>([&](gcEntity& entity) { entity.Replicate(visitor); });
    }
    ReplicateActivity<gcFireDetector>(*visitor, m_fireDetectorRecord);
    ReplicateActivity<gcFireVolume>(*visitor, m_fireVolumeRecord);
    ReplicateActivity<gcTrigger>(*visitor, m_triggerRecord);
    ReplicatePortals(*visitor);
    ReplicateTimers(*visitor);
}

// The stream holds one flag for each object and neither a count nor an id. Flags are matched to
// objects by the order of ForEachObject alone, so the reader must hold the same objects in the
// same order. Three detectors with the second one off give true, false, true.
template <class T>
void gcRegionBase::ReplicateActivity(gcReplicationVisitor& visitor, gcReplicationGroup& record)
{
    visitor.ReplicateGroup(&record, kRecordInterval,
        [&](cOutStream& out) { ForEachObject<T>([&](T& object) { out.Write(object.IsActive()); }); },
        [&](cInStream& in) {
            ForEachObject<T>([&](T& object) {
                bool active = false;
                in.Read(active);
                object.Activate(active);
            });
        });
}

void gcRegionBase::ReplicatePortals(gcReplicationVisitor& visitor)
{
    const eRoomSet* const roomSet = m_roomSet.Get();
    const int portals = roomSet != nullptr ? roomSet->GetNumPortals() : 0;
    // Without a room set the count is 0, which still passes this test and writes an empty list.
    const bool replicated = portals <= kMaxReplicatedPortals;
    const auto refuse = [&](const char* what) {
        char name[256] = {};
        GetName(name);
        cLogError_("gcRegionBase: the room set of [%s] has [%i] portals, more than a state holds; their state is "
                   "not %s.", name, portals, what);
    };
    visitor.ReplicateGroup(&m_portalRecord, kRecordInterval,
        [&](cOutStream& out) {
            if (!replicated) {
                refuse("written");
            }
            // A room set over the limit writes a count of 0 and no flags, so the record stays
            // readable.
            const int stored = replicated ? portals : 0;
            // The reader must use the same width and sign arguments as this call, or everything
            // after the count is misread.
            out.Write(static_cast<unsigned int>(stored), 8, false);
            for (int i = 0; i < stored; ++i) {
                const ePortal* const portal = roomSet->GetPortal(i).Get();
                // A missing portal still writes false, which keeps the later flags at their own
                // index.
                out.Write(portal != nullptr && portal->IsActive());
            }
        },
        [&](cInStream& in) {
            unsigned int stored = 0;
            in.Read(stored, 8, false);
            if (!replicated) {
                refuse("read");
            }
            // The loop follows the stored count, not the local one, so that each written flag is
            // consumed. With 5 stored and 3 portals here, flags 3 and 4 are read and dropped; with
            // 3 stored and 5 here, the last two portals keep their state.
            for (int i = 0; i < static_cast<int>(stored); ++i) {
                bool active = false;
                in.Read(active);
                ePortal* const portal = replicated && i < portals ? roomSet->GetPortal(i).Get() : nullptr;
                if (portal != nullptr) {
                    portal->Activate(active);
                }
            }
        });
}

// The time alive stays out of the checksum, so a running timer alone does not make the
// record count as changed.
void gcRegionBase::ReplicateTimers(gcReplicationVisitor& visitor)
{
    visitor.ReplicateGroup(&m_timerRecord, kRecordInterval,
        [&](cOutStream& out) {
            ForEachObject<gcTimer>([&](gcTimer& timer) {
                out.Write(timer.IsActive());
                timer.GetLength().Write(out);
                // The result is handed back to EnableCRC after the write, so the pause covers the
                // time alive and nothing else.
                const bool checksummed = out.PauseCRC();
                timer.GetTimeAlive().Write(out);
                out.EnableCRC(checksummed);
            });
        },
        [&](cInStream& in) {
            ForEachObject<gcTimer>([&](gcTimer& timer) {
                bool active = false;
                cTimeValue length;
                cTimeValue alive;
                in.Read(active);
                length.Read(in);
                alive.Read(in);
                // Length and time alive are set before Activate, so the timer is switched with its
                // restored values in place. The second argument is false here, where StartObjects
                // passes true for a fresh start.
                timer.SetLength(length);
                timer.SetTimeAlive(alive);
                timer.Activate(active, false);
            });
        });
}
