/*
 * Runs the per-frame work of a fire manager: it owns the flames, refers to nodes and containers it
 * does not own, and spreads their updates over time through distance bands. Frame holds the lock
 * around Update, which sets the view, handles containers, emits heat, tunes the flame distance,
 * makes or fades flames and lastly updates the detectors. Owner steps queued meanwhile wait until
 * those loops are done, because they may remove the entries being walked.
 */
#include "gcKernel/fire/gcFireContMgr.h"

#include "gcKernel/debug/gcProfiler.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireDetector.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFireNode.h"
#include "gcKernel/fire/gcFirePoolArray.h"
#include "gcKernel/fire/gcFlame.h"
#include "gcKernel/fire/gcSweepAndPrune.h"
#include "gcKernel/ui/gcViewport.h"

#include "eRuntime/editor/eSphereHelper.h"
#include "eRuntime/world/eRoom.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/system/cClock.h"
#include "cFoundation/system/cLog.h"
#include "mAlgebra/mOCS.h"

#include <algorithm>

namespace {

constexpr unsigned int kHeatSphereColour = 0xFFFFFFFFu;

// Seconds since start, a cGetTimeTicks reading.
float SecondsSince(uint64_t start)
{
    return static_cast<float>(cTicksToSeconds(cGetTimeTicks() - start));
}

// Takes element index out of a count-long array, the last element taking its place.
template <class T>
void RemoveSwapLast(T* elements, int32_t& count, int index)
{
    // The order is not kept: taking index 1 out of A B C D leaves A D C. The count must be at
    // least 1; for the last index the element is copied onto itself.
    elements[index] = elements[count - 1];
    --count;
}

} // namespace

gcFireContMgr::gcFireContMgr(int containerCapacity, int flameCapacity, bool movable, cDynamicMemPool* pool,
                             gcSweepAndPrune* finder, int kind)
    : m_bMovable(movable), m_pPool(pool), m_pSweepAndPrune(finder), m_nKind(kind)
{
    m_ppContainers = gcFireNewArray<gcFireCont*>(pool, containerCapacity);
    m_ppOwnerSteps = gcFireNewArray<gcFireCont*>(pool, containerCapacity);
    // Both arrays are needed, so if either allocation fails the capacity is 0. AddObject then
    // refuses every container and QueueOwnerSteps stores nothing, which keeps a null array from
    // being indexed.
    m_nContainerCapacity = m_ppContainers != nullptr && m_ppOwnerSteps != nullptr ? containerCapacity : 0;
    m_ppRealFlames = gcFireNewArray<gcFlame*>(pool, flameCapacity);
    m_nFlameCapacity = m_ppRealFlames != nullptr ? flameCapacity : 0;
    // The budget is the working limit and stays at or below the capacity: CreateFlame may lower
    // it, and OnMapEnded puts it back.
    m_nFlameBudget = m_nFlameCapacity;
    if (m_nContainerCapacity != containerCapacity || m_nFlameCapacity != flameCapacity) {
        cLogError_("gcFireContMgr: [%s] has no room for [%i] containers and [%i] flames.",
                   pool != nullptr ? pool->GetName() : "???", containerCapacity, flameCapacity);
    }
}

gcFireContMgr::~gcFireContMgr()
{
    // Only the flames are owned. The other two arrays hold borrowed container pointers, so just
    // their storage is freed.
    for (int i = 0; i < m_nRealFlameCount; ++i) {
        delete m_ppRealFlames[i];
    }
    cGlobalDelete(m_ppRealFlames);
    cGlobalDelete(m_ppOwnerSteps);
    cGlobalDelete(m_ppContainers);
}

// ---- Bands ----

void gcFireContMgr::CreateEmitList(float distance, float periodSeconds, int capacity, int maxPerFrame)
{
    // The count goes up only when Create succeeds, so a band that failed leaves no gap and the
    // next call uses its place.
    if (m_nEmitBandCount < kMaxBands &&
        m_emitBands[m_nEmitBandCount].Create(distance, periodSeconds, capacity, maxPerFrame, m_pPool)) {
        ++m_nEmitBandCount;
    }
}

