/*
 * Moves the state machine that is currently running to another state, optionally with a new state
 * timer and with parameters for the entered state. Evaluate finds the running machine through
 * gcStateInfo, works out the timer, and lets Call build the event parameters before the change is
 * requested. Copying takes extra care with a reference to the machine that owns the action, and
 * GetText writes the same settings as script text.
 */
#include "gcKernel/action/gcDoChangeState.h"

#include "gcKernel/script/gcStateInfo.h"
#include "gcKernel/script/gcStateMachine.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoChangeState, gcAction>;

const cFields& gcDoChangeState::Fields()
{
    using T = gcDoChangeState;
    // The StoredAt numbers fix the stored order (State, Next Timer, parameters, override, Force)
    // apart from the order shown here, so entries may be moved but not renumbered.
    static const cFieldTable<5> s_fields("General", gcAction::Properties(), {
        cField<&T::m_State>(gcPropertyKind_StateRef, "State", "")
            .Shown([](cPropertyDesc& d) { d.Accepts(gcState::Type(), 0, gcStateMachine::Type()); })
            .StoredAt(0),
        cField<&T::m_Force>(cPropertyKind_Bool, "Force",
            "Force the state change.  This means sending the State.Exit message to the current state and the "
            "State.Enter message to the new state, even if changing to the same state.")
            .StoredAt(4),
        cField<&T::m_NextTimer>(cPropertyKind_OwnedValue, "Next Timer", "Value of State Timer upon entering new state")
            .StoredAt(1),
        cField<&T::m_Params>().StoredAt(2),
        cField<&T::m_OverrideParams>(cPropertyKind_ObjectRelationship, "EnterState Parameters",
            "Allows you to swizzle or specify advanced parameters")
            .StoredAt(3),
    });
    return s_fields;
}

gcDoChangeState& gcDoChangeState::operator=(const gcDoChangeState& source)
{
    gcCallAction::operator=(source);
    m_State = source.m_State;
    m_NextTimer = source.m_NextTimer;
    m_Force = source.m_Force;
    const cBase* const sourceMachine = source.GetFirstOwner(gcStateMachine::Type());
    // A state reference into the source's own machine must follow the copy into its new owner, or
    // the copy would still point at the old machine. Only the handle is replaced, after the whole
    // reference has been copied; references to other machines stay as they are.
    if (sourceMachine != nullptr && source.m_State.Get() == sourceMachine) {
        m_State.handle = cHandleT<gcStateMachine>(static_cast<const gcStateMachine*>(GetFirstOwner(gcStateMachine::Type())));
    }
    return *this;
}

float gcDoChangeState::Evaluate() const
{
    gcStateInfo* const info = gcStateInfo::GetCurStateInfo();
    if (info == nullptr) {
        return 0.0f;
    }
    // The timer is evaluated before Call runs. Without a Next Timer value, kNoTimer is passed on
    // in place of a time.
    const cTimeValue timer =
        m_NextTimer.Get() != nullptr ? cTimeValue::FromSeconds(m_NextTimer.Evaluate()) : cTimeValue(gcStateInfo::kNoTimer);
    Call(true, [&](gcEventParams& params, gcEventStackData& data) {
        info->ChangeState(m_State, params, data, timer, m_Force);
        return 1.0f;
    });
    // Call's own result is dropped, so 1 means that a current state info existed, not that the
    // state really changed.
    return 1.0f;
}

void gcDoChangeState::GetText(gcText& out) const
{
    out.Append(m_Force ? "ForceChangeState( " : "ChangeState( ");
    gcStateMachine::AppendText(m_State, out);
    if (m_NextTimer.Get() != nullptr) {
        out.Append(", nextTimer=");
        m_NextTimer.GetText(out);
    }
    if (m_OverrideParams.Get() != nullptr) {
        m_OverrideParams->GetText(out, true);
    }
    // The parenthesis is left open here; the text ends in a comma when the first parameter slot is
    // filled, and in a blank otherwise.
    out.Append(m_Params.Get(0) != nullptr ? ", " : " ");
}
