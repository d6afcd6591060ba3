/*
 * Holds the states, functions and default handlers of a machine that may derive from a parent
 * machine. States and functions are named by a pair of machine handle and sub id, which Resolve
 * turns into an object. A state whose parent is a state of the parent machine takes that state's
 * place; the virtual state table records this, and gcStateInfo maps its changes through
 * GetVirtualState. The table is built after the parent's, on loading or at first need. Walks along
 * parents stop at kMaxFamilyDepth, so a loop in the data cannot keep them going.
 */
#include "gcKernel/script/gcStateMachine.h"

#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcHandleOf.h"
#include "gcKernel/script/gcStateInfo.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

template class cReflected<gcStateMachine, cObject>;
template class cReflected<gcStateMachineGroup, cGroup>;

namespace {

// This allows slots 0 to 65535, the range of 16 bits.
constexpr int kMaxStateSlots = 0x10000; // ids keep the slot in 16 bits
constexpr unsigned int kMinStoredSlotSize = 1; // bytes: the present flag of an absent slot

} // namespace

bool gcStateVTableEntry::IsValid() const
{
    return index >= 0 && gcStateMachine::FromHandle(machine) != nullptr;
}

void gcStateVTableEntry::Set(const gcStateRef& pair)
{
    const gcStateMachine* const owner = gcStateMachine::FromHandle(pair.handle);
    machine = cHandleT<gcStateMachine>(owner);
    index = owner != nullptr ? pair.sub.GetIndex() : -1;
}

// The entry keeps a slot, not an id, so the pair is made from the state that is in the slot now; a
// slot outside the array or without a state gives an empty pair.
gcStateRef gcStateVTableEntry::Get() const
{
    gcStateMachine* const owner = gcStateMachine::FromHandle(machine);
    if (owner == nullptr || index < 0 || index >= owner->GetStates().GetSize()) {
        return {};
    }
    const gcState* const state = owner->GetStates().Get(index);
    return state != nullptr ? gcStateRef(owner, state->GetHandle()) : gcStateRef();
}

const cFields& gcStateMachine::Fields()
{
    using M = gcStateMachine;
    static const cFieldTable<6> s_fields("General", cObject::Properties(), {
        cStoredForm<&M::WriteStateSlots, &M::ReadStateSlots>().Since(kStateSlotsSince),
        cField<&M::m_Parent>(cPropertyDesc::Accessors<&M::SetParent, &M::GetParentHandle>(gcPropertyKind_StateMachine,
            "Parent", "Parent State Machine")
                                  .Accepts(gcStateMachine::Type())),
        cField<&M::m_InitialState>(
            cPropertyDesc::Accessors<&M::SetInitialState, &M::GetInitialState>(cPropertyKind_Int, "Initial State", "")),
        cField<&M::m_States>(cPropertyDesc::ListAccessors<&M::SetOwned<&M::m_States>, &M::GetOwned<&M::m_States>,
                                  &M::GetOwnedCount<&M::m_States>>(cPropertyKind_SubObject, "States", "", kMaxStateList)
                                  .Accepts(gcState::Type())
                                  .OnChanged<&M::OnStatesChanged>()),
        cField<&M::m_Functions>(
            cPropertyDesc::ListAccessors<&M::SetOwned<&M::m_Functions>, &M::GetOwned<&M::m_Functions>,
                &M::GetOwnedCount<&M::m_Functions>>(cPropertyKind_SubObject, "Functions", "", kMaxStateList)
                .Accepts(gcStateFunction::Type())
                .OnChanged<&M::OnFunctionsChanged>()),
        cField<&M::m_DefaultHandlers>(
            cPropertyDesc::ListAccessors<&M::SetOwned<&M::m_DefaultHandlers>, &M::GetOwned<&M::m_DefaultHandlers>,
                &M::GetOwnedCount<&M::m_DefaultHandlers>>(cPropertyKind_SubObject, "Default Handlers", "",
                kMaxStateList)
                .Accepts(gcStateDefaultHandler::Type())
                .ElementLabels<&M::GetDefaultHandlerName>()),
    });
    return s_fields;
}

