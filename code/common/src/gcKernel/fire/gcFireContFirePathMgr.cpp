/*
 * Manages the fire path containers: it updates them each frame and lights or puts out those inside
 * a volume. Each of these passes holds the manager's lock for the whole walk over the container
 * list and reaches the containers through GetPath, which gives null for other types. The fire
 * rules themselves stay in the container, which this code only calls.
 */
#include "gcKernel/fire/gcFireContFirePathMgr.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireContFirePath.h"
#include "gcKernel/fire/gcFireVolume.h"

namespace {

// The bands run from near to far and end with kEveryDistance, so a far node still falls into the
// last one.
constexpr gcFireContMgr::sBandSpec kFirePathEmitBands[] = {
    {10.0f, 0.5f, 64, 10},
    {gcFireContMgr::kEveryDistance, 1.0f, 128, 5},
};

} // namespace

gcFireContFirePathMgr::gcFireContFirePathMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder)
    : gcFireContMgr(kContainerCapacity, kFlameCapacity, true, pool, finder, gcFireCont::kFirePath)
{
    CreateEmitLists(kFirePathEmitBands);
}

gcFireContFirePath* gcFireContFirePathMgr::GetPath(int index) const
{
    gcFireCont* const container = GetContainer(index);
    return container->IsA(gcFireContFirePath::Type()) ? static_cast<gcFireContFirePath*>(container) : nullptr;
}

void gcFireContFirePathMgr::Extinguish(const gcFireVolume* volume)
{
    const cAutoLock lock(GetLock());
    for (int i = 0; i < GetContainerCount(); ++i) {
        gcFireContFirePath* const path = GetPath(i);
        // Containers without flames are skipped before the volume is asked about their position.
        if (path != nullptr && path->GetFlameCount() > 0 && volume->IsPosInside(path->GetPos())) {
            path->Extinguish();
        }
    }
}

void gcFireContFirePathMgr::Ignite(const gcFireVolume* volume, int count, int /*b*/, int /*c*/, int /*d*/)
{
    const cAutoLock lock(GetLock());
    for (int i = 0; i < GetContainerCount() && count > 0; ++i) {
        gcFireContFirePath* const path = GetPath(i);
        if (path == nullptr) {
            continue;
        }
        const gcFireNode& node = path->GetNode();
        const gcEntity* const owner = path->GetEntity();
        // Calls the container's Ignite directly instead of going through ApplyHeat, so a running
        // reignite delay does not hold the fire back. Paths that fail this test leave count alone:
        // with count 2 and paths 0, 2 and 5 eligible, 0 and 2 are lit.
        if (node.m_bFlammable && !node.m_bBurning && owner != nullptr && owner->IsActive() &&
            volume->IsPosInside(path->GetPos())) {
            path->Ignite();
            --count;
        }
    }
}

void gcFireContFirePathMgr::Update(float seconds, float scaledSeconds, const mOCS& camera, const mFrustum& frustum)
{
    const cAutoLock lock(GetLock());
    // The base update runs first, then each path advances its own temperature and timers.
    gcFireContMgr::Update(seconds, scaledSeconds, camera, frustum);
    for (int i = 0; i < GetContainerCount(); ++i) {
        if (gcFireContFirePath* const path = GetPath(i)) {
            path->Update(seconds, scaledSeconds);
        }
    }
}
