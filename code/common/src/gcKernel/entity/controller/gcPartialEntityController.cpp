/*
 * Runs a state machine for one partial controller of an entity and tracks whether the controller
 * is active. Reset leaves it disabled with the machine's enter message pending, and Activate later
 * sends that message and calls the hooks of derived classes. Messages and updates run where the
 * entity is locally controlled; other machines follow through Replicate.
 */
#include "gcKernel/entity/controller/gcPartialEntityController.h"

#include "gcKernel/entity/controller/gcPartialEntityControllerTemplate.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/net/gcReplicationVisitor.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

template class cReflected<gcPartialEntityController, cBase>;

gcEntity* gcPartialEntityController::GetEntity() const { return gcEntity::Cast(GetOwner()); }

// Each link may be missing, from the entity to its template to the model handle, and then the
// result is null.
const eDynamicModelTemplate* gcPartialEntityController::GetModelTemplate() const
{
    const gcEntity* const entity = GetEntity();
    const gcEntityTemplate* const entityTemplate = entity != nullptr ? entity->GetTemplate() : nullptr;
    return entityTemplate != nullptr ? entityTemplate->GetModelTemplate().Get() : nullptr;
}

void gcPartialEntityController::Activate(bool active)
{
    // Asking for the present state does nothing, so the messages and hooks run once per change.
    if (active == IsActive()) {
        return;
    }
    const gcEventParams params(GetEntity(), nullptr, nullptr);
    const gcEventStackData stack;
    if (active) {
        // Cleared before the messages go out, so handlers already find the controller active.
        m_nFlags &= ~kDisabled;
        if ((m_nFlags & kEnterPending) != 0) {
            // The enter message goes out on the first activation after a reset, ahead of the
            // activate message. The mark is cleared first, so a nested activation cannot send it
            // twice.
            m_nFlags &= ~kEnterPending;
            Send(gcStateMessages::kStateMachineEnter, params, stack);
        }
        Send(gcStateMessages::kActivate, params, stack);
        OnActivated();
    } else {
        // The reverse order of activation: the hook and the message both run before the controller
        // is marked disabled.
        OnDeactivated();
        Send(gcStateMessages::kDeactivate, params, stack);
        m_nFlags |= kDisabled;
    }
}

float gcPartialEntityController::Send(const gcEnumEntryRef& message, const gcEventParams& params,
                                      const gcEventStackData& stack)
{
    gcEntity* const entity = GetEntity();
    // Without local control the message is dropped and the answer is 0, the same as for a missing
    // entity.
    if (entity == nullptr || !entity->IsLocallyControlled()) {
        return 0.0f;
    }
    gcEventParams own = params;
    own.initiator = entity;
    return m_stateInfo.Send(message, own, stack);
}

float gcPartialEntityController::Send(gcStateMessages::gcSystemMessage message, const gcEventParams& params,
                                      const gcEventStackData& stack)
{
    return Send(gcStateMessages::GetSystemMessage(message), params, stack);
}

void gcPartialEntityController::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cBase::Reset(pool, full);
    }
    // Sets the flags directly, so no deactivation hook or message runs on a reset.
    m_nFlags |= kDisabled | kEnterPending;
    m_stateInfo.Reset(m_pTemplate != nullptr ? m_pTemplate->GetStateMachine() : cHandleT<gcStateMachine>());
}

void gcPartialEntityController::Update(cTimeValue step)
{
    gcEntity* const entity = GetEntity();
    if (entity == nullptr || !entity->IsLocallyControlled() || m_stateInfo.GetStateMachine() == nullptr) {
        return;
    }
    const bool unhandled = (m_stateInfo.GetFlags() & gcStateInfo::kFlag_NoUpdateHandler) != 0;
    // With no update handler and no timer running, the state machine has nothing to do in this
    // step.
    if (unhandled && m_stateInfo.GetNextTimer() == gcStateInfo::kNoTimer) {
        return;
    }
    m_stateInfo.Update(step, gcEventParams(entity, nullptr, nullptr), gcEventStackData());
}

void gcPartialEntityController::Replicate(gcReplicationVisitor* visitor)
{
    const bool full = visitor->IsFullReplication();
    visitor->ReplicateGroup(
        &m_replication, 0,
        [&](cOutStream& out) {
            out.Write(IsActive());
            out.Write(IsEnterPending());
            if (full) {
                m_stateInfo.Write(out);
            }
        },
        [&](cInStream& in) {
            bool active = false;
            bool enterPending = false;
            in.Read(active);
            in.Read(enterPending);
            // Has to precede Activate, which sends the enter message if this bit is set.
            m_nFlags = static_cast<uint16_t>(enterPending ? (m_nFlags | kEnterPending) : (m_nFlags & ~kEnterPending));
            Activate(active);
            if (full) {
                // Read after activation, so the received state replaces whatever the activation
                // messages did to the state machine.
                m_stateInfo.Read(in);
            }
        });
}
