/*
 * Ties an owner object to the fire simulation as a container with bounds, a flame count and a heat
 * total. Register enters it with the manager of its type and with the sweep-and-prune finder,
 * whose index QueryHeat later uses to collect heat from overlapping containers. UpdatePos follows
 * the owner's frame and reports moves to g_FireMgr. The first flame and the loss of the last one
 * are posted to the owner as messages.
 */
#include "gcKernel/fire/gcFireCont.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireContMgr.h"
#include "gcKernel/fire/gcFireContTemplate.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcSweepAndPrune.h"

#include "eRuntime/editor/eBoxHelper.h"

#include <algorithm>

template class cReflected<gcFireCont, cBase>;

namespace {

// Keeps the box from collapsing to a point when the owner's radius is zero.
constexpr float kLeastOwnerRadius = 0.001f; // metres
constexpr unsigned int kDebugBoxColour = 0xFFFFFFFFu;

// Indexed by the container type, so the order must match the type values.
const char* const kTypeNames[gcFireCont::kNumTypes] = {
    "Dynamic Object", "Explodeable", "Fire Path", "Fire Spreader", "Gas Jet", "Human", "Surface",
};

} // namespace

gcFireCont::gcFireCont(cBase* owner) : cReflected(owner)
{
    m_bounds.SetEmpty();
    if (const gcEntity* const entity = GetEntity()) {
        // UpdatePos compares against this frame, so an owner that stays put after construction
        // does not count as moved.
        m_localToWorld = entity->GetLocalToWorld();
        SetBoundsAroundOwner();
    }
}

void gcFireCont::SetBoundsAroundOwner()
{
    const gcEntity* const entity = GetEntity();
    if (entity == nullptr) {
        return;
    }
    const mVec3& centre = entity->GetLocalToWorld().origin;
    // The box is a cube around the owner's origin: a radius of 2 gives sides of 4, and a radius of
    // 0 gives sides of 0.002.
    const float reach = std::max(entity->GetRadius(), kLeastOwnerRadius);
    mVec3 low;
    mVec3 high;
    low.Sub(centre, mVec3(reach));
    high.Add(centre, mVec3(reach));
    m_bounds.Set(low, high);
}

const char* gcFireCont::GetTypeName(int type)
{
    // Both ends are checked before the table is indexed; -1 and kNumTypes give null.
    return type >= 0 && type < kNumTypes ? kTypeNames[type] : nullptr;
}

gcEntity* gcFireCont::GetEntity() const
{
    return gcEntity::Cast(GetOwner());
}

void gcFireCont::SetTemplate(const cHandleT<gcFireContTemplate>& fireTemplate, bool reset)
{
    m_pTemplate = fireTemplate.Get();
    if (reset) {
        Reset(cMemPool::GetPoolFromPtr(this), true);
    }
}

void gcFireCont::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cBase::Reset(pool, full);
    }
}

// Copies everything from source, then puts back the fields that tie this object to its manager,
// finder and update list. Without that, this object would carry the source's finder index and list
// position, and Unregister would remove the wrong entry. The flame count is cleared because the
// copied one counts the source's flames.
void gcFireCont::AssignKeepingRegistration(const gcFireCont& source)
{
    gcFireContMgr* const manager = m_pFireContMgr;
    const int finderIndex = m_nSweepAndPruneIdx;
    const auto updateEntry = m_updateListIter;
    const int updateList = m_nUpdateList;
    const cTimeValue nextUpdate = m_tNextUpdateTime;
    *this = source;
    m_pFireContMgr = manager;
    m_nSweepAndPruneIdx = finderIndex;
    m_updateListIter = updateEntry;
    m_nUpdateList = updateList;
    m_tNextUpdateTime = nextUpdate;
    ClearFlameCount();
}

bool gcFireCont::HasTemplateOf(const cType* type) const
{
    return m_pTemplate != nullptr && m_pTemplate->IsA(type);
}

void gcFireCont::RequestOwnerSteps()
{
    // Before registration there is no manager of its own, so the one for its type takes the
    // request. If that does not exist either, the steps run at once.
    gcFireContMgr* const manager = m_pFireContMgr != nullptr ? m_pFireContMgr : g_FireMgr.GetManager(GetTypeEnum());
    if (manager != nullptr) {
        manager->QueueOwnerSteps(this);
    } else {
        RunOwnerSteps();
    }
}

// ---- Registration ----

void gcFireCont::Register(EType type)
{
    // Set first because RequestOwnerSteps and Unregister find the type's manager through it.
    SetType(type);
    // Held across both additions, as it is across both removals in Unregister.
    const cAutoLock lock(g_FireMgr.GetLock());
    if (gcFireContMgr* const manager = g_FireMgr.GetManager(type)) {
        manager->AddObject(this);
    }
    if (gcSweepAndPrune* const finder = g_FireMgr.GetSweepAndPrune()) {
        m_nSweepAndPruneIdx = finder->AddObject(m_bounds, this);
    }
}

