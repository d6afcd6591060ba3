#pragma once

// gcMessageHandler: the handler of an object that runs no state machine (an entity's own
// handlers, a widget's or dialog's): one message mapped to an event of its own, a game
// function or a trap. Keeps only what its action uses. Owned by its object; main thread only.

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventStackData.h"
#include "gcKernel/script/gcFunction.h"

#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cReflected.h"

class gcText;
template <class T>
class cBaseArrayT;

class gcMessageHandler : public cReflected<gcMessageHandler, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcMessageHandler", .friendlyName = "Message Handler", .id = 278};
    // The message, the action, the function, the event (none when it has no actions);
    // version 2 only.
    static constexpr unsigned int kVersion = 2;

    // Stored as 32-bit words; the order is the file's (not that of the state handlers).
    enum gcAction : int32_t {
        kEvent = 0,
        kFunction = 1,
        kTrap = 2,
    };

    explicit gcMessageHandler(cBase* owner) : cReflected(owner) {}

    // Runs the action for the message (only while events are enabled); true when it handled
    // it: the params' handled flag after the event or function, which their script may
    // clear. *result is the script's answer, else 0.
    bool Process(gcEventParams& params, const gcEventStackData& data, float* result);
    // Nothing to run: the message names no entry, or the action lacks what it uses.
    bool IsEmpty() const;

    // The list form an owner of handlers offers messages through: the first handler of
    // message that handles it answers, with a copy of params; 0 when none does. handled,
    // when given, tells whether one did.
    static float Send(cBaseArrayT<gcMessageHandler>& handlers, const gcEnumEntryRef& message,
                      const gcEventParams& params, const gcEventStackData& frame, bool* handled = nullptr);
    // Some handler of message has something to run.
    static bool AnyProcesses(const cBaseArrayT<gcMessageHandler>& handlers, const gcEnumEntryRef& message);

    const gcEnumEntryRef& GetMessage() const { return m_Message; }
    void SetMessage(const gcEnumEntryRef& message) { m_Message = message; }
    gcAction GetAction() const { return m_Action; }
    // As the editor sets it: what the new action does not use goes (an empty event is made
    // for Event).
    void SetAction(gcAction action);
    void SetFunction(cHandleT<gcFunction> function) { m_Function = function; }
    // The event, made empty (in the handler's pool) when it has none; null when the pool
    // refuses.
    gcEvent* GetEvent();

    // out (gcEvent::kNameSize characters): the message's text.
    void GetName(char* out) const override;
    // "%s: %s" with the action's name and the message's text, then ": " and the event's full
    // name (Event) or the function's name (Function).
    void GetText(gcText& out) const;

    // The action rule: only what the action uses is kept.
    void OnActionChanged();

    static const cFields& Fields();

private:
    bool UsesEvent() const { return m_Action == kEvent; }
    bool UsesFunction() const { return m_Action == kFunction; }

    gcEnumEntryRef m_Message;
    gcAction m_Action = kEvent;
    cHandleT<gcFunction> m_Function;
    cBasePtrT<gcEvent> m_Event {this};
};

const cEnum* cGetEnum(gcMessageHandler::gcAction);

extern template class cReflected<gcMessageHandler, cBase>;
