/*
 * Tracks an entity's active attack, its queued follow-ups and the targets already hit, and sweeps
 * spheres to find new hits. Begin, Chain and HandleNextAttack put their choice in the queued slot,
 * while hit tests work on m_pAttack. Inside the collide window, QueryHits sweeps each helper from
 * its recorded position to the present one, RememberHit filters repeats and RunHitEvents runs the
 * scripts. QueryHits does not record the new positions, so the controller must refresh
 * m_helperPositions between tests. Scripts may change this state, so m_pAttack is compared again
 * after they run.
 */
#include "gcKernel/entity/controller/gcEntityAttackState.h"

#include "gcKernel/entity/controller/gcEntityAttack.h"
#include "gcKernel/entity/controller/gcSurface.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"

#include "eRuntime/collision/query/eSphereCast.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/system/eConfigBase.h"

#include "mAlgebra/mOCS.h"

#include <algorithm>
#include <cstdint>

namespace {

// A window time rounded to the nearest multiple of the update step, halves rounding up; the
// time itself for a step that is not positive.
int64_t RoundToStep(cTimeValue time, int64_t step)
{
    if (step <= 0) {
        return time;
    }
    // With step 10, time 25 becomes 30. Time -26 shifts to -21, where division truncates to -2,
    // and the negative remainder corrects it to -3, giving -30.
    const int64_t shifted = static_cast<int64_t>(time) + step / 2;
    const int64_t quotient = shifted / step - (shifted % step < 0 ? 1 : 0); // floor
    return quotient * step;
}

bool IsInCollideWindow(const gcEntityAttack& attack, cTimeValue playTime)
{
    const int64_t step = static_cast<int>(eConfigBase::GetUpdateTime());
    // The start is excluded and the stop included: with step 10, a window of 23 to 47 rounds to 20
    // and 50, so play times 30, 40 and 50 are tested but 20 is not.
    return RoundToStep(attack.GetStartCollide(), step) < playTime && playTime <= RoundToStep(attack.GetStopCollide(), step);
}

int CountHelpers(const gcEntityAttack& attack)
{
    // The cap keeps indexes inside the position arrays, which hold kMaxHelpers entries.
    return std::min(attack.GetHelpers().GetSize(), gcEntityAttackState::kMaxHelpers);
}

// The first active child of entity (in its child ring) that finds node, its frame in out.
bool FindOnAttached(const gcEntity& entity, const cName& node, mOCS* out)
{
    gcEntity* children[gcEntity::kMaxChildWalk];
    const int count = entity.CollectChildren(children);
    for (int i = 0; i < count; ++i) {
        const gcEntity& child = *children[i];
        if (child.GetParent() == &entity && child.IsActive() && child.GetNodeToWorld(node, true, out)) {
            return true;
        }
    }
    return false;
}

// Looks for the node on the entity's own model first, then on attached children if the helper
// allows it. An empty node name means the model's origin.
mVec3 HelperPosition(const gcEntity& entity, const gcEntityAttackHelper& helper)
{
    const eDynamicModel& model = entity.GetModel();
    const cName& node = helper.GetNode();
    if (node.IsEmpty()) {
        return model.GetLocalToWorld().origin;
    }
    const int index = model.GetSubObjectIndex(node, 0);
    mOCS frame;
    if (index < 0 && helper.SearchesAttached() && FindOnAttached(entity, node, &frame)) {
        return frame.origin;
    }
    model.GetSubObjectToWorld(index, &frame); // a missing node gives the model's own frame
    return frame.origin;
}

} // namespace

// Also forgets past hits and reopens cancelled branches. The helper positions are left as they
// are.
void gcEntityAttackState::ClearAttack()
{
    m_pAttack = nullptr;
    m_pQueuedAttack = nullptr;
    std::fill(std::begin(m_pChain), std::end(m_pChain), nullptr);
    m_nClosedChains = 0;
    std::fill(std::begin(m_pHit), std::end(m_pHit), nullptr);
}

// Without force, only an active attack blocks the request; one that is merely queued is replaced.
// The new attack waits in the queued slot and is not active yet.
bool gcEntityAttackState::Begin(const gcEntityAttack* attack, bool force)
{
    if (attack == nullptr || (!force && m_pAttack != nullptr)) {
        return false;
    }
    ClearAttack();
    m_pQueuedAttack = attack;
    return true;
}

void gcEntityAttackState::Chain(const gcEntityAttack* attack, int branch)
{
    if (!IsChainBranch(branch)) {
        return;
    }
    // With no active attack there is nothing to follow, so the attack is queued at once and the
    // branch no longer matters.
    if (m_pAttack == nullptr) {
        ClearAttack();
        m_pQueuedAttack = attack;
    } else if ((m_nClosedChains & (1u << branch)) == 0) {
        m_pChain[branch] = attack;
    }
}

