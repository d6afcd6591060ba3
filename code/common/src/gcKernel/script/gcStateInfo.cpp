/*
 * Runs one instance of a state machine: its current state, pending change, timer and messages.
 * Send checks a message, and Dispatch offers it to the state and the default handlers, level by
 * level up the machine's family. A handler's ChangeState only records a request; it is carried out
 * when the outermost send ends, with StateExit to the old state and StateEnter to the new one.
 * Reset comes first, as it sets the machine; Update then drives the timer and the update message,
 * and Write and Read pass the instance through a stream.
 */
#include "gcKernel/script/gcStateInfo.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcStateMachine.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/system/cLog.h"

#include "mAlgebra/mOCS.h"

#include <optional>

gcStateInfo* gcStateInfo::s_pCurStateInfo = nullptr;
gcState* gcStateInfo::s_pCurState = nullptr;
gcEnumEntryRef gcStateInfo::s_hCurMessage;

namespace {

// The arguments of a change: its parameters, with their own copy of the location the
// parameters name, and its stack data.
struct gcChange {
    gcEventParams params;
    gcEventStackData data;
    mOCS location; // set only while params.location points at it
};

} // namespace

// The arguments of the last change asked for during an outermost send, which StateExit and
// StateEnter get: default parameters with the send's initiator and zeroed stack data until a
// change gives its own. Made only when a change needs them.
struct gcStateInfo::gcChangeRecord {
    explicit gcChangeRecord(cBase* first) : initiator(first) {}

    gcChange& Get()
    {
        if (!change) {
            change.emplace().params.initiator = initiator;
        }
        return *change;
    }
    void Take(const gcEventParams& from, const gcEventStackData& stack)
    {
        gcChange& to = Get();
        // This also copies the pointer to the sender's location, which may be gone when the change
        // is carried out, so the pointer is then turned to the record's own copy. Inside StateExit
        // or StateEnter the stack data and location can already be the record's own, and are then
        // assigned to themselves.
        to.params = from;
        to.data = stack;
        if (from.location != nullptr) {
            to.location = *from.location;
            to.params.location = &to.location;
        }
    }

    cBase* initiator;
    std::optional<gcChange> change;
};

namespace {

// The dispatch statics of the send that runs, put back when it ends.
class gcDispatchScope {
public:
    gcDispatchScope(gcStateInfo* info, const gcEnumEntryRef& message)
        : m_info(gcStateInfo::s_pCurStateInfo), m_state(gcStateInfo::s_pCurState), m_message(gcStateInfo::s_hCurMessage)
    {
        gcStateInfo::s_pCurStateInfo = info;
        gcStateInfo::s_hCurMessage = message;
    }
    ~gcDispatchScope()
    {
        gcStateInfo::s_pCurStateInfo = m_info;
        gcStateInfo::s_pCurState = m_state;
        gcStateInfo::s_hCurMessage = m_message;
    }
    gcDispatchScope(const gcDispatchScope&) = delete;
    gcDispatchScope& operator=(const gcDispatchScope&) = delete;

private:
    gcStateInfo* m_info;
    gcState* m_state;
    gcEnumEntryRef m_message;
};

bool IsSet(const gcStateRef& state)
{
    return state != gcStateRef();
}

// The parent state of state, a state of level, whose parent machine parent the walk has
// resolved already: a parent pair that names that machine by the same handle, as pairs do
// unless the data says otherwise, does not resolve it again.
gcState* ResolveParent(const gcState& state, const gcStateMachine& level, gcStateMachine* parent)
{
    const gcStateRef& pair = state.GetParent();
    if (pair.handle != level.GetParentHandle()) {
        return gcStateMachine::Resolve(pair);
    }
    return parent != nullptr && !pair.sub.IsEmpty() ? parent->GetSubObject(pair.sub, 0) : nullptr;
}

} // namespace

