#pragma once

// gcFireContFirePathMgr: the manager of the fire paths: its emit bands schedule their
// burning nodes' heat, every path is updated every frame, fire volumes light and put out
// the paths inside them, and the owners of destroyed paths are destroyed here, after the
// walks. Owned by the fire manager. Main thread only.

#include "gcKernel/fire/gcFireContMgr.h"

class gcEntity;
class gcFireContFirePath;

class gcFireContFirePathMgr : public gcFireContMgr {
public:
    static constexpr int kContainerCapacity = 128;
    static constexpr int kFlameCapacity = 64;

    gcFireContFirePathMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder);
    ~gcFireContFirePathMgr() override = default;

    // Puts out every burning path whose position lies inside volume.
    void Extinguish(const gcFireVolume* volume) override;
    // Lights up to count unlit paths of active owners inside volume, in manager order,
    // whatever their reignite delay; the further arguments are not used.
    void Ignite(const gcFireVolume* volume, int count, int b, int c, int d) override;
    // The base frame, then every path's update in manager order.
    void Update(float seconds, float scaledSeconds, const mOCS& camera, const mFrustum& frustum) override;

private:
    // The manager's index-th container as a fire path; null for another kind.
    gcFireContFirePath* GetPath(int index) const;
};
