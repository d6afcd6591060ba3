#pragma once

// gcStateInfo: how one object runs one state machine: the machine, the current state, the
// state timer and how deep its sends are nested; held by value in its owner. While a message
// is dispatched, s_pCurStateInfo, s_pCurState and s_hCurMessage name the state info, the
// state whose handlers are being tried and the message; a send saves and restores them, so
// sends nest. Main thread only. Only the dispatch through the states' handlers and the state
// timer so far; the default handlers, the state changes, the update and the network form
// come with the state machines.

#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcState.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class gcEventParams;
class gcStateMachine;

class gcStateInfo {
public:
    static constexpr int kNoTimer = -1; // ticks of a state timer that does not run

    gcStateInfo() = default;

    // Starts running machine (none when the handle does not resolve), with no current state
    // and no timer.
    void Reset(cHandleT<gcStateMachine> machine);

    // Dispatches message from start up the family: at each level of the running machine and
    // its ancestors, the chain state (start, then the states each overrides) when it belongs
    // to that level's machine, until a handler handles it. The params' handled flag is set by
    // each step and restored when the send ends (the params are written through); answers
    // the handler's result, 0 when none handled it.
    float Send(gcState* start, const gcEnumEntryRef& message, gcEventParams& params, const gcEventStackData& data);

    gcStateMachine* GetStateMachine() const { return m_pMachine; }
    const gcStateRef& GetCurState() const { return m_CurState; }
    void SetCurState(const gcStateRef& state) { m_CurState = state; }
    cTimeValue GetNextTimer() const { return m_NextTimer; }
    // 0 ticks is kept as 1, so that a zero timer still fires; kNoTimer stops the timer.
    void SetNextTimer(cTimeValue timer);
    bool IsSending() const { return m_nSendDepth > 0; }

    static gcStateInfo* GetCurStateInfo() { return s_pCurStateInfo; }
    static gcState* GetProcessingState() { return s_pCurState; }
    static const gcEnumEntryRef& GetCurMessage() { return s_hCurMessage; }

    static gcStateInfo* s_pCurStateInfo; // null outside a send
    static gcState* s_pCurState; // null outside a send
    static gcEnumEntryRef s_hCurMessage; // the empty pair outside a send

private:
    gcStateMachine* m_pMachine = nullptr;
    uint8_t m_nSendDepth = 0; // sends of this state info now running
    gcStateRef m_CurState;
    cTimeValue m_NextTimer {kNoTimer};
};
