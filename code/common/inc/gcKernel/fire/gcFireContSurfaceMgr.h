#pragma once

// gcFireContSurfaceMgr: the manager of the surfaces of static geometry, with the bands of its kind. Its containers come
// with the kind; until then it schedules and shows what the base does. Owned by the fire
// manager. Main thread only.

#include "gcKernel/fire/gcFireContMgr.h"

class gcFireContSurfaceMgr : public gcFireContMgr {
public:
    static constexpr int kContainerCapacity = 1300;
    static constexpr int kFlameCapacity = 1000;

    gcFireContSurfaceMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder);
};
