#pragma once

// gcFireContDynamicObjMgr: the manager of the dynamic objects' containers (burning props and debris), with the bands of its kind. Its containers come
// with the kind; until then it schedules and shows what the base does. Owned by the fire
// manager. Main thread only.

#include "gcKernel/fire/gcFireContMgr.h"

class gcFireContDynamicObjMgr : public gcFireContMgr {
public:
    static constexpr int kContainerCapacity = 256;
    static constexpr int kFlameCapacity = 128;

    gcFireContDynamicObjMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder);
};
