#pragma once

// gcFireContFireSpreaderMgr: the manager of the fire spreaders, with the bands of its kind. Its containers come
// with the kind; until then it schedules and shows what the base does. Owned by the fire
// manager. Main thread only.

#include "gcKernel/fire/gcFireContMgr.h"

class gcFireContFireSpreaderMgr : public gcFireContMgr {
public:
    static constexpr int kContainerCapacity = 128;
    static constexpr int kFlameCapacity = 128;

    gcFireContFireSpreaderMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder);
};
