#pragma once

// gcFireContExplodeableMgr: the manager of the explodeable containers (gcFireContExplodeable):
// one object band that updates them all about every 0.03 s, the script action's volume
// ignition. The steps that reach the containers' owners (warning, projectiles, the owner's
// destruction) run as the base's owner steps, once the frame's walks are done. Owned by the
// fire manager. Main thread only.

#include "gcKernel/fire/gcFireContMgr.h"

class gcFireContExplodeable;

class gcFireContExplodeableMgr : public gcFireContMgr {
public:
    static constexpr int kContainerCapacity = 64;
    static constexpr int kFlameCapacity = 64;

    gcFireContExplodeableMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder);

    // From the start of the list, immediate idle containers inside the volume whose owners
    // are active explode at their next update; from the one after, delayed more arm with
    // their template's delay. The temperatures stay as they are.
    void Ignite(const gcFireVolume* volume, int immediate, int delayed, int c, int d) override;

private:
    // The container at index when it is an explodeable one, else null.
    gcFireContExplodeable* GetExplodeable(int index) const;
    // Idle, with an active owner, at a position inside the volume.
    static bool CanIgnite(const gcFireContExplodeable& container, const gcFireVolume& volume);
};
