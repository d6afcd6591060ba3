#include "gcKernel/script/gcStateHandlerBase.h"

#include "gcKernel/script/gcExpression.h"
#include "gcKernel/script/gcStateInfo.h"
#include "gcKernel/script/gcStateMachine.h"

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

// What the handler references, for the visit; its block is written by hand.
const gcFields& gcStateHandlerBase::Fields()
{
    static const gcFieldTable<5> s_fields("General", cBase::Properties(), {
        gcField<&gcStateHandlerBase::m_Message>().NotStored(),
        gcField<&gcStateHandlerBase::m_Function>().NotStored(),
        gcField<&gcStateHandlerBase::m_Event>().NotStored(),
        gcField<&gcStateHandlerBase::m_State>().NotStored(),
        gcField<&gcStateHandlerBase::m_NextTimer>().NotStored(),
    });
    return s_fields;
}

gcEvent* gcStateHandlerBase::GetEvent()
{
    if (m_Event.Get() == nullptr) {
        m_Event = gcEvent::New(cMemPool::GetPoolFromPtr(this), this);
    }
    return m_Event.Get();
}

void gcStateHandlerBase::SetNextTimer(gcExpression* next)
{
    if (next != nullptr) {
        next->SetOwner(this);
    }
    m_NextTimer = next;
}

bool gcStateHandlerBase::RunEvent(gcEvent& event, gcEventParams& params, const gcEventStackData& data, float* result)
{
    gcEventStackData copy = data;
    *result = event.Apply(params, copy);
    return params.eventHandled != 0;
}

bool gcStateHandlerBase::Process(gcStateInfo& info, gcEventParams& params, const gcEventStackData& data,
                                 float* result)
{
    *result = 0.0f;
    if (m_Action != kFunction && m_Action != kEvent && m_Action != kTrap) {
        return false;
    }
    if (m_NextTimer.Get() != nullptr) {
        gcEventStackData scratch = data;
        scratch.StackBegin();
        float seconds = 0.0f;
        {
            const gcEvent::gcStack frame(gcEvent::GetCurEvent(), params, scratch);
            seconds = m_NextTimer->Evaluate();
        }
        info.SetNextTimer(cTimeValue::FromSeconds(seconds));
    }
    switch (m_Action) {
    case kEvent:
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

void gcStateHandlerBase::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        gcFieldDetail::WriteOne(m_Message, block);
        gcFieldDetail::WriteOne(m_Action, block);
        gcFieldDetail::WriteOne(m_Function, block);
        block.WriteBase(HasEvent() ? m_Event.Get() : nullptr);
        gcFieldDetail::WriteOne(m_State, block);
        cWriteBlock timer(block.GetFile(), kNextTimerVersion);
        m_NextTimer.Write(timer);
    });
}

bool gcStateHandlerBase::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        bool read = gcFieldDetail::ReadOne(m_Message, block);
        read = gcFieldDetail::ReadOne(m_Action, block) && read;
        read = gcFieldDetail::ReadOne(m_Function, block) && read;
        read = m_Event.Read(block) && read;
        read = gcFieldDetail::ReadOne(m_State, block) && read;
        cReadBlock timer(block.GetFile(), kNextTimerVersion, false);
        return m_NextTimer.Read(timer) && read;
    });
}
