/*
 * Keeps a controller's state machines, movement scale, attack record and physics flag in step with
 * the entity that owns it. Reset builds this state from the template, and Update then eases the
 * scale and, for a locally controlled entity, runs the state machines. Selection, activation and
 * snapping hooks pass changes on to scripts and to the common state, which belongs to the entity
 * and not to one controller. Entity, template and attack record may all be absent, so methods test
 * for them before use.
 */
#include "gcKernel/entity/controller/gcEntityController.h"

#include "gcKernel/entity/controller/gcControllerAngles.h"
#include "gcKernel/entity/controller/gcEntityAnimationConfig.h"
#include "gcKernel/entity/controller/gcEntityAttack.h"
#include "gcKernel/entity/controller/gcEntityAttackState.h"
#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/memory/cMemPoolAllocated.h"

#include <cmath>
#include <new>

template class cReflected<gcEntityController, cNamed>;

namespace {

// A movement scale this close to the desired one takes it exactly.
constexpr float kMovementScaleSnap = 0.001f;

// Whether the current, queued or a chain attack of attack is about to go with pool.
bool HoldsAttackOf(const gcEntityAttackState& attack, const cMemPool* pool, unsigned int flags)
{
    const gcEntityAttack* const held[] = {attack.m_pAttack, attack.m_pQueuedAttack, attack.m_pChain[0],
                                          attack.m_pChain[1]};
    // The list above names the chain slots by hand. Raising kNumChains without extending it would
    // leave a chain attack unchecked when its pool goes.
    static_assert(gcEntityAttackState::kNumChains == 2);
    for (const gcEntityAttack* const each : held) {
        if (each != nullptr && cObject::WillBeDeleted(each, pool, flags)) {
            return true;
        }
    }
    return false;
}

} // namespace

gcEntityController::gcEntityController(cBase* owner) : cReflected(owner) {}

gcEntityController::~gcEntityController() { DeleteAttackState(); }

// The attack record is each controller's own: a shared one would be freed twice.
gcEntityController& gcEntityController::operator=(const gcEntityController& source)
{
    // m_pAttackState is deliberately not assigned, so this controller keeps the record it had. The
    // animation configs are copied as plain pointers and stay shared with the source.
    cNamed::operator=(source);
    m_pTemplate = source.m_pTemplate;
    m_nFlags = source.m_nFlags;
    m_nAnimSequence = source.m_nAnimSequence;
    for (int machine = 0; machine < gcEntityControllerTemplate::kNumStateMachines; ++machine) {
        m_stateInfo[machine] = source.m_stateInfo[machine];
    }
    m_pCurrentAnimation = source.m_pCurrentAnimation;
    m_pNextAnimation = source.m_pNextAnimation;
    m_tNextAnimationStart = source.m_tNextAnimationStart;
    m_replication = source.m_replication;
    m_fMovementScale = source.m_fMovementScale;
    m_tNavMeshSearch = source.m_tNavMeshSearch;
    return *this;
}

// Drops pointers to animation configs and attacks that are about to be deleted with the pool, so
// later updates cannot follow them.
void gcEntityController::OnMemPoolReset(const cMemPool* pool, unsigned int flags)
{
    cNamed::OnMemPoolReset(pool, flags);
    const char* const poolName = pool != nullptr ? pool->GetName() : "???";
    const gcEntity* const entity = GetEntity();
    const char* const entityName = entity != nullptr ? entity->GetName() : "???";
    // Iterates over the addresses of the members, since the members themselves have to be set to
    // null.
    for (const gcEntityAnimationConfig** config : {&m_pCurrentAnimation, &m_pNextAnimation}) {
        if (*config != nullptr && cObject::WillBeDeleted(*config, pool, flags)) {
            cLogWarn_("MemPool [%s] containing Animation Config for entity [%s] is being deleted.", poolName,
                      entityName);
            *config = nullptr;
        }
    }
    if (m_pAttackState != nullptr && HoldsAttackOf(*m_pAttackState, pool, flags)) {
        cLogWarn_("MemPool [%s] containing Custom Attack for entity [%s] is being deleted.", poolName, entityName);
        // One doomed attack clears the whole state, including slots whose attacks would survive.
        // The record itself remains for later attacks.
        m_pAttackState->ClearAttack();
    }
}

// Null when the owner does not cast to an entity.
gcEntity* gcEntityController::GetEntity() const { return gcEntity::Cast(GetOwner()); }

gcEntityControllerCommonState* gcEntityController::GetCommonState() const
{
    const gcEntity* const entity = GetEntity();
    return entity != nullptr ? entity->GetCommonControllerState() : nullptr;
}