gcStateMachine& gcStateMachine::operator=(const gcStateMachine& source)
{
    cObject::operator=(source);
    m_Parent = source.m_Parent;
    m_InitialState = source.m_InitialState;
    // A copy whose source starts in one of its own states must name itself, not the source; an
    // initial state in another machine stays.
    if (m_InitialState.Get() == &source) {
        m_InitialState.handle = cHandleT<gcStateMachine>(this);
    }
    m_States = source.m_States;
    m_Functions = source.m_Functions;
    m_DefaultHandlers = source.m_DefaultHandlers;
    // The source's table names the source's states: the copy builds its own.
    m_VTable.Clear();
    m_bVTableBuilt = false;
    return *this;
}

// ---- the family

void gcStateMachine::SetParent(cHandleT<gcStateMachine> parent)
{
    // The check walks up from the new parent and also catches a machine made its own parent. If B
    // derives from A, giving A the parent B is refused and leaves A with no parent, not with its
    // former one.
    m_Parent = parent;
    if (HasParent(parent.Get())) {
        cLogWarn_("gcStateMachine: [%s] cannot derive from [%s], which derives from it.", cObject::GetName(),
                  parent.GetName());
        m_Parent.Empty();
    }
}

// True when this is machine itself or one of its ancestors, so the question asked is whether
// machine derives from this; null gives false.
bool gcStateMachine::HasParent(const gcStateMachine* machine) const
{
    for (int depth = 0; machine != nullptr && depth < kMaxFamilyDepth; ++depth, machine = machine->GetParent()) {
        if (machine == this) {
            return true;
        }
    }
    return false;
}

// ---- the arrays and their ids