void gcFireContMgr::CreateObjList(float distance, float periodSeconds, int capacity, int maxPerFrame)
{
    if (m_nObjBandCount < kMaxBands &&
        m_objBands[m_nObjBandCount].Create(distance, periodSeconds, capacity, maxPerFrame, m_pPool)) {
        ++m_nObjBandCount;
    }
}

// The order of the specs matters: a node goes to the first band that reaches it and has room, so a
// wide band listed first would take nodes meant for a nearer one.
void gcFireContMgr::CreateEmitLists(std::span<const sBandSpec> bands)
{
    for (const sBandSpec& band : bands) {
        CreateEmitList(band.distance, band.periodSeconds, band.capacity, band.maxPerFrame);
    }
}

void gcFireContMgr::CreateObjLists(std::span<const sBandSpec> bands)
{
    for (const sBandSpec& band : bands) {
        CreateObjList(band.distance, band.periodSeconds, band.capacity, band.maxPerFrame);
    }
}

// Squared, so it is compared with squared distances such as m_fFlameDistSq.
float gcFireContMgr::DistSqToView(const mVec3& position) const
{
    mVec3 offset;
    offset.Sub(position, m_viewPos);
    return offset.Dot(offset);
}

void gcFireContMgr::InsertEmitBand(gcFireNode* node)
{
    const float distSq = DistSqToView(node->GetPos());
    for (int i = 0; i < m_nEmitBandCount; ++i) {
        gcFireBand<gcFireNode>& band = m_emitBands[i];
        if (band.Reaches(distSq) && band.HasRoom()) {
            node->m_emitIter = band.Append(node);
            node->m_nEmitBand = i;
            // Every entry of a band is due one period after it was appended, so the list stays
            // sorted by due time. UpdateHeat relies on this when it stops at the first node that
            // is not yet due.
            node->m_tNextEmitTime = m_tNow + band.GetPeriod();
            return;
        }
    }
}

// A single band takes every container, however far and however full: its capacity is the
// manager's.
void gcFireContMgr::InsertObjectBand(gcFireCont* container)
{
    const gcEntity* const owner = container->GetEntity();
    const float distSq = DistSqToView(owner != nullptr ? owner->GetLocalToWorld().origin : container->GetPos());
    for (int i = 0; i < m_nObjBandCount; ++i) {
        gcFireBand<gcFireCont>& band = m_objBands[i];
        if (m_nObjBandCount == 1 || (band.Reaches(distSq) && band.HasRoom())) {
            gcFireBand<gcFireCont>::CIter entry = band.Append(container);
            // A single band is not asked for room beforehand, so a null entry is the sign of
            // failure. The container's list index and iterator are then left as they were.
            if (entry == nullptr) {
                return;
            }
            container->SetUpdateListIter(entry);
            container->SetUpdateList(i);
            container->SetNextUpdateTime(m_tNow + band.GetPeriod());
            return;
        }
    }
}

// ---- Nodes and containers ----

void gcFireContMgr::AddNode(gcFireNode* node)
{
    const cAutoLock lock(m_lock);
    InsertEmitBand(node);
    // Nodes are counted whether or not a band took them; UpdateFlameDist compares this count with
    // the number of flames.
    ++m_nNodeCount;
}

void gcFireContMgr::RemoveNode(gcFireNode* node)
{
    const cAutoLock lock(m_lock);
    --m_nNodeCount;
    // The node's flames also stand in m_ppRealFlames, so they go through DeleteFlame, which takes
    // them out of the array as well.
    DeleteFlame(node->m_pFlame);
    DeleteFlame(node->m_pFadingFlame);
    if (node->m_nEmitBand >= 0) {
        m_emitBands[node->m_nEmitBand].Erase(node->m_emitIter);
        node->m_emitIter = nullptr;
    }
    node->m_nEmitBand = -1;
}

