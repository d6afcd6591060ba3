/*
 * Pairs a message with an action and carries the action out: running an event, running a
 * function's event, or trapping the message. Send goes through an array of handlers and stops at
 * the first match whose Process reports the message as handled. AnyProcesses asks a similar
 * question without running anything.
 */
#include "gcKernel/script/gcMessageHandler.h"

#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcStateHandlerBase.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcMessageHandler, cBase>;

const cEnum* cGetEnum(gcMessageHandler::gcAction)
{
    static const cEnumTable s_table("Action", {
        {"Event", "When the message is received the script in the event will be executed.", gcMessageHandler::kEvent},
        {"Function", "When the message is received the specified function will be called.",
         gcMessageHandler::kFunction},
        {"Trap", "The message is trapped. Equivalent to [EventHandled]=1", gcMessageHandler::kTrap},
    });
    return &s_table;
}

const cFields& gcMessageHandler::Fields()
{
    using H = gcMessageHandler;
    static const cFieldTable<4> s_fields("General", cBase::Properties(), {
        cField<&H::m_Message>(gcPropertyKind_EnumEntryRef, "Message", "Message to handle"),
        cField<&H::m_Action>(cPropertyKind_Enum, "Action", "Action to take when message is received")
            .Shown([](cPropertyDesc& d) { d.OnChanged<&H::OnActionChanged>(); }),
        cField<&H::m_Function>(gcPropertyKind_Function, "Function", "Function to call when message is received")
            .Shown([](cPropertyDesc& d) { d.Accepts(gcFunction::Type()).ApplicableIf<&H::UsesFunction>(); }),
        cField<&H::m_Event>(cPropertyKind_ObjectRelationship, "Event Handler", "Event to apply when message is received")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&H::UsesEvent>(); })
            .WriteBy<&gcEvent::WriteIfAny>(),
    });
    return s_fields;
}

// Asking for the event creates it if the slot is empty. Process, IsEmpty and GetText therefore
// look at m_Event directly, so that they do not make one as a side effect.
gcEvent* gcMessageHandler::GetEvent()
{
    return gcEvent::GetOrMake(m_Event, this);
}

// Takes the same step as an edit of the Action property, so both ways of changing the action treat
// the targets alike.
void gcMessageHandler::SetAction(gcAction action)
{
    m_Action = action;
    OnActionChanged();
}

void gcMessageHandler::OnActionChanged()
{
    gcKeepActionTargets(this, UsesEvent(), m_Event, UsesFunction(), m_Function);
}

bool gcMessageHandler::Process(gcEventParams& params, const gcEventStackData& data, float* result)
{
    *result = 0.0f;
    // This comes before the switch, so with events disabled not even a trap takes the message.
    if (!gcEvent::IsEventEnabled()) {
        return false;
    }
    switch (m_Action) {
    case kEvent:
        // Without an event the answer is whatever the caller's params already say: eventHandled 0
        // gives false, and Send moves on to the next handler.
        return m_Event.Get() != nullptr ? gcStateHandlerBase::RunEvent(*m_Event.Get(), params, data, result)
                                        : params.eventHandled != 0;
    case kFunction:
        // Unlike the event case, a missing function means not handled, whatever eventHandled
        // holds.
        if (gcFunction* const function = m_Function.Get()) {
            return gcStateHandlerBase::RunEvent(function->GetOnCalled(), params, data, result);
        }
        return false;
    case kTrap:
        params.eventHandled = 1;
        return true;
    default:
        return false;
    }
}

// A message that does not resolve to a valid entry makes the handler empty whatever its action.
// With a valid one, a trap always counts as content, and a function counts by its mere presence,
// even if its own event has no expressions.
bool gcMessageHandler::IsEmpty() const
{
    const gcEnumeration* const enumeration = m_Message.Get();
    if (enumeration == nullptr || !enumeration->IsValid(m_Message.sub, 0)) {
        return true;
    }
    switch (m_Action) {
    case kEvent:
        return m_Event.Get() == nullptr || m_Event->IsEmpty();
    case kFunction:
        return m_Function.Get() == nullptr;
    case kTrap:
        return false;
    default:
        return true;
    }
}

void gcMessageHandler::GetName(char* out) const
{
    // The caller's buffer must hold gcEvent::kNameSize characters.
    out[0] = '\0';
    gcText text(out, gcEvent::kNameSize);
    gcStateHandlerBase::AppendMessageText(m_Message, text);
}

void gcMessageHandler::GetText(gcText& out) const
{
    out.AppendEnum(m_Action).Append(": ");
    gcStateHandlerBase::AppendMessageText(m_Message, out);
    // GetNameEx needs an event, so an Event handler without one shows just its action and message.
    if (UsesEvent() && m_Event.Get() != nullptr) {
        char name[gcEvent::kNameSize] = "";
        out.Append(": ").Append(m_Event->GetNameEx(name));
    } else if (UsesFunction()) {
        out.Append(": ").Append(m_Function.GetName());
    }
}

// Returns the result of the handler that took the message; results of matching handlers that
// declined are dropped. Since 0 may also be a real result, handled is what tells it from no
// handler at all.
float gcMessageHandler::Send(cBaseArrayT<gcMessageHandler>& handlers, const gcEnumEntryRef& message,
                             const gcEventParams& params, const gcEventStackData& frame, bool* handled)
{
    if (handled != nullptr) {
        *handled = false;
    }
    for (int i = 0; i < handlers.GetSize(); ++i) {
        gcMessageHandler* const handler = handlers.Get(i);
        if (handler == nullptr || handler->GetMessage() != message) {
            continue;
        }
        // Each match starts from a new copy, so an eventHandled set by a handler that declined
        // does not reach the next one or the caller.
        gcEventParams handlerParams = params;
        float result = 0.0f;
        if (handler->Process(handlerParams, frame, &result)) {
            if (handled != nullptr) {
                *handled = true;
            }
            return result;
        }
    }
    return 0.0f;
}

bool gcMessageHandler::AnyProcesses(const cBaseArrayT<gcMessageHandler>& handlers, const gcEnumEntryRef& message)
{
    for (int i = 0; i < handlers.GetSize(); ++i) {
        const gcMessageHandler* const handler = handlers.Get(i);
        // This judges by content alone: a handler counted here can still decline when Send runs
        // it.
        if (handler != nullptr && handler->GetMessage() == message && !handler->IsEmpty()) {
            return true;
        }
    }
    return false;
}