void gcFireCont::Unregister()
{
    const cAutoLock lock(g_FireMgr.GetLock());
    if (m_pFireContMgr != nullptr) {
        m_pFireContMgr->RemoveObject(this);
        m_pFireContMgr = nullptr;
    } else if (gcFireContMgr* const kindManager = g_FireMgr.GetManager(GetTypeEnum())) {
        // A container that was never added can still have steps queued with its type's manager
        // through RequestOwnerSteps; they must be dropped before the object goes away.
        kindManager->ForgetOwnerSteps(this);
    }
    gcSweepAndPrune* const finder = g_FireMgr.GetSweepAndPrune();
    if (finder != nullptr && m_nSweepAndPruneIdx >= 0) {
        finder->RemoveObject(m_nSweepAndPruneIdx);
    }
    // A negative index means not in the finder, so a second Unregister removes nothing there and
    // QueryHeat returns early.
    m_nSweepAndPruneIdx = -1;
}

// ---- Flames and the owner's messages ----

void gcFireCont::AddFlame(float heat)
{
    m_fHeatTotal += heat;
    // Only the step from 0 to 1 ignites. Two flames added and then both removed give one ignite
    // and one extinguish message.
    if (++m_nFlameCount == 1) {
        OnIgnite();
    }
}

void gcFireCont::RemoveFlame(float heat)
{
    // The caller must pass the heat it gave to AddFlame, or the total drifts from the flames still
    // counted.
    m_fHeatTotal -= heat;
    if (--m_nFlameCount == 0) {
        OnExtinquish();
    }
}

// Posted, not sent: the owner's scripts run at the next map update, outside the fire walks
// that count flames, so that a script that adds or removes containers cannot break them.
void gcFireCont::OnIgnite()
{
    PostToOwner(gcStateMessages::kFcOnIgnite);
}

void gcFireCont::OnExtinquish()
{
    PostToOwner(gcStateMessages::kFcOnExtinguish);
}

void gcFireCont::PostToOwner(gcStateMessages::gcSystemMessage message)
{
    if (gcEntity* const entity = GetEntity()) {
        gcEventParams params;
        entity->Post(true, gcEntity::kLowHighLevel, message, params, gcEventStackData());
    }
}

// ---- Movement ----

// Compared value by value, so that a NaN always counts as a move.
bool gcFireCont::IsAtOwnerFrame(const mOCS& ownerFrame) const
{
    return m_localToWorld == ownerFrame;
}

void gcFireCont::UpdatePos()
{
    const gcEntity* const entity = GetEntity();
    if (entity == nullptr) {
        return;
    }
    const mOCS& ownerFrame = entity->GetLocalToWorld();
    if (IsAtOwnerFrame(ownerFrame)) {
        // The flag describes the latest call alone, so a pass without movement clears it.
        m_bPosChanged = false;
        return;
    }
    m_bPosChanged = true;
    // Stored before the two notifications, so that both already see the new frame.
    m_localToWorld = ownerFrame;
    OnEntityMoved();
    g_FireMgr.OnObjectMoved(this);
}

// ---- Heat from the neighbours, debug drawing ----

void gcFireCont::QueryHeat(float seconds)
{
    const gcFireContMgr* const manager = m_pFireContMgr;
    gcSweepAndPrune* const finder = manager != nullptr ? manager->GetSweepAndPrune() : nullptr;
    // Without a manager or a finder index there are no overlaps to ask for, and no heat is
    // received.
    if (finder == nullptr || m_nSweepAndPruneIdx < 0) {
        return;
    }
    cBase* emitters[kMaxQueriedEmitters];
    // The type filter is what makes the static_cast below valid. The array size caps how many
    // emitters can give heat in one call.
    const int count = finder->GetOverlaps(m_nSweepAndPruneIdx, emitters, kMaxQueriedEmitters, gcFireCont::Type());
    for (int i = 0; i < count; ++i) {
        // The neighbour does the emitting, so each kind of container can decide what it gives to
        // this one.
        static_cast<gcFireCont*>(emitters[i])->EmitHeatTo(this, seconds);
    }
}

void gcFireCont::DrawDebug(const eCamera& camera) const
{
    // Drawn if either the container's own manager or the global switch asks for it, so an
    // unregistered container depends on the global one.
    const bool kindDrawn = m_pFireContMgr != nullptr && m_pFireContMgr->IsDebugDrawEnabled();
    if (kindDrawn || g_FireMgr.IsDebugDrawObjects()) {
        eBoxHelper(m_bounds, kDebugBoxColour, 0).Cull(camera);
    }
}
