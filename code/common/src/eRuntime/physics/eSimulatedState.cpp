#include "eRuntime/physics/eSimulatedState.h"

#include "eRuntime/physics/controller/eSimulatedController.h"
#include "eRuntime/physics/eCollisionPair.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/physics/eRigidBodyState.h"

namespace {

constexpr unsigned int kSleepingSimulated = eRigidBodyState::kSimulated | eRigidBodyState::kAsleep;

// The states woken whose pairs are still to be visited, newest first, and whether a wake is
// already walking them: a wake that reaches further bodies (also through the pairs it
// collides) queues them here for the outermost wake to visit. Main thread only.
eSimulatedState* s_pPendingWakes = nullptr;
bool s_bWaking = false;

// The world moves a controller between its rings when the sleep of its bodies changed.
void UpdateRingOf(eSimulatedController* controller)
{
    ePhysics* const physics = ePhysics::Get();
    if (controller != nullptr && physics != nullptr) {
        physics->UpdateController(controller);
    }
}

} // namespace

void eSimulatedState::UpdateSleeping()
{
    const bool still = m_pBody != nullptr && m_pBody->GetLinearVelocity().Length() < kStillLinearSpeed &&
                       m_pBody->GetAngularVelocity().Length() < kStillAngularSpeed &&
                       (m_pBody->GetFlags() & eRigidBodyState::kNeverStill) == 0;
    m_nStillCount = still ? m_nStillCount + 1 : 0;
}

void eSimulatedState::Sleep()
{
    if (m_pBody == nullptr) {
        return;
    }
    m_pBody->SetFlagsOnOff(eRigidBodyState::kAsleep, 0);
    m_pBody->UpdatePairs();
    m_pBody->SetLinearVelocity(mVec3(0.0f));
    m_pBody->SetAngularVelocity(mVec3(0.0f));
    eSimulatedController* const controller = eSimulatedController::ControllerOf(m_pBody);
    if (controller != nullptr) {
        controller->RemoveContacts();
    }
    UpdateRingOf(controller);
}

void eSimulatedState::WakeUp()
{
    if (m_pBody == nullptr || m_bWakePending) {
        return;
    }
    WakeBody();
    m_pNextToWake = s_pPendingWakes;
    m_bWakePending = true;
    s_pPendingWakes = this;
    if (s_bWaking) {
        return;
    }
    s_bWaking = true;
    while (s_pPendingWakes != nullptr) {
        eSimulatedState* const state = s_pPendingWakes;
        s_pPendingWakes = state->m_pNextToWake;
        state->m_pNextToWake = nullptr;
        state->m_bWakePending = false;
        state->WakeTouching();
    }
    s_bWaking = false;
}

void eSimulatedState::WakeBody()
{
    // The island mark goes too: a woken body must be found by the next island search, not
    // skipped as already reached because it was marked when it fell asleep.
    m_pBody->SetFlagsOnOff(0, eRigidBodyState::kAsleep | eRigidBodyState::kIslandMark);
    m_pBody->UpdatePairs();
    UpdateRingOf(eSimulatedController::ControllerOf(m_pBody));
    m_nStillCount = 0;
}

void eSimulatedState::WakeTouching()
{
    ePhysics* const physics = ePhysics::Get();
    eConstraintSolver* const solver =
        physics != nullptr && physics->IsUpdating() ? physics->GetConstraintSolver() : nullptr;
    const eRigidBodyState* const body = m_pBody;
    body->ForEachPair([body, solver](eCollisionPair* pair) {
        if (solver != nullptr) {
            pair->Collide(ePhysics::GetPhysicsFrame(), solver);
        }
        if (pair->GetNumImpulses() == 0) {
            return;
        }
        const eRigidBodyState* const other = pair->GetOtherBody(body);
        if (other == nullptr || (other->GetFlags() & kSleepingSimulated) != kSleepingSimulated) {
            return;
        }
        if (eSimulatedState* const state = eSimulatedController::StateOf(other)) {
            state->WakeUp();
        }
    });
}