void gcFireContMgr::AddObject(gcFireCont* container)
{
    const cAutoLock lock(m_lock);
    // Tested before anything is changed, so a refused container does not get this manager set and
    // enters no band, detector or array.
    if (m_nContainerCount >= m_nContainerCapacity) {
        cLogWarn_("gcFireContMgr: [%s] holds [%i] containers, its most; another is not adopted.",
                  gcFireCont::GetTypeName(m_nKind), m_nContainerCapacity);
        return;
    }
    container->SetFireContMgr(this);
    InsertObjectBand(container);
    if (m_bMovable) {
        UpdateDetectorMembership(container);
    }
    m_ppContainers[m_nContainerCount++] = container;
}

void gcFireContMgr::RemoveObject(gcFireCont* container)
{
    const cAutoLock lock(m_lock);
    if (m_bMovable) {
        for (int i = 0; i < m_nDetectorCount; ++i) {
            m_pDetectors[i]->RemoveObj(container);
        }
    }
    // An index of -1 means that no band holds the container, and then there is no iterator to
    // erase.
    if (m_nObjBandCount > 0 && container->GetUpdateList() >= 0) {
        m_objBands[container->GetUpdateList()].Erase(container->GetUpdateListIter());
        container->SetUpdateList(-1);
        container->SetUpdateListIter(nullptr);
    }
    gcFireCont** const end = m_ppContainers + m_nContainerCount;
    gcFireCont** const found = std::find(m_ppContainers, end, container);
    // A container that AddObject refused is not found here, and the count stays right.
    if (found != end) {
        RemoveSwapLast(m_ppContainers, m_nContainerCount, static_cast<int>(found - m_ppContainers));
    }
    // Without this, RunQueuedOwnerSteps could later call a container that is already gone.
    ForgetOwnerSteps(container);
}

void gcFireContMgr::UpdateDetectorMembership(gcFireCont* container) const
{
    for (int i = 0; i < m_nDetectorCount; ++i) {
        m_pDetectors[i]->UpdateObjStatus(container);
    }
}

// ---- Heat and water ----

bool gcFireContMgr::CubeMeets(const mBox& box, const mVec3& centre, float radius)
{
    // The sphere is treated as its enclosing cube, so a box near a corner may pass without
    // touching the sphere; gcFireContHuman makes the finer distance test itself. Touching counts
    // as meeting: with a box maximum of 2, a centre at 5 and a radius of 3, 5 - 3 > 2 is false and
    // the axis passes.
    for (int axis = 0; axis < 3; ++axis) {
        if (centre[axis] + radius < box.GetMin(axis) || centre[axis] - radius > box.GetMax(axis)) {
            return false;
        }
    }
    return true;
}

void gcFireContMgr::ApplyHeat(float amount, const mVec3& centre, float radius)
{
    const cAutoLock lock(m_lock);
    for (int i = 0; i < m_nContainerCount; ++i) {
        gcFireCont* const container = m_ppContainers[i];
        if (CubeMeets(container->GetAABBox(), centre, radius)) {
            // The last argument marks the heat as queried, so a gcFireContHuman with active
            // detection accepts it.
            container->ApplyHeat(amount, centre, radius, true);
        }
    }
}

void gcFireContMgr::ApplyWater(float amount, const mVec3& centre, float radius)
{
    const cAutoLock lock(m_lock);
    for (int i = 0; i < m_nContainerCount; ++i) {
        gcFireCont* const container = m_ppContainers[i];
        if (CubeMeets(container->GetAABBox(), centre, radius)) {
            container->ApplyWater(amount, centre, radius);
        }
    }
}

// ---- Detectors ----

