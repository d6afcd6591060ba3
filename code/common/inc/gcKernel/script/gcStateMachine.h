#pragma once

// gcStateMachine: a designer's set of named states and functions that entities and
// interface objects run, with machine-wide default handlers, an initial state, and an
// optional parent machine it inherits from as a class inherits its base's virtual methods:
// a state that names a state of an ancestor as its parent state replaces it wherever this
// machine runs. The virtual state table (one slot per state of the family, ancestors' slots
// first) maps any inherited state to the one that runs in its place; it is built after a
// read, or when first needed when the parent was not ready then. States and functions are
// named from outside by the machine's handle and their sub-handle id, which resolves only
// while the object still stands in the slot its id was given for. A data object of its own
// file, held by its group gcStateMachineGroup; owns its states, functions, default handlers
// and table; main thread only.

#include "gcKernel/script/gcResolvedHandle.h"
#include "gcKernel/script/gcState.h"
#include "gcKernel/script/gcStateDefaultHandler.h"
#include "gcKernel/script/gcStateFunction.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cObject.h"

#include "eRuntime/system/eResourceGroup.h"

class gcText;

// The property kinds of a state and of a state function as their users pick them, and of a
// machine.
inline constexpr cPropertyKind gcPropertyKind_StateRef = cPropertyKind(118);
inline constexpr cPropertyKind gcPropertyKind_StateFunctionRef = cPropertyKind(119);
inline constexpr cPropertyKind gcPropertyKind_StateMachine = cPropertyKind(117);

// One slot of a virtual state table: the machine and the slot of the state that runs there.
// The machine is held by its handle, so that an entry naming a machine released since names
// nothing.
struct gcStateVTableEntry {
    bool IsValid() const;
    // The pair's machine and slot; index -1 when the machine does not resolve.
    void Set(const gcStateRef& pair);
    // The machine's handle and the id of the state in the slot; the empty pair for an entry
    // that is not valid or a slot that holds no state.
    gcStateRef Get() const;

    cHandleT<gcStateMachine> machine; // empty: none
    int index = -1; // slot in the machine's state array; -1: none
};

