#include "gcKernel/script/gcStateMachine.h"

#include "gcKernel/script/gcText.h"

template class cReflected<gcStateMachine, cObject>;
template class cReflected<gcStateMachineGroup, cGroup>;

template <class T>
void gcStateMachine::GiveIds(cBaseArrayT<T>& array)
{
    for (int i = 0; i < array.GetSize(); ++i) {
        T* const object = array.Get(i);
        if (object != nullptr && object->GetHandle().IsEmpty()) {
            object->SetHandle(cSubHandleT<T>::Generate(i));
        }
    }
}

template <class T>
T* gcStateMachine::Find(cBaseArrayT<T>& array, cSubHandleT<T> id, int offset)
{
    const int index = id.GetIndex();
    if (id.IsEmpty() || index >= array.GetSize()) {
        return nullptr;
    }
    const T* const object = array.Get(index);
    if (object == nullptr || object->GetHandle() != id) {
        return nullptr;
    }
    const int at = index + offset;
    return at >= 0 && at < array.GetSize() ? array.Get(at) : nullptr;
}

void gcStateMachine::AddState(gcState* state)
{
    m_States.Add(state);
    GiveIds(m_States);
}

void gcStateMachine::AddFunction(gcStateFunction* function)
{
    m_Functions.Add(function);
    GiveIds(m_Functions);
}

gcState* gcStateMachine::GetSubObject(cSubHandleT<gcState> id, int offset)
{
    return Find(m_States, id, offset);
}

gcStateFunction* gcStateMachine::GetSubObject(cSubHandleT<gcStateFunction> id, int offset)
{
    return Find(m_Functions, id, offset);
}

gcState* gcStateMachine::Resolve(const gcStateRef& pair)
{
    gcStateMachine* const machine = pair.Get();
    return machine != nullptr ? machine->GetSubObject(pair.sub, 0) : nullptr;
}

gcStateFunction* gcStateMachine::Resolve(const gcStateFunctionRef& pair)
{
    gcStateMachine* const machine = pair.Get();
    return machine != nullptr ? machine->GetSubObject(pair.sub, 0) : nullptr;
}

void gcStateMachine::AppendText(const gcStateFunctionRef& pair, gcText& out)
{
    out.AppendReference(pair.handle);
    gcStateMachine* const machine = pair.Get();
    if (machine == nullptr) {
        return;
    }
    out.Append(".");
    if (pair.sub.IsEmpty()) {
        out.Append("<none>");
    } else if (const gcStateFunction* const function = machine->GetSubObject(pair.sub, 0)) {
        out.Append(function->GetName());
    } else if (pair.sub.GetIndex() < machine->m_Functions.GetSize()) {
        out.AppendF("<%i>", pair.sub.GetIndex());
    } else {
        out.Append("???");
    }
}