void gcFireContMgr::AddFireDetector(gcFireDetector* detector)
{
    const cAutoLock lock(m_lock);
    if (m_nDetectorCount >= kMaxDetectors) {
        cLogWarn_("gcFireContMgr: [%s] watches [%i] fire detectors, its most; another is not registered.",
                  gcFireCont::GetTypeName(m_nKind), kMaxDetectors);
        return;
    }
    m_pDetectors[m_nDetectorCount++] = detector;
    // The containers already held are shown to the new detector at once, since UpdateObjStatus
    // reports a container only when its position has changed.
    if (m_bMovable) {
        for (int i = 0; i < m_nContainerCount; ++i) {
            detector->UpdateObjStatus(m_ppContainers[i]);
        }
    }
}

void gcFireContMgr::RemoveFireDetector(gcFireDetector* detector)
{
    const cAutoLock lock(m_lock);
    // Walking backwards means that the element swapped into place i has already been checked, so a
    // detector registered twice is removed completely.
    for (int i = m_nDetectorCount - 1; i >= 0; --i) {
        if (m_pDetectors[i] == detector) {
            RemoveSwapLast(m_pDetectors, m_nDetectorCount, i);
        }
    }
}

void gcFireContMgr::OnNodeIgnited(const gcFireNode* node)
{
    const cAutoLock lock(m_lock);
    // With movable containers the detectors follow whole containers through UpdateObjStatus, so
    // single nodes are reported only by the other managers.
    if (m_bMovable) {
        return;
    }
    for (int i = 0; i < m_nDetectorCount; ++i) {
        if (m_pDetectors[i]->IsPosInside(node->GetPos())) {
            m_pDetectors[i]->AddNode(*node);
        }
    }
}

void gcFireContMgr::OnNodeExtinguished(const gcFireNode* node)
{
    const cAutoLock lock(m_lock);
    if (m_bMovable) {
        return;
    }
    for (int i = 0; i < m_nDetectorCount; ++i) {
        // The same test as on ignition: it finds the same detectors as long as neither the node
        // nor the detector's area has changed in between.
        if (m_pDetectors[i]->IsPosInside(node->GetPos())) {
            m_pDetectors[i]->RemoveNode(*node);
        }
    }
}

void gcFireContMgr::OnMapEnded()
{
    const cAutoLock lock(m_lock);
    // A budget lowered by a full pool lasts only until the map ends.
    m_nFlameBudget = m_nFlameCapacity;
    // The flames' particle systems go now, while the flames hold them: the particle manager
    // deletes whatever systems are left right after, and a container its entity owns hands
    // its flames back only when the entity goes, later.
    for (int i = 0; i < m_nRealFlameCount; ++i) {
        // Destroy leaves the flame object and its array entry in place; DeleteFlame or the
        // destructor removes them later.
        m_ppRealFlames[i]->Destroy();
    }
    if (!m_bMovable) {
        return;
    }
    for (int i = 0; i < m_nDetectorCount; ++i) {
        m_pDetectors[i]->RemoveAllObjs();
    }
}

// ---- The frame ----

void gcFireContMgr::Update(float seconds, float scaledSeconds, const mOCS& camera, const mFrustum& frustum)
{
    // Read before the lock is taken, so m_fTotalTime includes any wait for it.
    const uint64_t start = cGetTimeTicks();
    const cAutoLock lock(m_lock);
    // The clock moves first because the bands compare their due times with it.
    m_tNow += cTimeValue::FromSeconds(seconds);
    // Must come before the steps below: choosing a band measures from m_viewPos, and the flames
    // are tested against m_viewFrustum.
    SetView(camera, frustum);
    UpdateObjStatus();
    UpdateObjects(seconds, scaledSeconds);
    UpdateHeat(seconds);
    // Uses the wish flag that the previous frame's UpdateFlames left, then clears it for the
    // UpdateFlames below.
    UpdateFlameDist(seconds);
    g_Profiler.BeginScope(gcProfiler::Flame);
    UpdateFlames(seconds);
    g_Profiler.EndScope(gcProfiler::Flame);
    for (int i = 0; i < m_nDetectorCount; ++i) {
        m_pDetectors[i]->Update();
    }
    m_fTotalTime = SecondsSince(start);
}

