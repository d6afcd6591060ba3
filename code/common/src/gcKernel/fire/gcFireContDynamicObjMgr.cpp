#include "gcKernel/fire/gcFireContDynamicObjMgr.h"

#include <cfloat>

namespace {

constexpr float kAll = FLT_MAX;

constexpr gcFireContMgr::sBandSpec kEmitBands[] = {
    {10.0f, 0.5f, 800, 20},
    {20.0f, 2.0f, 1000, 20},
    {30.0f, 10.0f, 1200, 10},
    {kAll, 20.0f, 2000, 5},
};

constexpr gcFireContMgr::sBandSpec kObjBands[] = {
    {10.0f, 1.0f, 64, 10},
    {kAll, 5.0f, 256, 1},
};

} // namespace

gcFireContDynamicObjMgr::gcFireContDynamicObjMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder)
    : gcFireContMgr(kContainerCapacity, kFlameCapacity, true, pool, finder, gcFireCont::kDynamicObject)
{
    CreateEmitLists(kEmitBands);
    CreateObjLists(kObjBands);
}
