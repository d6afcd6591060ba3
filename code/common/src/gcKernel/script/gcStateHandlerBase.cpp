/*
 * Carries out one message handler: it evaluates the optional next timer, then runs a script event,
 * calls a state function, asks for a state change or traps the message, as m_Action says. Process
 * is the entry point, and its result tells the caller whether the message is handled or goes on to
 * further handlers. The function, event and state fields are alternatives picked by m_Action, and
 * OnActionChanged keeps them in step with it. The rest describes, copies, stores and prints a
 * handler.
 */
#include "gcKernel/script/gcStateHandlerBase.h"

#include "gcKernel/script/gcExpression.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcStateInfo.h"
#include "gcKernel/script/gcStateMachine.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcStateHandlerBase, cBase>;

const cEnum* cGetEnum(gcStateHandlerBase::gcAction)
{
    static const cEnumTable s_table("Action", {
        {"Function", "When the message is received the specified function will be called.",
         gcStateHandlerBase::kFunction},
        {"Event", "When the message is received the script in the event will be executed.", gcStateHandlerBase::kEvent},
        {"ChangeState", "When the message is received a change state will occur", gcStateHandlerBase::kChangeState},
        {"ForceChangeState", "When the message is received a force change state will occur",
         gcStateHandlerBase::kForceChangeState},
        {"Trap", "The message is trapped. Equivalent to [EventHandled]=1", gcStateHandlerBase::kTrap},
    });
    return &s_table;
}

namespace {

// The next timer stands in a block of its own.
void WriteNextTimer(const cBasePtrT<gcExpression>& timer, cWriteBlock& block)
{
    cWriteBlock nested(block.GetFile(), gcStateHandlerBase::kNextTimerVersion);
    timer.Write(nested);
}

bool ReadNextTimer(cBasePtrT<gcExpression>& timer, cReadBlock& block)
{
    cReadBlock nested(block.GetFile(), gcStateHandlerBase::kNextTimerVersion, false);
    return timer.Read(nested);
}

} // namespace

const cFields& gcStateHandlerBase::Fields()
{
    using H = gcStateHandlerBase;
    static const cFieldTable<6> s_fields("General", cBase::Properties(), {
        cField<&H::m_Message>(gcPropertyKind_EnumEntryRef, "Message", "Message to handle"),
        cField<&H::m_Action>(cPropertyKind_Enum, "Action", "Action to take when message is received")
            .Shown([](cPropertyDesc& d) { d.OnChanged<&H::OnActionChanged>(); }),
        cField<&H::m_Function>(gcPropertyKind_StateFunctionRef, "Function", "Function to call when message is received")
            .Shown([](cPropertyDesc& d) {
                d.Accepts(gcStateFunction::Type(), 0, gcStateMachine::Type()).ApplicableIf<&H::UsesFunction>();
            }),
        cField<&H::m_Event>(cPropertyKind_ObjectRelationship, "Event Handler", "Event to apply when message is received")
            .Shown([](cPropertyDesc& d) { d.ApplicableIf<&H::UsesEvent>(); })
            .WriteBy<&gcEvent::WriteIfAny>(),
        cField<&H::m_State>(gcPropertyKind_StateRef, "State", "State to change to when message is received")
            .Shown([](cPropertyDesc& d) {
                d.Accepts(gcState::Type(), 0, gcStateMachine::Type()).ApplicableIf<&H::UsesState>();
            }),
        cField<&H::m_NextTimer>(cPropertyKind_ObjectRelationship, "Next Timer", "Next Timer")
            .WriteBy<WriteNextTimer>()
            .ReadBy<ReadNextTimer>(),
    });
    return s_fields;
}

namespace {

// pair, or, when it names from, the same entry of to.
template <class Pair>
Pair Rehome(const Pair& pair, const cBase* from, const cBase* to)
{
    Pair copy = pair;
    if (from != nullptr && pair.Get() == from) {
        copy.handle = cHandleT<gcStateMachine>(static_cast<const gcStateMachine*>(to));
    }
    return copy;
}

} // namespace

// A handler that points into its own machine must, once copied, point into the machine of the
// copy: if the source in machine A names a state of A, the copy in B names the same sub id in B.
// References to a third machine stay as they are. The copy needs its owner before the assignment,
// because that owner is looked up here.
gcStateHandlerBase& gcStateHandlerBase::operator=(const gcStateHandlerBase& source)
{
    cBase::operator=(source);
    const cBase* const from = source.GetFirstOwner(gcStateMachine::Type());
    const cBase* const to = GetFirstOwner(gcStateMachine::Type());
    m_Message = source.m_Message;
    m_Action = source.m_Action;
    m_Function = Rehome(source.m_Function, from, to);
    m_Event = source.m_Event;
    m_State = Rehome(source.m_State, from, to);
    m_NextTimer = source.m_NextTimer;
    return *this;
}