class gcStateMachine : public cReflected<gcStateMachine, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcStateMachine", .friendlyName = "State Machine", .id = 182,
        .dataDirectory = "StateMachines", .fileExtension = "sm", .flags = 5};
    static constexpr unsigned int kVersion = 4;
    static constexpr unsigned int kOldestVersion = 3; // no state slots before the arrays
    static constexpr unsigned int kStateSlotsSince = 4;
    static constexpr int kMaxStateList = 4096; // entries of a state list
    // Machines a walk up the family takes at most, so that a parent cycle in data ends it.
    static constexpr int kMaxFamilyDepth = 64;

    explicit gcStateMachine(cBase* owner) : cReflected(owner) {}
    // The parent, the initial state (the copy's own when it names the source), deep copies
    // of the arrays; the copy's table is built for the copy when first needed.
    gcStateMachine& operator=(const gcStateMachine& source);

    // The machine handle names; null when it names none, or an object of another class.
    // Sends resolve their family's handles through it: a machine is looked at before the
    // type chain is walked.
    static gcStateMachine* FromHandle(const cHandle& handle);

    // The family.
    gcStateMachine* GetParent() const { return FromHandle(m_Parent); }
    // The same for the sends' walk up the family, through the resolution kept for them: main
    // thread only, where GetParent may run on the thread that loads a family's new members.
    gcStateMachine* GetSendParent() { return m_SendParent.Get(m_Parent); }
    cHandleT<gcStateMachine> GetParentHandle() const { return m_Parent; }
    // The parent, or none when parent is this machine or derives from it.
    void SetParent(cHandleT<gcStateMachine> parent);
    // machine is this machine or derives from it.
    bool HasParent(const gcStateMachine* machine) const;

    // The arrays. Add* append an object (owned from now on) and give it an id for its slot.
    void AddState(gcState* state);
    void AddFunction(gcStateFunction* function);
    void AddDefaultHandler(gcStateDefaultHandler* handler);
    // State slot i; 0 <= i < the state count.
    gcState* Get(int i) { return m_States.Get(i); }
    cBaseArrayT<gcState>& GetStates() { return m_States; }
    cBaseArrayT<gcStateFunction>& GetFunctions() { return m_Functions; }
    cBaseArrayT<gcStateDefaultHandler>& GetDefaultHandlers() { return m_DefaultHandlers; }
    // The pair of state slot i; the empty pair outside the array or for an empty slot.
    gcStateRef GetState(int i) const;
    const gcStateRef& GetInitialStateRef() const { return m_InitialState; }
    void SetInitialStateRef(const gcStateRef& state) { m_InitialState = state; }

    // The object id names in this machine, offset slots further on (callers pass 0); null
    // for the empty id, a slot outside the array, an empty slot or an object given another
    // id.
    gcState* GetSubObject(cSubHandleT<gcState> id, int offset) { return Find(m_States, id, offset); }
    gcStateFunction* GetSubObject(cSubHandleT<gcStateFunction> id, int offset)
    {
        return Find(m_Functions, id, offset);
    }
    bool IsValid(cSubHandleT<gcState> id, int offset) { return GetSubObject(id, offset) != nullptr; }
    bool IsValid(cSubHandleT<gcStateFunction> id, int offset) { return GetSubObject(id, offset) != nullptr; }
    // The object a pair names; null when its machine or its id does not resolve.
    static gcState* Resolve(const gcStateRef& pair);
    static gcStateFunction* Resolve(const gcStateFunctionRef& pair);

    // The state list: one state per inherited slot, the most derived override, this
    // machine's own first, then each ancestor's in array order. out holds kMaxStateList;
    // answers the count (a longer list is cut, logged).
    int BuildStateList(gcStateRef* out) const;
    // This machine's own functions in array order, empty slots left out; out holds the
    // function count. Answers the count.
    int BuildSubObjectList(gcStateFunctionRef* out) const;
    // Entry i of the state list; the empty pair outside it.
    gcStateRef GetStateFromIndex(int i) const;
    // The position of state in the state list; -1 when absent.
    int GetIndexFromStateList(const gcStateRef& state) const;
    // "Initial State": the position of the initial state in the state list.
    int GetInitialState() const { return GetIndexFromStateList(m_InitialState); }
    void SetInitialState(int position) { m_InitialState = GetStateFromIndex(position); }

    // Inheritance.
    // Builds the table unless it exists: the parent's first (not when the parent is not
    // loaded yet and loadedParent is asked for), then this machine's overrides and states.
    void BuildVTable(bool loadedParent = false);
    bool HasVTable() const { return m_bVTableBuilt; }
    // Replaces the inherited entry by the state of this machine whose parent state is the
    // one inherited names; true when it found one.
    bool BuildVTableEntry(const gcStateVTableEntry& inherited, gcStateVTableEntry* out) const;
    // The length of the parent's table; 0 without a parent.
    int GetVTableOffset();
    const cArray<gcStateVTableEntry>& GetVTable() { return m_VTable; }
    // The state that runs in place of state where this machine runs; the empty pair when
    // state does not resolve, lies outside this machine's family or maps to no state.
    gcStateRef GetVirtualState(const gcStateRef& state);
    bool IsInVTable(const gcStateRef& state);
    // The state of this machine (or of its nearest ancestor that has one) whose parent-state
    // chain, itself first, contains state; the empty pair when none does.
    gcStateRef FindDerivedState(const gcStateRef& state) const;
    // target is state or lies on its parent-state chain.
    static bool IsDerivedFrom(const gcStateRef& state, const gcStateRef& target);
    // state lies on the parent-state chain of some state of this machine (not the state
    // itself).
    bool IsParentState(const gcStateRef& state) const;
    // state is the parent state of some state of this machine or of one of its ancestors.
    bool IsDerived(const gcStateRef& state) const;

    // full: the base's reset first. Then each state's parent state points at the most
    // derived override of it in the parent machine (every parent state emptied without a
    // parent).
    void Reset(cMemPool* pool, bool full) override;

    // The default handlers' step of a dispatch: the first handler of message that accepts
    // info's current state (the params' handled flag set first); false when none matches.
    // The handler found moves one place to the front and *found is set.
    bool ProcessMessage(const gcEnumEntryRef& message, gcStateInfo& info, gcEventParams& params,
                        const gcEventStackData& data, float* result, bool* found);

    // A pair as scripts show it: the machine's name; then, when the machine resolves, ".",
    // and "<none>" (or "<any>") for the empty id, the object's name, "<%i>" with the slot for
    // an id whose slot holds no such object, or "???" for a slot outside the array.
    static void AppendText(const gcStateRef& pair, gcText& out, bool any = false);
    static void AppendText(const gcStateFunctionRef& pair, gcText& out);

    // The object blocks; the state slots with their ids and parent states; the parent, the
    // initial state, the states, the functions and the default handlers. Versions 3 and 4.
    static const cFields& Fields();
    // After a read, whole or failed: a parent that derives from the machine is dropped, and
    // the table is built unless it exists, when the parent is loaded.
    bool OnRead(unsigned int version);
    void OnReadFailed();

private:
    // Every object of array without an id gets one for its slot.
    template <class T>
    static void GiveIds(cBaseArrayT<T>& array);
    // Inline: sends resolve their states through it at every level of the family.
    template <class T>
    static T* Find(cBaseArrayT<T>& array, cSubHandleT<T> id, int offset)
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
    template <class T>
    static void AppendPairText(const cHandle& machine, const T* object, int slot, int slots, bool empty, gcText& out,
                               const char* none);
    void BuildVTable(bool loadedParent, int depth);
    // The editor's: ids for new states and functions, a default handler's label.
    void OnStatesChanged() { GiveIds(m_States); }
    void OnFunctionsChanged() { GiveIds(m_Functions); }
    void GetDefaultHandlerName(int i, char* out) const;
    void WriteStateSlots(cWriteBlock& block) const;
    bool ReadStateSlots(cReadBlock& block);
    void SettleFamily();

    cHandleT<gcStateMachine> m_Parent;
    gcResolvedHandle<gcStateMachine> m_SendParent; // what m_Parent named when a send last resolved it
    gcStateRef m_InitialState; // may name an inherited state
    cBaseArrayT<gcState> m_States {this}; // slots may be empty
    cBaseArrayT<gcStateFunction> m_Functions {this}; // slots may be empty
    cBaseArrayT<gcStateDefaultHandler> m_DefaultHandlers {this}; // tried in array order
    cArray<gcStateVTableEntry> m_VTable; // ancestors' slots first, then one per state slot
    bool m_bVTableBuilt = false;
};

// The machines of one owner.
class gcStateMachineGroup : public eResourceGroup<gcStateMachineGroup, gcStateMachine, 183, "gcStateMachineGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcStateMachine, cObject>;
extern template class cReflected<gcStateMachineGroup, cGroup>;
