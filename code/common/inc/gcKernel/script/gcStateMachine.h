#pragma once

// gcStateMachine: a designer's set of named states and functions that entities and
// interface objects run, inheriting from an optional parent machine. States and functions
// are named from outside by the machine's handle and their sub-handle id, which resolves
// only while the object still stands in the slot its id was given for. A data object of its
// own file, held by its group gcStateMachineGroup; owns its states and functions; main
// thread only. Only the parent, the states, the functions and their look-up so far; the
// stored form, the initial state, the default handlers and the inheritance come with the
// state machines.

#include "gcKernel/script/gcState.h"
#include "gcKernel/script/gcStateFunction.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cObject.h"

#include "eRuntime/system/eResourceGroup.h"

class gcText;

// The property kinds of a state and of a state function as their users pick them.
inline constexpr cPropertyKind gcPropertyKind_StateRef = cPropertyKind(118);
inline constexpr cPropertyKind gcPropertyKind_StateFunctionRef = cPropertyKind(119);

class gcStateMachine : public cReflected<gcStateMachine, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcStateMachine", .friendlyName = "State Machine", .id = 182,
        .dataDirectory = "StateMachines", .fileExtension = "sm", .flags = 5};

    explicit gcStateMachine(cBase* owner) : cReflected(owner) {}

    gcStateMachine* GetParent() const { return m_Parent.Get(); }
    void SetParent(const gcStateMachine* parent) { m_Parent = cHandleT<gcStateMachine>(parent); }

    // Appends a state or function (owned from now on) and gives it an id for its slot.
    void AddState(gcState* state);
    void AddFunction(gcStateFunction* function);
    cBaseArrayT<gcState>& GetStates() { return m_States; }
    cBaseArrayT<gcStateFunction>& GetFunctions() { return m_Functions; }

    // The object id names in this machine, offset slots further on (callers pass 0); null
    // for the empty id, a slot outside the array, an empty slot or an object given another
    // id.
    gcState* GetSubObject(cSubHandleT<gcState> id, int offset);
    gcStateFunction* GetSubObject(cSubHandleT<gcStateFunction> id, int offset);
    // The object a pair names; null when its machine or its id does not resolve.
    static gcState* Resolve(const gcStateRef& pair);
    static gcStateFunction* Resolve(const gcStateFunctionRef& pair);

    // A pair as scripts show it: the machine's name; then, when the machine resolves, ".",
    // and "<none>" for the empty id, the object's name, "<%i>" with the slot for an id whose
    // slot holds no such object, or "???" for a slot outside the array.
    static void AppendText(const gcStateFunctionRef& pair, gcText& out);

private:
    // Every object of array without an id gets one for its slot.
    template <class T>
    static void GiveIds(cBaseArrayT<T>& array);
    template <class T>
    static T* Find(cBaseArrayT<T>& array, cSubHandleT<T> id, int offset);

    cHandleT<gcStateMachine> m_Parent;
    cBaseArrayT<gcState> m_States {this}; // slots may be empty
    cBaseArrayT<gcStateFunction> m_Functions {this}; // slots may be empty
};

// The machines of one owner.
class gcStateMachineGroup : public eResourceGroup<gcStateMachineGroup, gcStateMachine, 183, "gcStateMachineGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcStateMachine, cObject>;
extern template class cReflected<gcStateMachineGroup, cGroup>;
