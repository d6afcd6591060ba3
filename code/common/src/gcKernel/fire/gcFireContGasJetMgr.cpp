/*
 * Sets up the manager for gas jet containers with one emit band and one object band, and turns
 * volume requests into calls on the jets it holds. Both requests ignore a null volume, take the
 * manager's lock, walk the container array and act only on entries whose run-time type is a gas
 * jet.
 */
#include "gcKernel/fire/gcFireContGasJetMgr.h"

#include "gcKernel/fire/gcFireContGasJet.h"

namespace {

constexpr gcFireContMgr::sBandSpec kGasJetEmitBands[] = {
    {gcFireContMgr::kEveryDistance, 0.1f, 256, 64},
};

constexpr gcFireContMgr::sBandSpec kGasJetObjBands[] = {
    {gcFireContMgr::kEveryDistance, 0.03f, 32, 32},
};

gcFireContGasJet* AsGasJet(gcFireCont* container)
{
    return container != nullptr && container->IsA(gcFireContGasJet::Type()) ? static_cast<gcFireContGasJet*>(container)
                                                                            : nullptr;
}

} // namespace

gcFireContGasJetMgr::gcFireContGasJetMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder)
    : gcFireContMgr(kContainerCapacity, kFlameCapacity, true, pool, finder, gcFireCont::kGasJet)
{
    CreateEmitLists(kGasJetEmitBands);
    CreateObjLists(kGasJetObjBands);
}

void gcFireContGasJetMgr::Extinguish(const gcFireVolume* volume)
{
    if (volume == nullptr) {
        return;
    }
    const cAutoLock lock(GetLock());
    for (int i = 0; i < GetContainerCount(); ++i) {
        if (gcFireContGasJet* const jet = AsGasJet(GetContainer(i))) {
            jet->ExtinguishInVolume(*volume);
        }
    }
}

void gcFireContGasJetMgr::Ignite(const gcFireVolume* volume, int count, int /*b*/, int /*c*/, int /*d*/)
{
    if (volume == nullptr) {
        return;
    }
    const cAutoLock lock(GetLock());
    // count falls only when IgniteInVolume returns true, so the walk ends once that many jets took
    // the request; a count of 0 or less reaches none.
    for (int i = 0; i < GetContainerCount() && count > 0; ++i) {
        gcFireContGasJet* const jet = AsGasJet(GetContainer(i));
        if (jet != nullptr && jet->IgniteInVolume(*volume)) {
            --count;
        }
    }
}
