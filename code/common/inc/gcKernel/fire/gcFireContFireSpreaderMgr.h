#pragma once

// gcFireContFireSpreaderMgr: the manager of the fire spreaders (gcFireContFireSpreader),
// with the bands of its kind: spreaders within 50 m of the camera update every 0.033 s, the
// rest every 10 s. Fire volumes never light a spreader; an extinguishing volume takes the
// whole path of a burning spreader that stands inside it. Owned by the fire manager. Main
// thread only.

#include "gcKernel/fire/gcFireContMgr.h"

class gcFireContFireSpreaderMgr : public gcFireContMgr {
public:
    static constexpr int kContainerCapacity = 128;
    static constexpr int kFlameCapacity = 128;

    gcFireContFireSpreaderMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder);

    void Extinguish(const gcFireVolume* volume) override;
};