void gcFireContMgr::Frame(float seconds, float scaledSeconds, const mOCS& camera, const mFrustum& frustum)
{
    // Update takes the same lock again, so the lock has to allow its holder to re-enter.
    const cAutoLock lock(m_lock);
    // While this is set, QueueOwnerSteps only stores containers and does not run their steps in
    // the middle of a loop.
    m_bInFrame = true;
    Update(seconds, scaledSeconds, camera, frustum);
    m_bInFrame = false;
    RunQueuedOwnerSteps();
}

void gcFireContMgr::QueueOwnerSteps(gcFireCont* container)
{
    const cAutoLock lock(m_lock);
    gcFireCont** const end = m_ppOwnerSteps + m_nOwnerStepCount;
    // A container waits in the queue at most once. The array is as long as the container array, so
    // there is a place for each container held.
    if (std::find(m_ppOwnerSteps, end, container) == end && m_nOwnerStepCount < m_nContainerCapacity) {
        m_ppOwnerSteps[m_nOwnerStepCount++] = container;
    }
    // Outside a frame the steps run at once, unless another container's steps are running; then
    // the loop in RunQueuedOwnerSteps reaches the new entry by itself.
    if (!m_bInFrame && m_pActing == nullptr) {
        RunQueuedOwnerSteps();
    }
}

void gcFireContMgr::ForgetOwnerSteps(const gcFireCont* container)
{
    const cAutoLock lock(m_lock);
    gcFireCont** const end = m_ppOwnerSteps + m_nOwnerStepCount;
    // std::remove keeps the order of the others, so they still run in the order in which they were
    // queued.
    m_nOwnerStepCount = static_cast<int32_t>(std::remove(m_ppOwnerSteps, end, container) - m_ppOwnerSteps);
    // The container may be leaving during its own steps, so the pointer to it must not stay
    // behind.
    if (m_pActing == container) {
        m_pActing = nullptr;
    }
}

// Taken from the front one by one: a container's steps may queue, remove or delete others.
void gcFireContMgr::RunQueuedOwnerSteps()
{
    while (m_nOwnerStepCount > 0) {
        gcFireCont* const container = m_ppOwnerSteps[0];
        // The entry leaves the queue before its steps run, so the container can queue itself
        // again. Shifting left by one is an overlap that std::copy permits.
        std::copy(m_ppOwnerSteps + 1, m_ppOwnerSteps + m_nOwnerStepCount, m_ppOwnerSteps);
        --m_nOwnerStepCount;
        m_pActing = container;
        // The container may be deleted by its own steps, so it is not used after this call.
        container->RunOwnerSteps();
        m_pActing = nullptr;
    }
}

void gcFireContMgr::SetView(const mOCS& camera, const mFrustum& frustum)
{
    m_viewPos = camera.origin;
    // Works on a copy, so the caller's frustum keeps its angles. Both angles are scaled before the
    // camera transform places the frustum in the world.
    mFrustum widened = frustum;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    widened.GetFOV(&horizontal, &vertical);
    widened.SetFOV(horizontal * kFrustumWidening, vertical * kFrustumWidening);
    m_viewFrustum.Xform(widened, camera);
}

void gcFireContMgr::UpdateObjStatus()
{
    if (!m_bMovable) {
        return;
    }
    for (int i = 0; i < m_nContainerCount; ++i) {
        gcFireCont* const container = m_ppContainers[i];
        container->UpdatePos();
        if (container->GetPosChanged()) {
            UpdateDetectorMembership(container);
        }
    }
}