// Leaves no current state and makes the start state pending, so entering it waits for the end of
// the next outermost send; until then Send lets only kStateMachineEnter through. An initial that
// does not resolve falls back to the machine's own initial state.
void gcStateInfo::Reset(cHandleT<gcStateMachine> machine, const gcStateRef& initial)
{
    m_pMachine = machine.Get();
    m_nFlags = 0;
    m_nSendDepth = 0;
    m_NextTimer = cTimeValue(kNoTimer);
    m_PendingTimer = cTimeValue(kNoTimer);
    m_CurState.Empty();
    if (gcStateMachine::Resolve(initial) != nullptr) {
        m_PendingState = initial;
    } else if (m_pMachine != nullptr) {
        m_PendingState = m_pMachine->GetInitialStateRef();
    }
}

void gcStateInfo::SetNextTimer(cTimeValue timer)
{
    // Update counts down only timers above 0, so 0 would never fire; 1 fires on the next Update
    // with a step of 1 or more.
    m_NextTimer = static_cast<int>(timer) == 0 ? cTimeValue(1) : timer;
}

float gcStateInfo::Send(gcStateMessages::gcSystemMessage message, const gcEventParams& params,
                        const gcEventStackData& data)
{
    return Send(gcStateMessages::GetSystemMessage(message), params, data);
}

float gcStateInfo::Send(const gcEnumEntryRef& message, const gcEventParams& params, const gcEventStackData& data)
{
    if (!gcEvent::IsEventEnabled() || m_pMachine == nullptr) {
        return 0.0f;
    }
    const gcEnumeration* const enumeration = m_Messages.Get(message.handle);
    if (enumeration == nullptr || !enumeration->IsValid(message.sub, 0)) {
        return 0.0f;
    }
    gcState* const current = ResolveCurState();
    const int system = gcStateMessages::FindSystemMessage(message);
    if (current == nullptr && system != gcStateMessages::kStateMachineEnter) {
        return 0.0f;
    }
    // Handlers write to params, so this overload gives them a copy; the one that takes a start
    // state passes on the caller's own.
    gcEventParams run = params;
    return Dispatch(current, message, system, run, data);
}

float gcStateInfo::Send(gcState* start, const gcEnumEntryRef& message, gcEventParams& params,
                        const gcEventStackData& data)
{
    return Dispatch(start, message, gcStateMessages::FindSystemMessage(message), params, data);
}

float gcStateInfo::Dispatch(gcState* start, const gcEnumEntryRef& message, int system, gcEventParams& params,
                            const gcEventStackData& data)
{
    // Ends handlers that keep sending messages to each other; the refused send returns 0 and
    // reaches no handler.
    if (m_nSendDepth >= kMaxSendDepth) {
        cLogWarn_("gcStateInfo: a send to [%s] nested [%i] deep is refused.",
                  m_pMachine != nullptr ? m_pMachine->cObject::GetName() : "<none>", kMaxSendDepth);
        return 0.0f;
    }
    const bool skipDefaults = system == gcStateMessages::kStateEnter || system == gcStateMessages::kStateExit;
    const uint8_t handled = params.eventHandled;
    const gcDispatchScope scope(this, message);
    gcChangeRecord record(params.initiator);
    // Only the outermost send finds no record and lends its own; nested sends, and those that
    // carry out changes, share it. m_pRecord then points at a local, so it is cleared below before
    // Dispatch returns.
    if (m_pRecord == nullptr) {
        m_pRecord = &record;
    }
    ++m_nSendDepth;

    float result = 0.0f;
    bool found = false;
    gcState* chain = start;
    gcStateMachine* level = m_pMachine;
    // Walks two chains together: level goes up the machines and chain up the parent states. A
    // state is tried only at the machine that owns it and waits until then. With C derived from B,
    // B from A, and a current state of A, the order is C's defaults, B's defaults, the state, A's
    // defaults.
    for (int depth = 0; level != nullptr && depth < gcStateMachine::kMaxFamilyDepth; ++depth) {
        s_pCurState = chain;
        const bool tried = chain != nullptr && chain->GetOwner() == level; // a state's owner is its machine
        // A level without a handler of the message answers as one whose handlers all pass it on.
        if (tried) {
            const bool done = gcHasHandlerOf(chain->GetHandlers(), message) &&
                              chain->ProcessMessage(message, *this, params, data, &result, &found);
            params.eventHandled = done ? 1 : 0;
            if (done) {
                break;
            }
        }
        if (!skipDefaults) {
            const bool done = gcHasHandlerOf(level->GetDefaultHandlers(), message) &&
                              level->ProcessMessage(message, *this, params, data, &result, &found);
            params.eventHandled = done ? 1 : 0;
            if (done) {
                break;
            }
        }
        gcStateMachine* const parent = level->GetSendParent();
        if (tried) {
            chain = ResolveParent(*chain, *level, parent);
        }
        level = parent;
    }

    if (system == gcStateMessages::kStateUpdate) {
        // Once no handler was found, Update stops sending StateUpdate until the flag is cleared,
        // as by a change of state.
        m_nFlags = found ? (m_nFlags & ~kFlag_NoUpdateHandler) : (m_nFlags | kFlag_NoUpdateHandler);
    }
    // Changes run while the depth is still 1: the StateExit and StateEnter sends then run at depth
    // 2 and cannot start carrying out changes themselves.
    if (m_nSendDepth == 1) {
        if (IsSet(m_PendingState)) {
            CarryOutChanges(*m_pRecord);
        }
        m_pRecord = nullptr;
    }
    params.eventHandled = handled;
    --m_nSendDepth;
    return result;
}