template <class T>
void gcStateMachine::GiveIds(cBaseArrayT<T>& array)
{
    // Objects that have an id keep it, so pairs that name them stay valid; a new id is generated
    // from the slot i.
    for (int i = 0; i < array.GetSize(); ++i) {
        T* const object = array.Get(i);
        if (object != nullptr && object->GetHandle().IsEmpty()) {
            object->SetHandle(cSubHandleT<T>::Generate(i));
        }
    }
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

void gcStateMachine::AddDefaultHandler(gcStateDefaultHandler* handler)
{
    m_DefaultHandlers.Add(handler);
}

gcStateRef gcStateMachine::GetState(int i) const
{
    if (i < 0 || i >= m_States.GetSize() || m_States.Get(i) == nullptr) {
        return {};
    }
    return gcStateRef(this, m_States.Get(i)->GetHandle());
}

gcStateMachine* gcStateMachine::FromHandle(const cHandle& handle)
{
    return gcHandleOf<gcStateMachine>(handle);
}

gcState* gcStateMachine::Resolve(const gcStateRef& pair)
{
    if (pair.sub.IsEmpty()) {
        return nullptr;
    }
    gcStateMachine* const machine = FromHandle(pair.handle);
    return machine != nullptr ? machine->GetSubObject(pair.sub, 0) : nullptr;
}

gcStateFunction* gcStateMachine::Resolve(const gcStateFunctionRef& pair)
{
    gcStateMachine* const machine = pair.Get();
    return machine != nullptr ? machine->GetSubObject(pair.sub, 0) : nullptr;
}

// ---- the state list

int gcStateMachine::BuildStateList(gcStateRef* out) const
{
    // Lists own states first, then those of the ancestors, leaving out a state that another one
    // derives from. With Idle and Run in the parent and one state here derived from Idle, the list
    // is that state and Run. out must have room for kMaxStateList pairs.
    int count = 0;
    const gcStateMachine* machine = this;
    for (int depth = 0; machine != nullptr && depth < kMaxFamilyDepth; ++depth, machine = machine->GetParent()) {
        for (int i = 0; i < machine->m_States.GetSize(); ++i) {
            const gcStateRef state = machine->GetState(i);
            // The two tests differ: IsParentState follows whole parent chains, but from this
            // machine's own states; IsDerived looks at direct parents, but across the family.
            if (state.sub.IsEmpty() || IsParentState(state) || IsDerived(state)) {
                continue;
            }
            if (count == kMaxStateList) {
                cLogWarn_("gcStateMachine: the states of [%s] are cut at [%i].", cObject::GetName(), kMaxStateList);
                return count;
            }
            out[count++] = state;
        }
    }
    return count;
}

// Lists this machine's own functions, without those of its ancestors; out must have room for one
// pair per function slot.
int gcStateMachine::BuildSubObjectList(gcStateFunctionRef* out) const
{
    int count = 0;
    for (int i = 0; i < m_Functions.GetSize(); ++i) {
        if (const gcStateFunction* const function = m_Functions.Get(i)) {
            out[count++] = gcStateFunctionRef(this, function->GetHandle());
        }
    }
    return count;
}

// i is a position in the list of BuildStateList, so it can shift when a state is added or derived;
// GetIndexFromStateList is the reverse.
gcStateRef gcStateMachine::GetStateFromIndex(int i) const
{
    gcStateRef list[kMaxStateList];
    const int count = BuildStateList(list);
    return i >= 0 && i < count ? list[i] : gcStateRef();
}

int gcStateMachine::GetIndexFromStateList(const gcStateRef& state) const
{
    gcStateRef list[kMaxStateList];
    const int count = BuildStateList(list);
    for (int i = 0; i < count; ++i) {
        if (list[i] == state) {
            return i;
        }
    }
    return -1;
}

// ---- the virtual state table

void gcStateMachine::BuildVTable(bool loadedParent)
{
    BuildVTable(loadedParent, 0);
}

// Lays out the parent's slots first and the own states after them, so a state's slot is the same
// in the table of its machine and of the machines derived from it. With 3 inherited slots and 2
// own states, the own ones are slots 3 and 4.
void gcStateMachine::BuildVTable(bool loadedParent, int depth)
{
    if (m_bVTableBuilt) {
        return;
    }
    gcStateMachine* const parent = m_Parent.Get();
    int inherited = 0;
    if (parent != nullptr) {
        // While loading, a parent that is not loaded yet may still lack its states, so the table
        // stays unbuilt and GetVirtualState builds it later.
        if ((loadedParent && !parent->IsLoaded()) || depth >= kMaxFamilyDepth) {
            return; // built when first needed
        }
        parent->BuildVTable(loadedParent, depth + 1);
        if (!parent->m_bVTableBuilt) {
            return;
        }
        inherited = parent->m_VTable.GetSize();
    }
    m_VTable.SetSize(inherited + m_States.GetSize(), {});
    if (m_VTable.GetSize() != inherited + m_States.GetSize()) {
        return; // no room; logged by the array
    }
    for (int i = 0; i < inherited; ++i) {
        BuildVTableEntry(parent->m_VTable[i], &m_VTable[i]);
    }
    // An empty slot keeps its place as an invalid entry; otherwise later states would no longer be
    // at inherited plus index.
    for (int j = 0; j < m_States.GetSize(); ++j) {
        const gcState* const state = m_States.Get(j);
        m_VTable[inherited + j] = state != nullptr ? gcStateVTableEntry {this, state->GetHandle().GetIndex()}
                                                   : gcStateVTableEntry {};
    }
    m_bVTableBuilt = true;
}

bool gcStateMachine::BuildVTableEntry(const gcStateVTableEntry& inherited, gcStateVTableEntry* out) const
{
    *out = inherited;
    // Compares with the state the parent's table holds now, which may itself be a replacement. A
    // state must therefore name that most derived version as its parent, which Reset arranges; the
    // first match wins.
    const gcStateRef replaced = inherited.Get();
    if (replaced.sub.IsEmpty()) {
        return false;
    }
    for (int i = 0; i < m_States.GetSize(); ++i) {
        const gcState* const state = m_States.Get(i);
        if (state != nullptr && state->GetParent() == replaced) {
            *out = gcStateVTableEntry {this, state->GetHandle().GetIndex()};
            return true;
        }
    }
    return false;
}

// The size of the parent's table is where this machine's own slots begin, so the parent's table
// has to be built first.
int gcStateMachine::GetVTableOffset()
{
    gcStateMachine* const parent = m_Parent.Get();
    if (parent == nullptr) {
        return 0;
    }
    parent->BuildVTable();
    return parent->m_VTable.GetSize();
}

gcStateRef gcStateMachine::GetVirtualState(const gcStateRef& state)
{
    gcStateMachine* const owner = state.Get();
    if (owner == nullptr || state.sub.IsEmpty() || !owner->HasParent(this)) {
        return {};
    }
    BuildVTable();
    // The slot in the owner's table is valid here too: index 1 in an owner with 3 inherited slots
    // gives slot 4, which holds the state itself or its replacement.
    const int slot = owner->GetVTableOffset() + state.sub.GetIndex();
    return slot < m_VTable.GetSize() ? m_VTable[slot].Get() : gcStateRef();
}

// A state that has been replaced is no longer in the table, so it gives false.
bool gcStateMachine::IsInVTable(const gcStateRef& state)
{
    BuildVTable();
    for (int i = 0; i < m_VTable.GetSize(); ++i) {
        if (m_VTable[i].IsValid() && m_VTable[i].Get() == state) {
            return true;
        }
    }
    return false;
}

// Searches from this machine up through its ancestors and takes the first state that is state or
// derives from it, so the most derived machine wins. A state of this family with nothing derived
// from it is found as itself.
gcStateRef gcStateMachine::FindDerivedState(const gcStateRef& state) const
{
    if (Resolve(state) == nullptr) {
        return {};
    }
    const gcStateMachine* machine = this;
    for (int depth = 0; machine != nullptr && depth < kMaxFamilyDepth; ++depth, machine = machine->GetParent()) {
        for (int i = 0; i < machine->m_States.GetSize(); ++i) {
            const gcStateRef start = machine->GetState(i);
            if (!start.sub.IsEmpty() && IsDerivedFrom(start, state)) {
                return start;
            }
        }
    }
    return {};
}

// Counts a state as derived from itself. The pair is resolved before it is compared, so one that
// names no state matches nothing, not even an equal target.
bool gcStateMachine::IsDerivedFrom(const gcStateRef& state, const gcStateRef& target)
{
    gcStateRef pair = state;
    for (int depth = 0; depth < kMaxFamilyDepth; ++depth) {
        const gcState* const on = Resolve(pair);
        if (on == nullptr) {
            return false;
        }
        if (pair == target) {
            return true;
        }
        pair = on->GetParent();
    }
    return false;
}

bool gcStateMachine::IsParentState(const gcStateRef& state) const
{
    for (int i = 0; i < m_States.GetSize(); ++i) {
        const gcState* const own = m_States.Get(i);
        if (own != nullptr && IsDerivedFrom(own->GetParent(), state)) {
            return true;
        }
    }
    return false;
}

bool gcStateMachine::IsDerived(const gcStateRef& state) const
{
    const gcStateMachine* machine = this;
    for (int depth = 0; machine != nullptr && depth < kMaxFamilyDepth; ++depth, machine = machine->GetParent()) {
        for (int i = 0; i < machine->m_States.GetSize(); ++i) {
            const gcState* const own = machine->m_States.Get(i);
            if (own != nullptr && own->GetParent() == state) {
                return true;
            }
        }
    }
    return false;
}

// Brings the parents of the states in line with the family as it is now; without a parent machine
// they have no parent state.
void gcStateMachine::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cObject::Reset(pool, full);
    }
    const gcStateMachine* const parent = m_Parent.Get();
    for (int i = 0; i < m_States.GetSize(); ++i) {
        gcState* const state = m_States.Get(i);
        if (state == nullptr) {
            continue;
        }
        if (parent == nullptr) {
            state->SetParent({});
            continue;
        }
        gcStateRef pair = state->GetParent();
        if (pair.Get() != nullptr) {
            // Moves the state to the most derived version of its parent, the one BuildVTableEntry
            // compares with. If Q replaced P in the parent machine, a state derived from P comes
            // to derive from Q.
            const gcStateRef derived = parent->FindDerivedState(pair);
            if (derived.Get() != nullptr) {
                pair = derived;
            }
        }
        // A pair without a machine gets the parent machine and keeps its sub id.
        if (pair.Get() == nullptr) {
            pair.handle = m_Parent;
        }
        state->SetParent(pair);
    }
}

