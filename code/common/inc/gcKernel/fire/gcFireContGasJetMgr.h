#pragma once

// gcFireContGasJetMgr: the manager of the gas jets, with the bands of its kind. Its containers come
// with the kind; until then it schedules and shows what the base does. Owned by the fire
// manager. Main thread only.

#include "gcKernel/fire/gcFireContMgr.h"

class gcFireContGasJetMgr : public gcFireContMgr {
public:
    static constexpr int kContainerCapacity = 32;
    static constexpr int kFlameCapacity = 256;

    gcFireContGasJetMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder);
};
