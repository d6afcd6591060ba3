#include "gcKernel/fire/gcFireContExplodeableMgr.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireContExplodeable.h"
#include "gcKernel/fire/gcFireVolume.h"

#include <algorithm>
#include <cfloat>

namespace {

constexpr float kAll = FLT_MAX;

constexpr gcFireContMgr::sBandSpec kEmitBands[] = {
    {kAll, 0.03f, 64, 64},
};

constexpr gcFireContMgr::sBandSpec kObjBands[] = {
    {kAll, 0.03f, 64, 64},
};

} // namespace

gcFireContExplodeableMgr::gcFireContExplodeableMgr(cDynamicMemPool* pool, gcSweepAndPrune* finder)
    : gcFireContMgr(kContainerCapacity, kFlameCapacity, true, pool, finder, gcFireCont::kExplodeable)
{
    CreateEmitLists(kEmitBands);
    CreateObjLists(kObjBands);
}

// ---- Volume ignition ----

gcFireContExplodeable* gcFireContExplodeableMgr::GetExplodeable(int index) const
{
    gcFireCont* const container = GetContainer(index);
    return container->IsA(gcFireContExplodeable::Type()) ? static_cast<gcFireContExplodeable*>(container) : nullptr;
}

bool gcFireContExplodeableMgr::CanIgnite(const gcFireContExplodeable& container, const gcFireVolume& volume)
{
    const gcEntity* const owner = container.GetEntity();
    return container.GetState() == gcFireContExplodeable::kIdle && owner != nullptr && owner->IsActive() &&
        volume.IsPosInside(container.GetPos());
}

void gcFireContExplodeableMgr::Ignite(const gcFireVolume* volume, int immediate, int delayed, int /*c*/, int /*d*/)
{
    if (volume == nullptr) {
        return;
    }
    const cAutoLock lock(GetLock());
    const int count = GetContainerCount();
    int index = 0;
    for (; immediate > 0 && index < count; ++index) {
        gcFireContExplodeable* const container = GetExplodeable(index);
        if (container != nullptr && CanIgnite(*container, *volume)) {
            container->Arm(0.0f);
            --immediate;
        }
    }
    for (; delayed > 0 && index < count; ++index) {
        gcFireContExplodeable* const container = GetExplodeable(index);
        if (container != nullptr && CanIgnite(*container, *volume)) {
            container->Arm(container->GetExplosionDelay());
            --delayed;
        }
    }
}

// ---- The owner steps ----

void gcFireContExplodeableMgr::RemoveObject(gcFireCont* container)
{
    const cAutoLock lock(GetLock());
    gcFireContExplodeable** const end = m_pQueued + m_nQueuedCount;
    gcFireContExplodeable** const found = std::find(m_pQueued, end, container);
    if (found != end) {
        std::copy(found + 1, end, found);
        --m_nQueuedCount;
    }
    if (m_pActing == container) {
        m_pActing = nullptr;
    }
    gcFireContMgr::RemoveObject(container);
}

void gcFireContExplodeableMgr::Update(float seconds, float scaledSeconds, const mOCS& camera, const mFrustum& frustum)
{
    const cAutoLock lock(GetLock());
    m_bUpdating = true;
    gcFireContMgr::Update(seconds, scaledSeconds, camera, frustum);
    m_bUpdating = false;
    RunQueuedSteps();
}

// A container queues once until its steps run, and only its manager's containers queue, so
// the queue holds every one of them. Steps asked for while others run wait for them: steps
// never run inside steps.
void gcFireContExplodeableMgr::QueueOwnerSteps(gcFireContExplodeable* container)
{
    const cAutoLock lock(GetLock());
    if (m_nQueuedCount < kContainerCapacity) {
        m_pQueued[m_nQueuedCount++] = container;
    }
    if (!m_bUpdating && m_pActing == nullptr) {
        RunQueuedSteps();
    }
}

// Taken from the queue before they run, so that a script that removes any container (this
// one too) leaves the queue whole.
void gcFireContExplodeableMgr::RunQueuedSteps()
{
    while (m_nQueuedCount > 0) {
        gcFireContExplodeable* const container = m_pQueued[0];
        std::copy(m_pQueued + 1, m_pQueued + m_nQueuedCount, m_pQueued);
        --m_nQueuedCount;
        RunOwnerSteps(container);
    }
}

void gcFireContExplodeableMgr::RunOwnerSteps(gcFireContExplodeable* container)
{
    m_pActing = container;
    gcFireContExplodeable::RunOwnerSteps(container, container->TakeOwnerSteps(), m_pActing);
    m_pActing = nullptr;
}