// ---- dispatch

bool gcStateMachine::ProcessMessage(const gcEnumEntryRef& message, gcStateInfo& info, gcEventParams& params,
                                    const gcEventStackData& data, float* result, bool* found)
{
    params.eventHandled = 1;
    // The lists are tested against the instance's current state even when Dispatch has gone up to
    // a parent machine, not against the parent state reached there.
    const gcStateRef& current = info.GetCurState();
    gcStateDefaultHandler* const handler = gcTakeHandler(
        m_DefaultHandlers, message, [&current](const gcStateDefaultHandler& h) { return h.Accepts(current); });
    if (handler == nullptr) {
        return false;
    }
    *found = true;
    return handler->Process(info, params, data, result);
}

// ---- texts

template <class T>
void gcStateMachine::AppendPairText(const cHandle& machine, const T* object, int slot, int slots, bool empty,
                                    gcText& out, const char* none)
{
    out.AppendReference(machine);
    if (machine.Get() == nullptr) {
        return;
    }
    out.Append(".");
    if (empty) {
        out.Append(none);
    } else if (object != nullptr) {
        out.Append(object->GetName());
    } else if (slot < slots) {
        out.AppendF("<%i>", slot);
    } else {
        out.Append("???");
    }
}

void gcStateMachine::AppendText(const gcStateRef& pair, gcText& out, bool any)
{
    const gcStateMachine* const machine = pair.Get();
    AppendPairText(pair.handle, Resolve(pair), pair.sub.GetIndex(), machine ? machine->m_States.GetSize() : 0,
                   pair.sub.IsEmpty(), out, any ? "<any>" : "<none>");
}

