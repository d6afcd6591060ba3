#include "gcKernel/fire/gcFireContHumanMgr.h"

#include <cfloat>

namespace {

constexpr float kAll = FLT_MAX;

constexpr gcFireContMgr::sBandSpec kObjBands[] = {
    {kAll, 0.03f, 128, 128},
};

} // namespace

gcFireContHumanMgr::gcFireContHumanMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder)
    : gcFireContMgr(kContainerCapacity, kFlameCapacity, true, pool, finder, gcFireCont::kHuman)
{
    CreateObjLists(kObjBands);
}