// The machine indexes m_stateInfo without a check, so it must be a valid one.
float gcEntityController::Send(gcControllerStateMachine machine, const gcEnumEntryRef& message,
                               const gcEventParams& params, const gcEventStackData& stack)
{
    return m_stateInfo[machine].Send(message, params, stack);
}

bool gcEntityController::IsSending() const
{
    return m_stateInfo[gcEntityControllerTemplate::kLowLevel].IsSending() ||
           m_stateInfo[gcEntityControllerTemplate::kHighLevel].IsSending();
}

bool gcEntityController::IsCurrentController() const
{
    const gcEntity* const entity = GetEntity();
    return entity != nullptr && entity->GetPrimaryController() == this;
}

// Can be repeated: a partial reset skips the cNamed part but still rebuilds the state machines,
// desired rotation and attack record.
void gcEntityController::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cNamed::Reset(pool, full);
    }
    const gcEntity* const entity = GetEntity();
    // Only the entity's initial controller starts in the states set on the entity; another one
    // gets an empty state reference. This also implies a non-null entity, which the lookup below
    // depends on.
    const bool initial = entity != nullptr && entity->GetInitialController() == this;
    for (int machine = 0; machine < gcEntityControllerTemplate::kNumStateMachines; ++machine) {
        // Without a template the machine is null, and UpdateStateMachine then skips it.
        const cHandleT<gcStateMachine> stateMachine =
            m_pTemplate != nullptr ? m_pTemplate->GetStateMachine(machine) : cHandleT<gcStateMachine>();
        m_stateInfo[machine].Reset(stateMachine, initial ? entity->GetInitialState(machine) : gcStateRef());
    }
    if (gcEntityControllerCommonState* const common = GetCommonState()) {
        // A common state is obtained through the entity, so entity cannot be null here. Taking the
        // present rotation as the desired one leaves nothing to turn towards after a reset.
        common->m_desiredRot = gcControllerAngles::HeadingPitchRollOf(entity->GetLocalToWorld());
        if (m_pTemplate != nullptr) {
            common->m_rotDampening = m_pTemplate->GetRotDampening();
        }
    }
    ResetAttackState(pool);
}

// Makes the attack record match the template: deleted when there are no attack sets, created when
// there are some and a pool is given. An existing record is kept with its contents.
void gcEntityController::ResetAttackState(cMemPool* pool)
{
    const bool wantsAttacks = m_pTemplate != nullptr && m_pTemplate->GetAttackSets().GetSize() > 0;
    if (!wantsAttacks) {
        DeleteAttackState();
        return;
    }
    if (m_pAttackState != nullptr || pool == nullptr) {
        return;
    }
    static_assert(alignof(gcEntityAttackState) <= 16);
    void* const memory = pool->GetAllocator()->Malloc(sizeof(gcEntityAttackState), 16, __FILE__, __LINE__);
    // If allocation fails the pointer stays null, and attack requests are then refused just as for
    // a controller without attacks.
    m_pAttackState = memory != nullptr ? new (memory) gcEntityAttackState() : nullptr;
}

void gcEntityController::DeleteAttackState()
{
    if (m_pAttackState != nullptr) {
        // Placement new built the record, so its destructor is called by hand. The pointer is
        // nulled afterwards, which makes a second call harmless.
        m_pAttackState->~gcEntityAttackState();
        cGlobalDelete(m_pAttackState);
        m_pAttackState = nullptr;
    }
}

void gcEntityController::Update(cTimeValue step)
{
    EaseMovementScale();
    const gcEntity* const entity = GetEntity();
    if (entity != nullptr && entity->IsLocallyControlled()) {
        // The high level runs first, so the low level sees its changes in the same update.
        UpdateStateMachine(gcEntityControllerTemplate::kHighLevel, step);
        UpdateStateMachine(gcEntityControllerTemplate::kLowLevel, step);
    }
    // Advances even for entities that are not locally controlled.
    m_tNavMeshSearch += step;
}

// The dampening is a retention per update, so the step does not enter.
void gcEntityController::EaseMovementScale()
{
    const gcEntityControllerCommonState* const common = GetCommonState();
    if (common == nullptr || m_pTemplate == nullptr) {
        return;
    }
    const float dampening = m_pTemplate->GetMovementScaleDampening();
    const float desired = common->m_fDesiredMoveScale;
    // With dampening 0.9, desired 1 and scale 0, the first update gives 0.1 and the second 0.19.
    // Dampening 0 takes the desired scale at once, while 1 holds the present one.
    const float eased = (1.0f - dampening) * desired + dampening * m_fMovementScale;
    // Without the snap the scale would creep towards the desired value and could stay slightly off
    // it.
    m_fMovementScale = std::fabs(eased - desired) <= kMovementScaleSnap ? desired : eased;
}

