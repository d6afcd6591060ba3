/*
 * Puts out or lights all the dynamic objects whose position lies inside a volume, and sets up the
 * emit and object lists that the base manager works with. Both calls hold the manager's lock while
 * they walk the containers. Extinguish acts on each container as it finds it, while Ignite first
 * lists the candidates and then divides the wanted numbers of flames among them.
 */
#include "gcKernel/fire/gcFireContDynamicObjMgr.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireContDynamicObj.h"
#include "gcKernel/fire/gcFireVolume.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr gcFireContMgr::sBandSpec kDynamicObjEmitBands[] = {
    {10.0f, 0.5f, 800, 20},
    {20.0f, 2.0f, 1000, 20},
    {30.0f, 10.0f, 1200, 10},
    {gcFireContMgr::kEveryDistance, 20.0f, 2000, 5},
};

constexpr gcFireContMgr::sBandSpec kDynamicObjObjBands[] = {
    {10.0f, 1.0f, 64, 10},
    {gcFireContMgr::kEveryDistance, 5.0f, 256, 1},
};

constexpr int kLitEntries = 4; // "A" to "D"

} // namespace

gcFireContDynamicObjMgr::gcFireContDynamicObjMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder)
    : gcFireContMgr(kContainerCapacity, kFlameCapacity, true, pool, finder, gcFireCont::kDynamicObject)
{
    CreateEmitLists(kDynamicObjEmitBands);
    CreateObjLists(kDynamicObjObjBands);
}

void gcFireContDynamicObjMgr::Extinguish(const gcFireVolume* volume)
{
    const cAutoLock lock(GetLock());
    for (int i = 0; i < GetContainerCount(); ++i) {
        gcFireCont* const container = GetContainer(i);
        // The container's own position decides, not those of its nodes. The type is tested before
        // the cast.
        if (container->IsA(gcFireContDynamicObj::Type()) && container->GetFlameCount() > 0 &&
            volume->IsPosInside(container->GetPos())) {
            static_cast<gcFireContDynamicObj*>(container)->Extinguish();
        }
    }
}

// The containers are listed before any is lit, on the stack (at most the capacity), so the
// shares follow the list as it was.
void gcFireContDynamicObjMgr::Ignite(const gcFireVolume* volume, int a, int b, int c, int d)
{
    const cAutoLock lock(GetLock());
    gcFireContDynamicObj* listed[kContainerCapacity];
    int count = 0;
    for (int i = 0; i < GetContainerCount() && count < kContainerCapacity; ++i) {
        gcFireCont* const container = GetContainer(i);
        const gcEntity* const owner = container->GetEntity();
        if (container->IsA(gcFireContDynamicObj::Type()) && owner != nullptr && owner->IsActive() &&
            volume->IsPosInside(container->GetPos())) {
            listed[count++] = static_cast<gcFireContDynamicObj*>(container);
        }
    }
    int remaining[kLitEntries] = {a, b, c, d};
    for (int i = 0; i < count; ++i) {
        if (std::all_of(std::begin(remaining), std::end(remaining), [](int n) { return n == 0; })) {
            break;
        }
        // Counts this container too, so it is at least 1 and the last container is offered all
        // that remains.
        const int left = count - i;
        int share[kLitEntries];
        for (int j = 0; j < kLitEntries; ++j) {
            const int quotient = remaining[j] / left;
            // Rounds up: 5 flames over 3 containers offer the first one 2.
            share[j] = quotient + (remaining[j] - quotient * left > 0 ? 1 : 0);
            remaining[j] -= share[j];
        }
        listed[i]->IgniteNodes(share[0], share[1], share[2], share[3]);
        for (int j = 0; j < kLitEntries; ++j) {
            // IgniteNodes has reduced the shares by what it lit, so the rest goes back. If the
            // first of the three lit only 1 of its 2, 4 remain and the next two are offered 2
            // each.
            remaining[j] += share[j];
        }
    }
}
