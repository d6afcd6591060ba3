#include "gcKernel/fire/gcFireContGasJetMgr.h"

#include <cfloat>

namespace {

constexpr float kAll = FLT_MAX;

constexpr gcFireContMgr::sBandSpec kEmitBands[] = {
    {kAll, 0.1f, 256, 64},
};

constexpr gcFireContMgr::sBandSpec kObjBands[] = {
    {kAll, 0.03f, 32, 32},
};

} // namespace

gcFireContGasJetMgr::gcFireContGasJetMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder)
    : gcFireContMgr(kContainerCapacity, kFlameCapacity, true, pool, finder, gcFireCont::kGasJet)
{
    CreateEmitLists(kEmitBands);
    CreateObjLists(kObjBands);
}
