#pragma once

// gcFireContDynamicObjMgr: the manager of the dynamic objects' containers
// (gcFireContDynamicObj: burning props and debris), with the bands of its kind, the fire
// volumes' commands that put out or light the objects inside a volume, and the destroys its
// containers ask for: those run at the end of its frame, outside every walk of its lists, so
// that the owners' scripts may add and remove containers. Owned by the fire manager, which
// calls it under its lock. Main thread only.

#include "gcKernel/fire/gcFireContMgr.h"

class gcFireContDynamicObj;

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
    // The base frame, then the destroys asked for.
    void Update(float seconds, float scaledSeconds, const mOCS& camera, const mFrustum& frustum) override;

    // ---- Deferred destroys ----

    // The container's owner is told "FcOnDestroy" and destroyed at the end of the frame.
    void QueueDestroy(gcFireContDynamicObj* container);
    // A container going away leaves the queue (its destructor).
    void ForgetDestroy(const gcFireContDynamicObj* container);
    // Runs the queued destroys in order; those queued meanwhile run too.
    void FinishDestroys();
    int GetQueuedDestroyCount() const { return m_nQueuedDestroys; }

private:
    gcFireContDynamicObj* m_pQueuedDestroys[kContainerCapacity] = {};
    int m_nQueuedDestroys = 0;
};
