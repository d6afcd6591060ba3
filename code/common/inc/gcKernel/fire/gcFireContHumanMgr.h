#pragma once

// gcFireContHumanMgr: the manager of the people's containers, with the bands of its kind. Its containers come
// with the kind; until then it schedules and shows what the base does. Owned by the fire
// manager. Main thread only.

#include "gcKernel/fire/gcFireContMgr.h"

class gcFireContHumanMgr : public gcFireContMgr {
public:
    static constexpr int kContainerCapacity = 128;
    static constexpr int kFlameCapacity = 0;

    gcFireContHumanMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder);
};