gcState* gcStateInfo::ResolveCurState()
{
    if (m_CurState.sub.IsEmpty()) {
        return nullptr;
    }
    gcStateMachine* const machine = m_CurMachine.Get(m_CurState.handle);
    return machine != nullptr ? machine->GetSubObject(m_CurState.sub, 0) : nullptr;
}

gcStateRef gcStateInfo::MapState(const gcStateRef& state) const
{
    const gcStateRef mapped = m_pMachine != nullptr ? m_pMachine->GetVirtualState(state) : gcStateRef();
    return gcStateMachine::Resolve(mapped) != nullptr ? mapped : gcStateRef();
}

void gcStateInfo::ChangeState(const gcStateRef& target, const gcEventParams& params, const gcEventStackData& data,
                              cTimeValue timer, bool force)
{
    const gcStateRef mapped = MapState(target);
    // An ignored request leaves an earlier pending change in place; an accepted one replaces it,
    // so the last one wins.
    if (!IsSet(mapped) || (mapped == m_CurState && !force)) {
        return;
    }
    m_PendingState = mapped;
    m_PendingTimer = timer;
    // Outside a send there is no record: the change waits for the next outermost send, and
    // StateExit and StateEnter then get default arguments.
    if (m_pRecord != nullptr) {
        m_pRecord->Take(params, data);
    }
}

void gcStateInfo::SendChange(gcStateMessages::gcSystemMessage message, gcChangeRecord& record)
{
    const gcChange& change = record.Get();
    Send(message, change.params, change.data);
}

void gcStateInfo::CarryOutChanges(gcChangeRecord& record)
{
    // A StateEnter handler may ask for another change, which makes another round. Two states that
    // change to each other on entry would never end, so after kMaxStateChanges rounds the pending
    // change is dropped.
    for (int changes = 0; IsSet(m_PendingState); ++changes) {
        if (changes == kMaxStateChanges) {
            char state[gcText::kLineSize] = "";
            gcText text(state);
            gcStateMachine::AppendText(m_CurState, text);
            cLogWarn_("gcStateInfo: [%i] changes of state in one send; [%s] stays current.", kMaxStateChanges, state);
            m_PendingState.Empty();
            m_PendingTimer = cTimeValue(kNoTimer);
            return;
        }
        // Reset and Read set the pending state directly, without the mapping that ChangeState
        // does, so it is checked here.
        if (!IsSet(MapState(m_PendingState))) {
            m_PendingState.Empty();
            m_PendingTimer = cTimeValue(kNoTimer);
            return;
        }
        if (IsSet(m_CurState)) {
            SendChange(gcStateMessages::kStateExit, record);
        }
        // What StateExit's handlers asked for replaces the change in progress.
        m_CurState = m_PendingState;
        // Cleared before StateEnter is sent, so that a pending state the loop sees afterwards is a
        // new request.
        m_PendingState.Empty();
        // Also set before StateEnter, so that a handler there can replace it through SetNextTimer.
        m_NextTimer = m_PendingTimer;
        m_PendingTimer = cTimeValue(kNoTimer);
        m_nFlags &= ~kFlag_NoUpdateHandler;
        SendChange(gcStateMessages::kStateEnter, record);
    }
}

