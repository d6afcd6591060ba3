/*
 * Creates a manager for movable human containers with one object band that takes every distance,
 * and no emit bands.
 */
#include "gcKernel/fire/gcFireContHumanMgr.h"

namespace {

constexpr gcFireContMgr::sBandSpec kHumanObjBands[] = {
    {gcFireContMgr::kEveryDistance, 0.03f, 128, 128},
};

} // namespace

gcFireContHumanMgr::gcFireContHumanMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder)
    : gcFireContMgr(kContainerCapacity, kFlameCapacity, true, pool, finder, gcFireCont::kHuman)
{
    CreateObjLists(kHumanObjBands);
}
