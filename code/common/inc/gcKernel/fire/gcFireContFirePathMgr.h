#pragma once

// gcFireContFirePathMgr: the manager of the fire paths, with the bands of its kind. Its containers come
// with the kind; until then it schedules and shows what the base does. Owned by the fire
// manager. Main thread only.

#include "gcKernel/fire/gcFireContMgr.h"

class gcFireContFirePathMgr : public gcFireContMgr {
public:
    static constexpr int kContainerCapacity = 128;
    static constexpr int kFlameCapacity = 64;

    gcFireContFirePathMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder);
};