// A machine whose last "StateUpdate" found no handler and whose timer does not run has
// nothing to do.
void gcEntityController::UpdateStateMachine(gcControllerStateMachine machine, cTimeValue step)
{
    gcStateInfo& info = m_stateInfo[machine];
    if (info.GetStateMachine() == nullptr) {
        return;
    }
    // A negative next timer means none is running. Both conditions are needed, because a pending
    // timer must still be advanced when there is no update handler.
    if ((info.GetFlags() & gcStateInfo::kFlag_NoUpdateHandler) != 0 && info.GetNextTimer() < 0) {
        return;
    }
    const gcEventParams params(GetEntity(), nullptr, nullptr);
    info.Update(step, params, gcEventStackData());
}

void gcEntityController::OnActivated()
{
    if (gcEntity* const entity = GetEntity()) {
        entity->SendSystemMessage(gcStateMessages::kActivate, true, gcEntity::kLowHighLevel);
    }
}

void gcEntityController::OnDeactivated()
{
    if (gcEntity* const entity = GetEntity()) {
        // Deactivation names the levels in the reverse order of activation.
        entity->SendSystemMessage(gcStateMessages::kDeactivate, true, gcEntity::kHighLowLevel);
    }
    if (gcEntityControllerCommonState* const common = GetCommonState()) {
        // The position flag lives in the shared common state, so it is cleared here to keep it
        // from being taken as current later.
        common->m_nFlags &= ~gcEntityControllerCommonState::kNavMeshPosCurrent;
    }
}

void gcEntityController::OnSelected()
{
    gcEntity* const entity = GetEntity();
    if (entity == nullptr) {
        return;
    }
    if (m_pCurrentAnimation != nullptr) {
        // The config this controller kept from earlier is restarted from time 0.
        entity->GetModel().PlayAnimation(m_pCurrentAnimation->GetAnimation(), cTimeValue(0));
    }
    if (gcEntityControllerCommonState* const common = GetCommonState()) {
        // Another controller may have left its own desired rotation in the common state, so it is
        // replaced before the enter message reaches any script.
        common->m_desiredRot = gcControllerAngles::HeadingPitchRollOf(entity->GetLocalToWorld());
    }
    entity->SendSystemMessage(gcStateMessages::kStateMachineEnter, false, gcEntity::kLowHighLevel);
}

void gcEntityController::OnDeselected()
{
    if (gcEntity* const entity = GetEntity()) {
        entity->SendSystemMessage(gcStateMessages::kStateMachineExit, false, gcEntity::kLowHighLevel);
    }
}

void gcEntityController::OnSnappedTo(const mOCS& frame, bool resetVelocity)
{
    gcEntity* const entity = GetEntity();
    if (entity == nullptr) {
        return;
    }
    if (gcEntityControllerCommonState* const common = GetCommonState()) {
        common->m_desiredRot = gcControllerAngles::HeadingPitchRollOf(entity->GetLocalToWorld());
        if (m_pAttackState != nullptr && m_pAttackState->m_pAttack != nullptr) {
            m_pAttackState->GetHelperPositions(*entity, m_pAttackState->m_helperPositions);
        }
        common->m_nFlags &= ~gcEntityControllerCommonState::kNavMeshPosCurrent;
        // The old binding is dropped before CheckNavMeshBinding runs, so the check does not start
        // from the mesh left behind.
        common->m_navMeshPos.navMesh = cHandleT<eNavMesh>();
        CheckNavMeshBinding();
        common->m_netPosition = frame.origin;
    }
    // The model is snapped even when the entity has no common state.
    entity->GetModel().SnapControllerTo(frame, resetVelocity);
}

// ---- The physics controller ----

void gcEntityController::SetPhysicsController(const cType* type)
{
    gcEntity* const entity = GetEntity();
    if (entity == nullptr) {
        return;
    }
    m_nFlags &= ~kPhysicsBased;
    eDynamicModel& model = entity->GetModel();
    if (model.GetTemplate() != nullptr && model.SetPhysicsController(type) && type != nullptr) {
        m_nFlags |= kPhysicsBased;
    }
}

void gcEntityController::ReleasePhysicsController()
{
    // The flag is cleared even if there is no entity or model template to act on.
    m_nFlags &= ~kPhysicsBased;
    gcEntity* const entity = GetEntity();
    if (entity != nullptr && entity->GetModel().GetTemplate() != nullptr) {
        entity->GetModel().SetPhysicsController(nullptr);
    }
}
