#pragma once

// gcStateHandlerBase: what a state machine does with one message: call one of the machine's
// functions, run an event of its own, trap the message or change state, then, when it holds
// a next-timer value, set the state timer to that many seconds. Owned by its state or
// machine; main thread only. Only the stored form and the Function, Event and Trap actions
// so far; the state changes, the editing records and the texts come with the state machines.

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcExpression.h"
#include "gcKernel/script/gcScriptClass.h"
#include "gcKernel/script/gcState.h"
#include "gcKernel/script/gcStateFunction.h"

#include "cFoundation/object/cBasePtr.h"

class gcStateInfo;

class gcStateHandlerBase : public gcScriptClass<gcStateHandlerBase, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcStateHandlerBase", .friendlyName = "State HandlerBase", .id = 217};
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

    explicit gcStateHandlerBase(cBase* owner) : gcScriptClass(owner) {}

    // Handles the message being dispatched to info with params and a copy of data; true when
    // it was handled (the params' handled flag after an event or function, which their
    // script may clear). *result is the event's or function's answer, else 0.
    bool Process(gcStateInfo& info, gcEventParams& params, const gcEventStackData& data, float* result);

    const gcEnumEntryRef& GetMessage() const { return m_Message; }
    void SetMessage(const gcEnumEntryRef& message) { m_Message = message; }
    gcAction GetAction() const { return m_Action; }
    void SetAction(gcAction action) { m_Action = action; }
    void SetFunction(const gcStateFunctionRef& function) { m_Function = function; }
    // The handler's event, made empty (in the handler's pool) when it has none; null when
    // the pool refuses.
    gcEvent* GetEvent();
    // next (owned from now on) gives the state timer in seconds; null for none.
    void SetNextTimer(gcExpression* next);

    // The message, the action, the function, the event (none when it has no actions), the
    // state, then the next timer in a block of its own.
    void Write(cFile& file) const override;
    // Version 5 only; the next timer's block in any version.
    bool Read(cFile& file, cMemPool* pool) override;

    static const gcFields& Fields();

private:
    bool HasEvent() const { return m_Event.Get() != nullptr && !m_Event->IsEmpty(); }
    // Runs event with params and a copy of data; the params' handled flag.
    static bool RunEvent(gcEvent& event, gcEventParams& params, const gcEventStackData& data, float* result);

    gcEnumEntryRef m_Message;
    gcAction m_Action = kTrap;
    gcStateFunctionRef m_Function;
    cBasePtrT<gcEvent> m_Event {this};
    gcStateRef m_State;
    cBasePtrT<gcExpression> m_NextTimer {this};
};

const cEnum* cGetEnum(gcStateHandlerBase::gcAction);

extern template class cReflected<gcStateHandlerBase, cBase>;