void gcEntityAttackState::Cancel(int branch)
{
    if (IsChainBranch(branch)) {
        m_pChain[branch] = nullptr;
        // Closing the branch makes later Chain calls on it do nothing until ClearAttack.
        // Cancelling branch 1 sets bit value 2, and branch 0 stays open.
        m_nClosedChains |= 1u << branch;
    }
}

// Entries for null helpers and those past the helper count are not written, so the caller must
// give them a value beforehand.
void gcEntityAttackState::GetHelperPositions(const gcEntity& entity, mVec3 out[kMaxHelpers]) const
{
    if (m_pAttack == nullptr) {
        return;
    }
    const int count = CountHelpers(*m_pAttack);
    for (int i = 0; i < count; ++i) {
        if (const gcEntityAttackHelper* const helper = m_pAttack->GetHelpers()[i]) {
            out[i] = HelperPosition(entity, *helper);
        }
    }
}

void gcEntityAttackState::QueryHits(gcEntity& entity, cTimeValue playTime)
{
    const gcEntityAttack* const attack = m_pAttack;
    if (attack == nullptr || !entity.IsLocallyControlled() || !IsInCollideWindow(*attack, playTime)) {
        return;
    }
    mVec3 current[kMaxHelpers];
    // Starting from the recorded positions keeps the entries that GetHelperPositions skips
    // defined.
    std::copy(std::begin(m_helperPositions), std::end(m_helperPositions), current);
    GetHelperPositions(entity, current);
    eDynamicModel& model = entity.GetModel();
    const int count = CountHelpers(*attack);
    for (int i = 0; i < count; ++i) {
        const gcEntityAttackHelper* const helper = attack->GetHelpers()[i];
        if (helper == nullptr) {
            continue;
        }
        eSphereCast cast(m_helperPositions[i], current[i], helper->GetRadius(), attack->GetSurfaceMask(), 0);
        // The entity's own model is excluded, since its helpers usually lie on or inside it.
        cast.AddIgnoreGeom(model.GetRoot());
        cast.SetIgnoreSoft(!attack->HitsSoftSurfaces());
        if (!cast.Intersect(model.GetWorld(), model.GetPrimaryRoom())) {
            continue;
        }
        cBase* const target = cast.hit.geom != nullptr ? cast.hit.geom->GetOwner() : nullptr;
        // The target is remembered before its events run. A false result from RunHitEvents means
        // the attack is no longer the active one, so the remaining helpers are dropped too.
        if (RememberHit(target) && !RunHitEvents(entity, *attack, cast.hit, helper->GetRadius(), target)) {
            return;
        }
    }
}

bool gcEntityAttackState::RememberHit(cBase* target)
{
    if (target == nullptr) {
        return true; // not remembered: it is hit again on later frames
    }
    // Slots fill from the front, so reaching a null one shows that the target is new.
    for (cBase*& slot : m_pHit) {
        if (slot == nullptr) {
            slot = target;
            return true;
        }
        if (slot == target) {
            return false;
        }
    }
    m_pHit[0] = target; // the oldest remembered target is forgotten
    return true;
}

// Runs the surface's touch event first and the attack's hit event second. Returns false once the
// attack under test is no longer active.
bool gcEntityAttackState::RunHitEvents(gcEntity& entity, const gcEntityAttack& attack, const eRayHit& hit,
                                       float radius, cBase* target)
{
    mOCS contact;
    contact.basis.SetDir(hit.normal);
    // Steps back along the normal by the radius: a hit position at height 2 with an upward normal
    // and radius 0.5 gives a contact at height 1.5.
    contact.origin.AddScaled(hit.position, hit.normal, -radius); // on the touched surface
    gcEventParams params(&entity, target, &contact);
    gcEventStackData data;
    if (attack.GeneratesSurfaceTouch()) {
        if (gcSurface* const surface = gcSurface::FromHandle(hit.surface)) {
            // The same data goes on to the hit event below, which therefore also sees this
            // parameter.
            attack.GetSurfaceParameter().GetSubObject(&data.enumParams[0]);
            surface->GetOnTouchedAttack().Apply(params, data);
        }
    }
    // A script that ended the attack (or began another) ends this attack's test.
    if (m_pAttack != &attack) {
        return false;
    }
    attack.GetOnHit().Apply(params, data);
    return m_pAttack == &attack;
}

// Picks the follow-up when an attack is over. The lowest open branch with an attack wins, so
// chains of null and B yield B. A null result means no follow-up, and the state is then fully
// cleared.
const gcEntityAnimationConfig* gcEntityAttackState::HandleNextAttack(gcEntity& /*entity*/)
{
    const gcEntityAttack* next = nullptr;
    for (int branch = 0; branch < kNumChains && next == nullptr; ++branch) {
        if ((m_nClosedChains & (1u << branch)) == 0) {
            next = m_pChain[branch];
        }
    }
    // Clearing must come after the choice, because it wipes the chains, and before queueing,
    // because it wipes the queued slot as well.
    ClearAttack();
    if (next == nullptr) {
        return nullptr;
    }
    m_pQueuedAttack = next;
    return &next->GetAnimationConfig();
}
