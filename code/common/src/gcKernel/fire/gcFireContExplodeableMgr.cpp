/*
 * Keeps the explodeable fire containers and sets off those that lie inside a fire volume. Ignite
 * walks the container list once under the manager's lock, arming some containers to go off at once
 * and later ones after their own delay. CanIgnite decides which containers qualify, and
 * GetExplodeable screens out other container types.
 */
#include "gcKernel/fire/gcFireContExplodeableMgr.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireContExplodeable.h"
#include "gcKernel/fire/gcFireVolume.h"

#include <algorithm>
namespace {

constexpr gcFireContMgr::sBandSpec kExplodeableEmitBands[] = {
    {gcFireContMgr::kEveryDistance, 0.03f, 64, 64},
};

constexpr gcFireContMgr::sBandSpec kExplodeableObjBands[] = {
    {gcFireContMgr::kEveryDistance, 0.03f, 64, 64},
};

} // namespace

gcFireContExplodeableMgr::gcFireContExplodeableMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder)
    : gcFireContMgr(kContainerCapacity, kFlameCapacity, true, pool, finder, gcFireCont::kExplodeable)
{
    CreateEmitLists(kExplodeableEmitBands);
    CreateObjLists(kExplodeableObjBands);
}

// ---- Volume ignition ----

gcFireContExplodeable* gcFireContExplodeableMgr::GetExplodeable(int index) const
{
    gcFireCont* const container = GetContainer(index);
    // The type test is what makes the static_cast valid; Ignite skips the null that other types
    // give.
    return container->IsA(gcFireContExplodeable::Type()) ? static_cast<gcFireContExplodeable*>(container) : nullptr;
}

bool gcFireContExplodeableMgr::CanIgnite(const gcFireContExplodeable& container, const gcFireVolume& volume)
{
    const gcEntity* const owner = container.GetEntity();
    // A container that has left kIdle is passed over, so it uses up neither count.
    return container.GetState() == gcFireContExplodeable::kIdle && owner != nullptr && owner->IsActive() &&
        volume.IsPosInside(container.GetPos());
}

void gcFireContExplodeableMgr::Ignite(const gcFireVolume* volume, int immediate, int delayed, int /*c*/, int /*d*/)
{
    if (volume == nullptr) {
        return;
    }
    const cAutoLock lock(GetLock());
    const int count = GetContainerCount();
    int index = 0;
    for (; immediate > 0 && index < count; ++index) {
        gcFireContExplodeable* const container = GetExplodeable(index);
        if (container != nullptr && CanIgnite(*container, *volume)) {
            container->Arm(0.0f);
            --immediate;
        }
    }
    // index carries on from the first loop, so no container is armed twice in one call. With
    // immediate 2, delayed 1 and eligible containers at 0, 3 and 4, the first loop arms 0 and 3
    // and leaves index at 4, where this loop arms 4 with its delay.
    for (; delayed > 0 && index < count; ++index) {
        gcFireContExplodeable* const container = GetExplodeable(index);
        if (container != nullptr && CanIgnite(*container, *volume)) {
            container->Arm(container->GetExplosionDelay());
            --delayed;
        }
    }
}

// ---- The owner steps ----
