#include "gcKernel/entity/controller/gcEntityController.h"

#include "gcKernel/entity/controller/gcEntityControllerCommonState.h"

#include <cmath>

template class cReflected<gcEntityController, cNamed>;

namespace {

// A movement scale this close to the desired one takes it exactly.
constexpr float kMovementScaleSnap = 0.001f;

mVec3 HeadingPitchRollOf(const mOCS& frame)
{
    mVec3 hpr {0.0f, 0.0f, 0.0f};
    frame.basis.GetHPR(&hpr.x, &hpr.y, &hpr.z);
    return hpr;
}

} // namespace

gcEntityController::gcEntityController(cBase* owner) : cReflected(owner) {}

// Stand-ins of the contract, built with the controllers.
gcEntityController::~gcEntityController() = default;
gcEntityController& gcEntityController::operator=(const gcEntityController& source)
{
    cNamed::operator=(source);
    m_pTemplate = source.m_pTemplate;
    m_nFlags = source.m_nFlags;
    return *this;
}
void gcEntityController::OnMemPoolReset(const cMemPool* pool, unsigned int flags)
{
    cNamed::OnMemPoolReset(pool, flags);
}
void gcEntityController::SetPhysicsController(const cType*) {}
void gcEntityController::ReleasePhysicsController() {}
void gcEntityController::ResetAttackState(cMemPool*) {}

gcEntity* gcEntityController::GetEntity() const { return gcEntity::Cast(GetOwner()); }

gcEntityControllerCommonState* gcEntityController::GetCommonState() const
{
    const gcEntity* const entity = GetEntity();
    return entity != nullptr ? entity->GetCommonControllerState() : nullptr;
}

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

// The attack record comes with the attacks: m_pAttackState stays null until then.
void gcEntityController::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cNamed::Reset(pool, full);
    }
    const gcEntity* const entity = GetEntity();
    const bool initial = entity != nullptr && entity->GetInitialController() == this;
    for (int machine = 0; machine < gcEntityControllerTemplate::kNumStateMachines; ++machine) {
        const cHandleT<gcStateMachine> stateMachine =
            m_pTemplate != nullptr ? m_pTemplate->GetStateMachine(machine) : cHandleT<gcStateMachine>();
        m_stateInfo[machine].Reset(stateMachine, initial ? entity->GetInitialState(machine) : gcStateRef());
    }
    if (gcEntityControllerCommonState* const common = GetCommonState()) {
        common->m_desiredRot = HeadingPitchRollOf(entity->GetLocalToWorld());
        if (m_pTemplate != nullptr) {
            common->m_rotDampening = m_pTemplate->GetRotDampening();
        }
    }
}

void gcEntityController::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcEntityController::Read(cFile& file, cMemPool* pool) { return ReadBlock(file, pool, kVersion, kVersion); }

void gcEntityController::Update(cTimeValue step)
{
    EaseMovementScale();
    const gcEntity* const entity = GetEntity();
    if (entity != nullptr && entity->IsLocallyControlled()) {
        UpdateStateMachine(gcEntityControllerTemplate::kHighLevel, step);
        UpdateStateMachine(gcEntityControllerTemplate::kLowLevel, step);
    }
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
    const float eased = (1.0f - dampening) * desired + dampening * m_fMovementScale;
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
        entity->SendSystemMessage(gcStateMessages::kDeactivate, true, gcEntity::kHighLowLevel);
    }
    if (gcEntityControllerCommonState* const common = GetCommonState()) {
        common->m_nFlags &= ~gcEntityControllerCommonState::kNavMeshPosCurrent;
    }
}

// The current animation is played again from its start once animations come with the
// controllers' animation configs.
void gcEntityController::OnSelected()
{
    gcEntity* const entity = GetEntity();
    if (entity == nullptr) {
        return;
    }
    if (gcEntityControllerCommonState* const common = GetCommonState()) {
        common->m_desiredRot = HeadingPitchRollOf(entity->GetLocalToWorld());
    }
    entity->SendSystemMessage(gcStateMessages::kStateMachineEnter, false, gcEntity::kLowHighLevel);
}

void gcEntityController::OnDeselected()
{
    if (gcEntity* const entity = GetEntity()) {
        entity->SendSystemMessage(gcStateMessages::kStateMachineExit, false, gcEntity::kLowHighLevel);
    }
}

// The attack helpers and the nav-mesh check come with attacks and movement.
void gcEntityController::OnSnappedTo(const mOCS& frame, bool resetVelocity)
{
    gcEntity* const entity = GetEntity();
    if (entity == nullptr) {
        return;
    }
    if (gcEntityControllerCommonState* const common = GetCommonState()) {
        common->m_desiredRot = HeadingPitchRollOf(entity->GetLocalToWorld());
        common->m_nFlags &= ~gcEntityControllerCommonState::kNavMeshPosCurrent;
        common->m_navMeshPos.navMesh = cHandleT<eNavMesh>();
        common->m_netPosition = frame.origin;
    }
    entity->GetModel().SnapControllerTo(frame, resetVelocity);
}
