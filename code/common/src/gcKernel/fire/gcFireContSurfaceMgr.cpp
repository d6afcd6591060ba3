#include "gcKernel/fire/gcFireContSurfaceMgr.h"

#include <cfloat>

namespace {

constexpr float kAll = FLT_MAX;

constexpr gcFireContMgr::sBandSpec kEmitBands[] = {
    {10.0f, 0.5f, 1200, 20},
    {20.0f, 2.0f, 2000, 20},
    {30.0f, 10.0f, 3000, 10},
    {kAll, 20.0f, 8000, 5},
};

} // namespace

gcFireContSurfaceMgr::gcFireContSurfaceMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder)
    : gcFireContMgr(kContainerCapacity, kFlameCapacity, false, pool, finder, gcFireCont::kSurface)
{
    CreateEmitLists(kEmitBands);
}