void gcFireContMgr::UpdateObjects(float seconds, float scaledSeconds)
{
    for (int b = 0; b < m_nObjBandCount; ++b) {
        gcFireBand<gcFireCont>& band = m_objBands[b];
        const float period = band.GetPeriod().GetSeconds();
        const int visits = band.GetVisitsPerFrame(seconds);
        for (int n = 0; n < visits && band.GetHead() != nullptr; ++n) {
            gcFireCont* const container = band.GetHead()->GetValue();
            // Entries are sorted by due time, so when the head is not yet due, none behind it is.
            if (container->GetNextUpdateTime() > m_tNow) {
                break;
            }
            // The container is given the band's period, not the frame's, and the scaled period
            // keeps the frame's ratio: a period of 0.1 with seconds 0.02 and scaledSeconds 0.01
            // gives 0.05. Update must leave the container in its band, since its iterator is
            // erased next.
            container->Update(period, period * scaledSeconds / seconds);
            band.Erase(container->GetUpdateListIter());
            container->SetUpdateList(-1);
            container->SetUpdateListIter(nullptr);
            // Inserted again with a new due time, and perhaps into another band if the distance to
            // the view has changed.
            InsertObjectBand(container);
        }
    }
}

void gcFireContMgr::UpdateHeat(float seconds)
{
    const uint64_t start = cGetTimeTicks();
    for (int b = 0; b < m_nEmitBandCount; ++b) {
        gcFireBand<gcFireNode>& band = m_emitBands[b];
        const float period = band.GetPeriod().GetSeconds();
        const int visits = band.GetVisitsPerFrame(seconds);
        for (int n = 0; n < visits && band.GetHead() != nullptr; ++n) {
            gcFireNode* const node = band.GetHead()->GetValue();
            if (node->m_tNextEmitTime > m_tNow) {
                break;
            }
            if (node->m_bBurning && node->m_bEmitsHeat) {
                if (m_pSweepAndPrune != nullptr && node->m_nSweepAndPruneIdx >= 0) {
                    // The heat covers the whole period since the last visit: a rate of 50 with a
                    // period of 0.1 emits 5. Bands with longer periods thus emit less often but
                    // more at a time.
                    m_pSweepAndPrune->EmitHeat(node->m_nSweepAndPruneIdx, node->m_fHeatRate * period, node->GetPos(),
                                               node->m_fRadius);
                }
                if (g_FireMgr.IsDebugDrawHeat()) {
                    if (const gcViewport* const viewport = gcViewport::Get(0)) {
                        eSphereHelper(node->GetPos(), node->m_fRadius, kHeatSphereColour, 0)
                            .Cull(viewport->GetCamera().GetEngineCamera());
                    }
                }
            }
            band.Erase(node->m_emitIter);
            node->m_emitIter = nullptr;
            node->m_nEmitBand = -1;
            // Nodes that are not burning are inserted again too, so they keep their turn and emit
            // once they burn.
            InsertEmitBand(node);
        }
    }
    m_fEmitHeatTime = SecondsSince(start);
}

// The distance shrinks while the flames press on the budget and grows while there is room,
// only in a frame in which some node wanted a flame it did not get.
void gcFireContMgr::UpdateFlameDist(float seconds)
{
    const int budget = m_nFlameBudget;
    const int real = m_nRealFlameCount;
    if (m_nNodeCount != real && m_bFlameDistWanted) {
        // With a budget of 100 the distance shrinks above 90 flames, holds from 85 to 90, and
        // grows by 2 a second below 85, 10 below 70 and 30 below 40. At 95 flames and 0.02 seconds
        // the cut is 5 * 10 * 0.02 = 1, and no cut exceeds a tenth of the distance.
        if (real > budget - 10) {
            m_fFlameDist -= std::min(static_cast<float>(real - budget + 10) * 10.0f * seconds, m_fFlameDist * 0.1f);
        } else if (real < budget - 60) {
            m_fFlameDist += 30.0f * seconds;
        } else if (real < budget - 30) {
            m_fFlameDist += 10.0f * seconds;
        } else if (real < budget - 15) {
            m_fFlameDist += 2.0f * seconds;
        }
        // The square is what UpdateNodeFlame compares with, so it has to follow each change of the
        // distance.
        m_fFlameDistSq = m_fFlameDist * m_fFlameDist;
    }
    m_bFlameDistWanted = false;
}

