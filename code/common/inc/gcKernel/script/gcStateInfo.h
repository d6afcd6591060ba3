#pragma once

// gcStateInfo: how one object runs one state machine: the machine, the current state, the
// state change asked for, the state timer and how deep its sends are nested; held by value in
// its owner. A send offers a message up the family, level by level (the state's handlers,
// the level's default handlers, then the state it overrides at the parent machine, and so
// on) until a handler handles it; changes of state asked for meanwhile are carried out
// (StateExit, switch, StateEnter) when the outermost send of the state info ends, a bounded
// number of times. While a message is dispatched, s_pCurStateInfo, s_pCurState and
// s_hCurMessage name the state info, the state whose handlers are being tried and the
// message; a send saves and restores them, so sends nest. Main thread only.

#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcResolvedHandle.h"
#include "gcKernel/script/gcState.h"
#include "gcKernel/script/gcStateMessages.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class cInStream;
class cOutStream;
class gcStateMachine;

class gcStateInfo {
public:
    static constexpr int kNoTimer = -1; // ticks of a state timer that does not run
    static constexpr uint8_t kFlag_NoUpdateHandler = 1; // the last StateUpdate found no handler
    static constexpr int kMaxSendDepth = 255; // sends of one state info nested at most
    // State changes carried out at the end of one outermost send at most: StateEnter
    // handlers that keep changing state stop there, in the state entered last.
    static constexpr int kMaxStateChanges = 64;

    gcStateInfo() = default;
    gcStateInfo(const gcStateInfo&) = default;
    gcStateInfo& operator=(const gcStateInfo&) = default;

    // Starts running machine (none when the handle does not resolve) with no current state
    // and no timer; the first change, carried out at the end of the StateMachineEnter send
    // the owner starts with, goes to initial when it names a state, else to the machine's
    // initial state.
    void Reset(cHandleT<gcStateMachine> machine, const gcStateRef& initial = {});

    // Sends message to the current state (StateMachineEnter also before there is one): 0
    // while events are not enabled, without a machine, for a message that names no entry
    // and without a current state; else the result of the handler that handled it, 0 when
    // none did. The params are the caller's: their handled flag is the dispatch's own.
    float Send(const gcEnumEntryRef& message, const gcEventParams& params, const gcEventStackData& data);
    // The same with system message message.
    float Send(gcStateMessages::gcSystemMessage message, const gcEventParams& params, const gcEventStackData& data);
    // The dispatch from start (none: the default handlers only) up the family. The params'
    // handled flag is set by each step and restored when the send ends (the params are
    // written through); answers the handler's result, 0 when none handled it. A send nested
    // deeper than kMaxSendDepth is refused (logged) and answers 0.
    float Send(gcState* start, const gcEnumEntryRef& message, gcEventParams& params, const gcEventStackData& data);

    // Asks for a change to the state that runs in place of target in the running machine,
    // carried out when the outermost send ends, with timer as the new state's timer; nothing
    // when target maps to no state, or is the current state and force is not asked for.
    void ChangeState(const gcStateRef& target, const gcEventParams& params, const gcEventStackData& data,
                     cTimeValue timer, bool force);

    // The frame's step: counts the state timer down by step, sending StateTimer once when it
    // runs out, then sends StateUpdate unless the last one found no handler. Its result.
    float Update(cTimeValue step, const gcEventParams& params, const gcEventStackData& data);

    gcStateMachine* GetStateMachine() const { return m_pMachine; }
    const gcStateRef& GetCurState() const { return m_CurState; }
    const gcStateRef& GetPendingState() const { return m_PendingState; }
    cTimeValue GetNextTimer() const { return m_NextTimer; }
    // 0 ticks is kept as 1, so that a zero timer still fires; kNoTimer stops the timer.
    void SetNextTimer(cTimeValue timer);
    bool IsSending() const { return m_nSendDepth > 0; }
    uint8_t GetFlags() const { return m_nFlags; }

    // The network form; nothing without a machine: whether the current state is the
    // machine's initial state (else the state), the pending state, then each timer.
    void Write(cOutStream& stream) const;
    // Mirrors Write, then lets the next update send StateUpdate again.
    void Read(cInStream& stream);

    static gcStateInfo* GetCurStateInfo() { return s_pCurStateInfo; }
    static gcState* GetProcessingState() { return s_pCurState; }
    static const gcEnumEntryRef& GetCurMessage() { return s_hCurMessage; }

    static gcStateInfo* s_pCurStateInfo; // null outside a send
    static gcState* s_pCurState; // null outside a send
    static gcEnumEntryRef s_hCurMessage; // the empty pair outside a send

private:
    struct gcChangeRecord; // the arguments of the change asked for, in the outermost send

    // Send(start, ...) for message, whose system message number (-1: none) is known.
    float Dispatch(gcState* start, const gcEnumEntryRef& message, int system, gcEventParams& params,
                   const gcEventStackData& data);
    // The changes asked for during the outermost send, in turn.
    void CarryOutChanges(gcChangeRecord& record);
    // Sends message, one of StateExit and StateEnter, with copies of the record's arguments.
    void SendChange(gcStateMessages::gcSystemMessage message, gcChangeRecord& record);
    // The current state; null when its pair does not resolve.
    gcState* ResolveCurState();
    // The state that runs in place of state; the empty pair for none.
    gcStateRef MapState(const gcStateRef& state) const;

    gcStateMachine* m_pMachine = nullptr;
    uint8_t m_nFlags = 0; // kFlag_NoUpdateHandler
    uint8_t m_nSendDepth = 0; // sends of this state info now running
    gcStateRef m_CurState;
    gcStateRef m_PendingState; // empty: no change asked for
    cTimeValue m_NextTimer {kNoTimer};
    cTimeValue m_PendingTimer {kNoTimer};
    gcChangeRecord* m_pRecord = nullptr; // in the stack of the outermost send; null outside sends
    // What the handles resolved on every send named when last resolved.
    gcResolvedHandle<gcStateMachine> m_CurMachine; // the current state's machine
    gcResolvedHandle<gcEnumeration> m_Messages; // the enumeration of the message last sent
};
