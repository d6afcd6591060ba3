#pragma once

// gcFireContExplodeableMgr: the manager of the explodeable containers (gcFireContExplodeable):
// one object band that updates them all about every 0.03 s, the script action's volume
// ignition, and the steps that reach the containers' owners (warning, projectiles, the
// owner's destruction). Those run the owners' scripts, which may make or delete entities and
// their containers, so during its update the manager holds them back and runs them once its
// walks are done. Owned by the fire manager. Main thread only.

#include "gcKernel/fire/gcFireContMgr.h"

#include <cstdint>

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
    // Also forgets the container's owner steps, and stops the steps it is running.
    void RemoveObject(gcFireCont* container) override;
    // The base's frame, then the owner steps its walks asked for, in the order asked.
    void Update(float seconds, float scaledSeconds, const mOCS& camera, const mFrustum& frustum) override;

    // The container's pending owner steps: at once outside Update, else once its walks end.
    void QueueOwnerSteps(gcFireContExplodeable* container);
    int GetQueuedCount() const { return m_nQueuedCount; }

private:
    // The container at index when it is an explodeable one, else null.
    gcFireContExplodeable* GetExplodeable(int index) const;
    // Idle, with an active owner, at a position inside the volume.
    static bool CanIgnite(const gcFireContExplodeable& container, const gcFireVolume& volume);
    void RunOwnerSteps(gcFireContExplodeable* container);
    void RunQueuedSteps();

    gcFireContExplodeable* m_pQueued[kContainerCapacity] = {};
    int32_t m_nQueuedCount = 0;
    gcFireContExplodeable* m_pActing = nullptr; // whose steps run; cleared when it is removed
    bool m_bUpdating = false;
};
