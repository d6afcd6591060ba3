#pragma once

// gcFireContDynamicObjMgr: the manager of the dynamic objects' containers
// (gcFireContDynamicObj: burning props and debris), with the bands of its kind, the fire
// volumes' commands that put out or light the objects inside a volume. The owners'
// destruction runs as the base's owner steps, outside the frame's walks. Owned by the fire
// manager, which calls it under its lock. Main thread only.

#include "gcKernel/fire/gcFireContMgr.h"


class gcFireContDynamicObjMgr : public gcFireContMgr {
public:
    static constexpr int kContainerCapacity = 256;
    static constexpr int kFlameCapacity = 128;

    gcFireContDynamicObjMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder);

    // Every burning container whose position lies inside the volume goes out.
    void Extinguish(const gcFireVolume* volume) override;
    // a, b, c and d nodes of flame templates 0 to 3 light, shared out over the active
    // containers inside the volume in list order; what one cannot use passes on.
    void Ignite(const gcFireVolume* volume, int a, int b, int c, int d) override;
};
