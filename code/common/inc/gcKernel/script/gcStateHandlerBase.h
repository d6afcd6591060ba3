#pragma once

// gcStateHandlerBase: what a state machine does with one message: call one of the machine's
// functions, run an event of its own or trap the message, setting the state timer to its
// next-timer value when it has one, or request a change of state that gives the new state
// that timer. A handler keeps only what its action uses. Owned by its state or machine;
// main thread only.

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcExpression.h"
#include "gcKernel/script/gcState.h"
#include "gcKernel/script/gcStateFunction.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"

class gcText;

class gcStateInfo;

class gcStateHandlerBase : public cReflected<gcStateHandlerBase, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcStateHandlerBase", .friendlyName = "State HandlerBase", .id = 217};
    // The message, the action, the function, the event (none when it has no actions), the
    // state, then the next timer in a block of its own; version 5 only, the next timer's
    // block in any version.
    static constexpr unsigned int kVersion = 5;
    static constexpr unsigned int kNextTimerVersion = 1; // of the block around the next timer

    // Stored as 32-bit words; the order is the file's.
    enum gcAction : int32_t {
        kFunction = 0,
        kEvent = 1,
        kChangeState = 2,
        kForceChangeState = 3,
        kTrap = 4,
    };

    explicit gcStateHandlerBase(cBase* owner) : cReflected(owner) {}
    // A function or state of the machine that holds source is taken as the same entry of
    // the machine that holds this handler.
    gcStateHandlerBase& operator=(const gcStateHandlerBase& source);

    // Handles the message being dispatched to info with params and a copy of data; true when
    // it was handled (the params' handled flag after an event or function, which their
    // script may clear; always for a change of state). *result is the event's or
    // function's answer, else 0.
    bool Process(gcStateInfo& info, gcEventParams& params, const gcEventStackData& data, float* result);

    const gcEnumEntryRef& GetMessage() const { return m_Message; }
    void SetMessage(const gcEnumEntryRef& message) { m_Message = message; }
    gcAction GetAction() const { return m_Action; }
    // As the editor sets it: what the new action does not use goes (an empty event is made
    // for Event).
    void SetAction(gcAction action);
    const gcStateFunctionRef& GetFunction() const { return m_Function; }
    void SetFunction(const gcStateFunctionRef& function) { m_Function = function; }
    const gcStateRef& GetState() const { return m_State; }
    void SetState(const gcStateRef& state) { m_State = state; }
    bool HasEventObject() const { return m_Event.Get() != nullptr; }
    // The handler's event, made empty (in the handler's pool) when it has none; null when
    // the pool refuses.
    gcEvent* GetEvent();
    // next (owned from now on) gives the state timer in seconds; null for none.
    void SetNextTimer(gcExpression* next);

    // out (gcEvent::kNameSize characters): the message's text.
    void GetName(char* out) const override;
    // "%s: %s" with the action's name and the message's text, then ": " and the function
    // (Function), the event's full name (Event, when it has one) or the state (a change).
    void GetText(gcText& out) const;
    // The name of message's entry; "<none>" when it names none.
    static void AppendMessageText(const gcEnumEntryRef& message, gcText& out);
    // Runs event with params and a copy of data into *result; the params' handled flag.
    static bool RunEvent(gcEvent& event, gcEventParams& params, const gcEventStackData& data, float* result);

    // The action rule: only what the action uses is kept.
    void OnActionChanged();

    static const cFields& Fields();

private:
    bool UsesFunction() const { return m_Action == kFunction; }
    bool UsesEvent() const { return m_Action == kEvent; }
    bool UsesState() const { return m_Action == kChangeState || m_Action == kForceChangeState; }
    // The next-timer value in ticks, evaluated in a frame of its own; kNoTimer without one.
    cTimeValue EvaluateNextTimer(gcEventParams& params, const gcEventStackData& data) const;

    gcEnumEntryRef m_Message;
    gcAction m_Action = kTrap;
    gcStateFunctionRef m_Function;
    cBasePtrT<gcEvent> m_Event {this};
    gcStateRef m_State;
    cBasePtrT<gcExpression> m_NextTimer {this};
};

const cEnum* cGetEnum(gcStateHandlerBase::gcAction);

// The first handler of handlers for message that accepts(handler) (empty slots passed
// over), moved one place to the front so that frequent messages are found sooner; null
// when none matches.
template <class H, class Accept>
H* gcTakeHandler(cBaseArrayT<H>& handlers, const gcEnumEntryRef& message, Accept&& accepts)
{
    for (int i = 0; i < handlers.GetSize(); ++i) {
        H* const handler = handlers.Get(i);
        if (handler == nullptr || handler->GetMessage() != message || !accepts(*handler)) {
            continue;
        }
        if (i > 0) {
            H* const before = handlers.Take(i - 1);
            handlers.Set(i - 1, handlers.Take(i));
            handlers.Set(i, before);
        }
        return handler;
    }
    return nullptr;
}

// Some handler of handlers (empty slots passed over) is for message: a dispatch does not
// offer a message to a list where every handler would pass it on.
template <class H>
bool gcHasHandlerOf(const cBaseArrayT<H>& handlers, const gcEnumEntryRef& message)
{
    for (int i = 0; i < handlers.GetSize(); ++i) {
        const H* const handler = handlers.Get(i);
        if (handler != nullptr && handler->GetMessage() == message) {
            return true;
        }
    }
    return false;
}

// The action rule both handler kinds keep (gcStateHandlerBase, gcMessageHandler): an action
// that runs an event gets one, made empty in owner's pool when it has none, any other drops
// it; the function is emptied unless the action calls it.
template <class FunctionRef>
void gcKeepActionTargets(cBase* owner, bool usesEvent, cBasePtrT<gcEvent>& event, bool usesFunction,
                         FunctionRef& function)
{
    if (usesEvent) {
        gcEvent::GetOrMake(event, owner);
    } else {
        event = nullptr;
    }
    if (!usesFunction) {
        function.Empty();
    }
}

extern template class cReflected<gcStateHandlerBase, cBase>;
