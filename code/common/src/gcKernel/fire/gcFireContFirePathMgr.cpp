#include "gcKernel/fire/gcFireContFirePathMgr.h"

#include <cfloat>

namespace {

constexpr float kAll = FLT_MAX;

constexpr gcFireContMgr::sBandSpec kEmitBands[] = {
    {10.0f, 0.5f, 64, 10},
    {kAll, 1.0f, 128, 5},
};

} // namespace

gcFireContFirePathMgr::gcFireContFirePathMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder)
    : gcFireContMgr(kContainerCapacity, kFlameCapacity, true, pool, finder, gcFireCont::kFirePath)
{
    CreateEmitLists(kEmitBands);
}