float gcStateInfo::Update(cTimeValue step, const gcEventParams& params, const gcEventStackData& data)
{
    if (m_pMachine == nullptr) {
        return 0.0f;
    }
    const bool noUpdate = (m_nFlags & kFlag_NoUpdateHandler) != 0;
    if (noUpdate && m_NextTimer < 0) {
        return 0.0f;
    }
    // With 3 ticks left and steps of 2, the first Update leaves 1, and the second leaves -1 and
    // sends StateTimer. The timer is then no longer above 0, so it does not fire again until it is
    // set anew.
    if (m_NextTimer > 0) {
        m_NextTimer -= step;
        if (m_NextTimer < 1) {
            Send(gcStateMessages::kStateTimer, params, data);
        }
    }
    // Read again instead of using noUpdate, because StateTimer may have changed the state and
    // cleared the flag.
    if ((m_nFlags & kFlag_NoUpdateHandler) != 0) {
        return 0.0f;
    }
    return Send(gcStateMessages::kStateUpdate, params, data);
}

namespace {

void WriteState(const gcStateRef& state, cOutStream& stream)
{
    state.handle.Write(stream);
    stream.Write(state.sub.GetValue(), 32, true);
}

void ReadState(gcStateRef& state, cInStream& stream)
{
    state.handle.Read(stream);
    unsigned int id = 0;
    stream.Read(id, 32, true);
    state.sub = cSubHandleT<gcState>(id);
}

void WriteTimer(cTimeValue timer, cOutStream& stream)
{
    const bool stopped = static_cast<int>(timer) == gcStateInfo::kNoTimer;
    stream.Write(stopped);
    if (!stopped) {
        timer.Write(stream);
    }
}

void ReadTimer(cTimeValue& timer, cInStream& stream)
{
    bool stopped = false;
    stream.Read(stopped);
    timer = cTimeValue(gcStateInfo::kNoTimer);
    if (!stopped) {
        timer.Read(stream);
    }
}

} // namespace

// Writer and reader must hold the same machine, since the stream does not name it; without one,
// nothing is written or read.
void gcStateInfo::Write(cOutStream& stream) const
{
    if (m_pMachine == nullptr) {
        return;
    }
    const bool initial = m_CurState == m_pMachine->GetInitialStateRef();
    stream.Write(initial);
    if (!initial) {
        WriteState(m_CurState, stream);
    }
    WriteState(m_PendingState, stream);
    WriteTimer(m_NextTimer, stream);
    WriteTimer(m_PendingTimer, stream);
}

// Takes the values in the order Write gives them and sets the states directly, so no StateExit or
// StateEnter is sent. The update flag is not in the stream; it is cleared so that the next Update
// tries StateUpdate.
void gcStateInfo::Read(cInStream& stream)
{
    if (m_pMachine == nullptr) {
        return;
    }
    bool initial = false;
    stream.Read(initial);
    if (initial) {
        m_CurState = m_pMachine->GetInitialStateRef();
    } else {
        ReadState(m_CurState, stream);
    }
    ReadState(m_PendingState, stream);
    ReadTimer(m_NextTimer, stream);
    ReadTimer(m_PendingTimer, stream);
    m_nFlags &= ~kFlag_NoUpdateHandler;
}