void gcFireContMgr::UpdateFlames(float seconds)
{
    const uint64_t start = cGetTimeTicks();
    for (int b = 0; b < m_nEmitBandCount; ++b) {
        // UpdateNodeFlame makes and deletes flames but does not change the bands, so the list can
        // be walked directly.
        for (auto entry = m_emitBands[b].GetHead(); entry != nullptr; entry = entry->GetNext()) {
            UpdateNodeFlame(*entry->GetValue());
        }
    }
    // Runs after the nodes, so flames made in this frame get their first update now and deleted
    // ones are no longer in the array.
    for (int i = 0; i < m_nRealFlameCount; ++i) {
        m_ppRealFlames[i]->Update(seconds);
    }
    m_fFlameTime = SecondsSince(start);
}

void gcFireContMgr::UpdateNodeFlame(gcFireNode& node)
{
    if (!node.m_bHasFlame) {
        return;
    }
    // Flames that have faded out go first, which frees their share of the budget before a new
    // flame is considered.
    if (node.m_pFlame != nullptr && node.m_pFlame->GetOpactity() <= 0.0f) {
        DeleteFlame(node.m_pFlame);
    }
    if (node.m_pFadingFlame != nullptr && node.m_pFadingFlame->GetOpactity() <= 0.0f) {
        DeleteFlame(node.m_pFadingFlame);
    }
    // A node that has stopped burning keeps its flame, inactive, until the opacity check above
    // finds it at zero and deletes it.
    if (node.m_pFlame != nullptr && !node.m_bBurning) {
        node.m_pFlame->SetIsActive(false);
        if (node.m_pFadingFlame != nullptr) {
            node.m_pFadingFlame->SetIsActive(false);
        }
        return;
    }
    const bool visible = !m_viewFrustum.IsOutsideNoNearFar(node.GetPos(), node.m_fRadius);
    const bool roomVisible = node.m_pRoom == nullptr || node.m_pRoom->WasVisibleThisFrame();
    const bool seen = visible && roomVisible;
    const bool near = DistSqToView(node.GetPos()) < m_fFlameDistSq;
    if (node.m_pFlame == nullptr) {
        if (node.m_bBurning && seen) {
            // Both limits apply: the node must be within the flame distance and the budget must
            // have room. Failing either sets the wish flag that lets UpdateFlameDist adjust the
            // distance.
            if (near && m_nRealFlameCount < m_nFlameBudget) {
                node.m_pFlame = CreateFlame(node);
                // A fire that was already burning when it came into view starts at full opacity,
                // so it does not seem to ignite just then. A node already in view keeps the
                // opacity that Create gave its flame.
                if (node.m_pFlame != nullptr && !node.m_bWasVisible) {
                    node.m_pFlame->SetOpactity(1.0f);
                }
            } else {
                m_bFlameDistWanted = true;
            }
        }
    } else if (!seen) {
        // Nobody sees the node, so both flames go at once without fading, and their places are
        // free for nodes in view.
        DeleteFlame(node.m_pFlame);
        DeleteFlame(node.m_pFadingFlame);
    } else if (DistSqToView(node.GetPos()) > m_fFlameDistSq) {
        // Too far but in view: the flame is only made inactive, so it does not vanish abruptly,
        // and it becomes active again if the node comes back within the distance first.
        node.m_pFlame->SetIsActive(false);
        m_bFlameDistWanted = true;
    } else {
        node.m_pFlame->SetIsActive(true);
    }
    node.m_bWasVisible = seen;
    // When the node's template changes, the old flame becomes the fading one and a new flame takes
    // over. A flame that was still fading is dropped first, so a node holds at most two.
    if (node.m_pFlame != nullptr && node.m_pFlame->GetTemplate() != node.m_pFlameTemplate) {
        DeleteFlame(node.m_pFadingFlame);
        node.m_pFadingFlame = node.m_pFlame;
        node.m_pFadingFlame->SetIsActive(false);
        // The old flame still counts against the budget. With 64 flames and a budget of 64 the
        // node has only the fading flame until a later frame finds room.
        node.m_pFlame = m_nRealFlameCount < m_nFlameBudget ? CreateFlame(node) : nullptr;
    }
}