void gcStateMachine::AppendText(const gcStateFunctionRef& pair, gcText& out)
{
    const gcStateMachine* const machine = pair.Get();
    AppendPairText(pair.handle, Resolve(pair), pair.sub.GetIndex(), machine ? machine->m_Functions.GetSize() : 0,
                   pair.sub.IsEmpty(), out, "<none>");
}

void gcStateMachine::GetDefaultHandlerName(int i, char* out) const
{
    const gcStateDefaultHandler* const handler = GetOwned<&gcStateMachine::m_DefaultHandlers>(i);
    if (handler == nullptr) {
        cStrCopy(out, "<none>", gcEvent::kNameSize);
        return;
    }
    handler->GetName(out);
}

// ---- stored form

void gcStateMachine::WriteStateSlots(cWriteBlock& block) const
{
    // Empty slots are written as a flag alone, so that the states after them keep their index.
    block.Write(m_States.GetSize());
    for (int i = 0; i < m_States.GetSize(); ++i) {
        const gcState* const state = m_States.Get(i);
        block.Write(state != nullptr);
        if (state != nullptr) {
            cFieldDetail::WriteOne(state->GetHandle(), block);
            cFieldDetail::WriteOne(state->GetParent(), block);
        }
    }
}

bool gcStateMachine::ReadStateSlots(cReadBlock& block)
{
    int count = 0;
    if (!block.ReadCount(kMinStoredSlotSize, kMaxStateSlots, "gcStateMachine", "state slots", &count)) {
        return false;
    }
    m_States.SetSize(count);
    if (m_States.GetSize() != count) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        bool present = false;
        block.Read(present);
        if (!present) {
            m_States.Set(i, nullptr);
            continue;
        }
        // A state already in the slot is reused and gets the stored id and parent; only an empty
        // slot gets a new state, from the pool of this machine.
        if (m_States.Get(i) == nullptr) {
            m_States.Set(i, gcState::New(cMemPool::GetPoolFromPtr(this), this));
        }
        gcState* const state = m_States.Get(i);
        if (state == nullptr) {
            return false;
        }
        cSubHandleT<gcState> id;
        gcStateRef parent;
        const bool read = cFieldDetail::ReadOne(id, block) && cFieldDetail::ReadOne(parent, block);
        state->SetHandle(id);
        state->SetParent(parent);
        if (!read) {
            return false;
        }
    }
    return true;
}

bool gcStateMachine::OnRead(unsigned int /*version*/)
{
    SettleFamily();
    return true;
}

// A failed read may already have set the parent, so the family is settled here as well.
void gcStateMachine::OnReadFailed() { SettleFamily(); }

void gcStateMachine::SettleFamily()
{
    // Checked before the table is built, since BuildVTable calls itself up the parents and should
    // not come back to this machine.
    if (HasParent(m_Parent.Get())) {
        cLogWarn_("gcStateMachine: [%s] read a parent that derives from it; it has none.", cObject::GetName());
        m_Parent.Empty();
    }
    BuildVTable(true);
}
