#pragma once

// gcFireContHumanMgr: the manager of the people's heat sensors (gcFireContHuman): one
// object band over all distances that updates each sensor about every 0.03 s; no flames and
// no emit band, since a sensor never burns. The base's frame does the rest. Owned by the
// fire manager. Main thread only.

#include "gcKernel/fire/gcFireContMgr.h"

class gcFireContHumanMgr : public gcFireContMgr {
public:
    static constexpr int kContainerCapacity = 128;
    static constexpr int kFlameCapacity = 0;

    gcFireContHumanMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder);
};
