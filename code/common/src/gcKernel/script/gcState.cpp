#include "gcKernel/script/gcState.h"

#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcStateMachine.h"

template class cReflected<gcState, cNamed>;

gcState::gcState(cBase* owner) : gcScriptClass(owner)
{
    if (const gcStateMachine* const machine = GetStateMachine()) {
        m_ParentState.handle = cHandleT<gcStateMachine>(machine->GetParent());
    }
}

const gcFields& gcState::Fields()
{
    static const gcFieldTable<3> s_fields("General", cNamed::Properties(), {
        gcField<&gcState::m_Id>(),
        gcField<&gcState::m_ParentState>(),
        gcField<&gcState::m_Handlers>(),
    });
    return s_fields;
}

gcStateMachine* gcState::GetStateMachine() const
{
    cBase* const owner = GetOwner();
    return owner != nullptr && owner->IsA(gcStateMachine::Type()) ? static_cast<gcStateMachine*>(owner) : nullptr;
}

gcState* gcState::GetParentState() const
{
    return gcStateMachine::Resolve(m_ParentState);
}

bool gcState::ProcessMessage(const gcEnumEntryRef& message, gcStateInfo& info, gcEventParams& params,
                             const gcEventStackData& data, float* result, bool* found)
{
    params.eventHandled = 1;
    for (int i = 0; i < m_Handlers.GetSize(); ++i) {
        gcStateHandler* const handler = m_Handlers.Get(i);
        if (handler == nullptr || handler->GetMessage() != message) {
            continue;
        }
        if (i > 0) { // one place to the front: frequent messages are found sooner
            gcStateHandler* const before = m_Handlers.Take(i - 1);
            m_Handlers.Set(i - 1, m_Handlers.Take(i));
            m_Handlers.Set(i, before);
        }
        *found = true;
        return handler->Process(info, params, data, result);
    }
    return false;
}
