#include "gcKernel/fire/gcFireContExplodeableMgr.h"

#include <cfloat>

namespace {

constexpr float kAll = FLT_MAX;

constexpr gcFireContMgr::sBandSpec kEmitBands[] = {
    {kAll, 0.03f, 64, 64},
};

constexpr gcFireContMgr::sBandSpec kObjBands[] = {
    {kAll, 0.03f, 64, 64},
};

} // namespace

gcFireContExplodeableMgr::gcFireContExplodeableMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder)
    : gcFireContMgr(kContainerCapacity, kFlameCapacity, true, pool, finder, gcFireCont::kExplodeable)
{
    CreateEmitLists(kEmitBands);
    CreateObjLists(kObjBands);
}
