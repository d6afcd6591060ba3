/*
 * Manages the fire spreaders: sets the distance bands for their emit and object lists, and puts
 * out those that stand inside a fire volume.
 */
#include "gcKernel/fire/gcFireContFireSpreaderMgr.h"

#include "gcKernel/fire/gcFireContFireSpreader.h"
#include "gcKernel/fire/gcFireVolume.h"

namespace {

constexpr gcFireContMgr::sBandSpec kFireSpreaderEmitBands[] = {
    {10.0f, 0.5f, 100, 20},
    {20.0f, 2.0f, 100, 20},
    {gcFireContMgr::kEveryDistance, 20.0f, 100, 5},
};

// The bands run from near to far, and kEveryDistance last takes whatever the rows before it leave.
constexpr gcFireContMgr::sBandSpec kFireSpreaderObjBands[] = {
    {50.0f, 0.033333f, 64, 10},
    {gcFireContMgr::kEveryDistance, 10.0f, 256, 1},
};

} // namespace

gcFireContFireSpreaderMgr::gcFireContFireSpreaderMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder)
    : gcFireContMgr(kContainerCapacity, kFlameCapacity, true, pool, finder, gcFireCont::kFireSpreader)
{
    CreateEmitLists(kFireSpreaderEmitBands);
    CreateObjLists(kFireSpreaderObjBands);
}

void gcFireContFireSpreaderMgr::Extinguish(const gcFireVolume* volume)
{
    const cAutoLock lock(GetLock());
    for (int i = 0; i < GetContainerCount(); ++i) {
        gcFireCont* const container = GetContainer(i);
        // The container's own position decides, so a path that reaches into the volume from
        // outside keeps burning.
        if (container->IsA(gcFireContFireSpreader::Type()) && container->GetFlameCount() >= 1 &&
            volume->IsPosInside(container->GetPos())) {
            static_cast<gcFireContFireSpreader*>(container)->FreeAllNodes();
        }
    }
}
