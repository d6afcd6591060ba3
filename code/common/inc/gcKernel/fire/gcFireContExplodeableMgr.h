#pragma once

// gcFireContExplodeableMgr: the manager of the explodeable containers, with the bands of its kind. Its containers come
// with the kind; until then it schedules and shows what the base does. Owned by the fire
// manager. Main thread only.

#include "gcKernel/fire/gcFireContMgr.h"

class gcFireContExplodeableMgr : public gcFireContMgr {
public:
    static constexpr int kContainerCapacity = 64;
    static constexpr int kFlameCapacity = 64;

    gcFireContExplodeableMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder);
};