gcEvent* gcStateHandlerBase::GetEvent()
{
    return gcEvent::GetOrMake(m_Event, this);
}

void gcStateHandlerBase::SetAction(gcAction action)
{
    m_Action = action;
    OnActionChanged();
}

void gcStateHandlerBase::OnActionChanged()
{
    gcKeepActionTargets(this, UsesEvent(), m_Event, UsesFunction(), m_Function);
    if (!UsesState()) {
        m_State.Empty();
    }
}

// The expression gets this handler as its owner before it is stored; null removes the timer, and
// EvaluateNextTimer then gives kNoTimer.
void gcStateHandlerBase::SetNextTimer(gcExpression* next)
{
    if (next != nullptr) {
        next->SetOwner(this);
    }
    m_NextTimer = next;
}

// Runs the script on a copy of the stack data, while params is shared so that the script's
// eventHandled comes back. gcStateMachine::ProcessMessage sets that flag to 1 beforehand, so a
// script that leaves it alone has handled the message, and one that sets it to 0 passes the
// message on.
bool gcStateHandlerBase::RunEvent(gcEvent& event, gcEventParams& params, const gcEventStackData& data, float* result)
{
    gcEventStackData copy = data;
    *result = event.Apply(params, copy);
    return params.eventHandled != 0;
}

cTimeValue gcStateHandlerBase::EvaluateNextTimer(gcEventParams& params, const gcEventStackData& data) const
{
    if (m_NextTimer.Get() == nullptr) {
        return cTimeValue(gcStateInfo::kNoTimer);
    }
    gcEventStackData scratch = data;
    scratch.StackBegin();
    // A named object, so that it lives until Evaluate has returned.
    const gcEvent::gcStack frame(gcEvent::GetCurEvent(), params, scratch);
    return cTimeValue::FromSeconds(m_NextTimer->Evaluate());
}

bool gcStateHandlerBase::Process(gcStateInfo& info, gcEventParams& params, const gcEventStackData& data,
                                 float* result)
{
    *result = 0.0f;
    // Evaluated before the action, so the expression sees params as they were before a script
    // could alter them; it runs even when the action turns out to be out of range.
    const cTimeValue next = EvaluateNextTimer(params, data);
    // Relies on kFunction being the lowest and kTrap the highest action; a value outside them
    // passes the message on.
    if (m_Action < kFunction || m_Action > kTrap) {
        return false;
    }
    // A change counts as handled even when ChangeState ignores it, for example because the target
    // is already current and the change is not forced.
    if (UsesState()) {
        // The timer goes to the new state as it stands: 0 ticks start no timer there.
        info.ChangeState(m_State, params, data, next, m_Action == kForceChangeState);
        return true;
    }
    // Without an expression, a timer that is already running goes on untouched.
    if (m_NextTimer.Get() != nullptr) {
        info.SetNextTimer(next);
    }
    switch (m_Action) {
    case kEvent:
        // An Event action without an event has no script to run, so the flag as the caller set it
        // decides.
        return m_Event.Get() != nullptr ? RunEvent(*m_Event.Get(), params, data, result) : params.eventHandled != 0;
    case kFunction:
        if (gcStateFunction* const function = gcStateMachine::Resolve(m_Function)) {
            return RunEvent(function->GetOnCalled(), params, data, result);
        }
        return false;
    default: // kTrap
        params.eventHandled = 1;
        return true;
    }
}

void gcStateHandlerBase::AppendMessageText(const gcEnumEntryRef& message, gcText& out)
{
    const gcEnumeration* const enumeration = message.Get();
    if (enumeration == nullptr || !enumeration->IsValid(message.sub, 0)) {
        out.Append("<none>");
        return;
    }
    char name[gcEnumeration::kEntryNameSize] = "";
    enumeration->GetEntryName(message.sub.GetIndex(), name);
    out.Append(name);
}

void gcStateHandlerBase::GetName(char* out) const
{
    out[0] = '\0';
    gcText text(out, gcEvent::kNameSize);
    AppendMessageText(m_Message, text);
}

// Gives action, message and target, separated by colons. Trap has no target, and an Event action
// without an event prints none, so those texts end after the message.
void gcStateHandlerBase::GetText(gcText& out) const
{
    out.AppendEnum(m_Action).Append(": ");
    AppendMessageText(m_Message, out);
    if (UsesFunction()) {
        out.Append(": ");
        gcStateMachine::AppendText(m_Function, out);
    } else if (UsesEvent() && m_Event.Get() != nullptr) {
        char name[gcEvent::kNameSize] = "";
        out.Append(": ").Append(m_Event->GetNameEx(name));
    } else if (UsesState()) {
        out.Append(": ");
        gcStateMachine::AppendText(m_State, out);
    }
}

