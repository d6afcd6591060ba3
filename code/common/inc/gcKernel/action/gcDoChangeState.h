#pragma once

// gcDoChangeState: the script statement that asks the state machine whose message is being
// dispatched to move to another state once the outermost send of its state info returns
// (gcStateInfo::ChangeState): optionally forced into the current state, with a state timer
// for the new state and four parameters and an override for its State Enter handler. A copy
// made with the machine that holds it names the same state of the machine that holds the
// copy. Main thread only.

#include "gcKernel/action/gcCallAction.h"
#include "gcKernel/script/gcState.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

class gcDoChangeState : public gcCallAction<gcDoChangeState> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoChangeState", .friendlyName = "Change State", .id = 194};
    static constexpr unsigned int kVersion = 4; // written, and the only one read

    explicit gcDoChangeState(cBase* owner) : gcCallAction(owner) {}
    // A state of the machine that holds source is taken as the same state of the machine
    // that holds this action (none when no machine does).
    gcDoChangeState& operator=(const gcDoChangeState& source);

    // 0, and nothing asked, outside a state machine's dispatch; else the change is asked for
    // (a state that does not resolve in the running machine is ignored) and 1. The
    // parameters are evaluated into fresh stack data; the calling frame is left as it is.
    float Evaluate() const override;
    // "ForceChangeState( " or "ChangeState( ", the state, ", nextTimer=<value>" with a
    // timer, the override's items, then ", " before a first parameter or a blank.
    void GetText(gcText& out) const override;

    void SetState(const gcStateRef& state) { m_State = state; }
    const gcStateRef& GetState() const { return m_State; }
    gcDesiredValue& GetNextTimer() { return m_NextTimer; }
    void SetForce(bool force) { m_Force = force; }

    static const cFields& Fields();

private:
    gcStateRef m_State; // "State"
    gcDesiredValue m_NextTimer {this}; // seconds on the new state's timer; none: no timer
    bool m_Force = false; // change even into the current state
};

extern template class cReflected<gcDoChangeState, gcAction>;