// A flame the pool cannot hold whole is not made: the node burns on without one, and the
// budget comes down to the flames there are, so the next frames do not try again.
gcFlame* gcFireContMgr::CreateFlame(const gcFireNode& node)
{
    gcFlame* flame = gcFlame::New(m_pPool, nullptr);
    if (flame != nullptr && !flame->Create(node.m_pFlameTemplate, node.m_localToWorld, true, m_pPool)) {
        delete flame;
        flame = nullptr;
    }
    if (flame == nullptr) {
        cLogWarn_("gcFireContMgr: [%s] has no room for more than [%i] flames; its budget is lowered.",
                  gcFireCont::GetTypeName(m_nKind), m_nRealFlameCount);
        m_nFlameBudget = m_nRealFlameCount;
        return nullptr;
    }
    // The flame knows its place in the array, so DeleteFlame needs no search.
    flame->SetMgrIdx(m_nRealFlameCount);
    // There is no bounds check here: callers first make sure that the count is below
    // m_nFlameBudget, which does not exceed the capacity.
    m_ppRealFlames[m_nRealFlameCount++] = flame;
    flame->SetIsActive(true);
    return flame;
}

// Takes the pointer by reference so that the node's own member is null afterwards; a null flame is
// ignored.
void gcFireContMgr::DeleteFlame(gcFlame*& flame)
{
    if (flame == nullptr) {
        return;
    }
    const int index = flame->GetMgrIdx();
    if (index >= 0 && index < m_nRealFlameCount && m_ppRealFlames[index] == flame) {
        RemoveSwapLast(m_ppRealFlames, m_nRealFlameCount, index);
        // Of 5 flames, deleting index 1 moves the one at 4 into place 1, and its stored index must
        // follow. Deleting index 4 moves nothing, and 4 < 4 is false.
        if (index < m_nRealFlameCount) {
            m_ppRealFlames[index]->SetMgrIdx(index);
        }
    }
    delete flame;
    flame = nullptr;
}

// ---- Drawing and statistics ----

void gcFireContMgr::DrawDebug(const eCamera& camera) const
{
    // With all three switches off it returns before taking the lock.
    if (!m_bDebugDraw && !g_FireMgr.IsDebugDrawObjects() && !g_FireMgr.IsDebugDrawHeat()) {
        return;
    }
    const cAutoLock lock(m_lock);
    for (int i = 0; i < m_nContainerCount; ++i) {
        m_ppContainers[i]->DrawDebug(camera);
    }
}

void gcFireContMgr::LogStats() const
{
    if (const char* const name = gcFireCont::GetTypeName(m_nKind)) {
        cLogInfo_("%s", name);
    }
    for (int i = 0; i < m_nObjBandCount; ++i) {
        const gcFireBand<gcFireCont>& band = m_objBands[i];
        // The first number of the pair is the band's peak, not its present count, so it shows how
        // close the band came to its capacity.
        cLogInfo_("Obj update dist: %f, Count: %d/%d", band.GetDistance(), band.GetPeak(), band.GetCapacity());
    }
    for (int i = 0; i < m_nEmitBandCount; ++i) {
        const gcFireBand<gcFireNode>& band = m_emitBands[i];
        cLogInfo_("Emit dist: %f, Count: %d/%d", band.GetDistance(), band.GetPeak(), band.GetCapacity());
    }
}
