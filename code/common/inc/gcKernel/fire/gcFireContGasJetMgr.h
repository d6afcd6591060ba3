#pragma once

// gcFireContGasJetMgr: the manager of the gas jets (gcFireContGasJet): one emit band and one
// object band over every distance, and the fire volumes' requests: putting burning jets back
// to flowing gas and lighting flowing ones. Owned by the fire manager. Main thread only.

#include "gcKernel/fire/gcFireContMgr.h"

class gcFireContGasJetMgr : public gcFireContMgr {
public:
    static constexpr int kContainerCapacity = 32;
    static constexpr int kFlameCapacity = 256;

    gcFireContGasJetMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder);
    ~gcFireContGasJetMgr() override = default;

    // Every burning jet inside the volume goes back to flowing gas; pilots stay lit.
    void Extinguish(const gcFireVolume* volume) override;
    // Lights up to count jets, in manager order, whose gas flows, whose owner is active and
    // that lie inside the volume; the other counts are not used.
    void Ignite(const gcFireVolume* volume, int count, int b, int c, int d) override;
};
