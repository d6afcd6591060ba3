/*
 * Describes a state of a state machine, its handlers and its link to a state in the parent
 * machine. A linked state has no name of its own to show: GetName follows the links to the topmost
 * ancestor. The link is stored as a reference, while the property shows it as a position in the
 * parent's state list. ProcessMessage picks a handler for a message and hands the work to it.
 */
#include "gcKernel/script/gcState.h"

#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcStateHandler.h"
#include "gcKernel/script/gcStateMachine.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/text/cString.h"

template class cReflected<gcState, cNamed>;

gcState::gcState(cBase* owner) : cReflected(owner)
{
    // The base constructor has already stored the owner, which GetStateMachine relies on. Just the
    // handle is filled in; no particular parent state is chosen yet.
    if (const gcStateMachine* const machine = GetStateMachine()) {
        m_ParentState.handle = machine->GetParentHandle();
    }
}

const cFields& gcState::Fields()
{
    // The table builds on cBase's properties, not cNamed's, because Name needs its own accessors
    // and condition here: a state with a parent shows the ancestor's name.
    static const cFieldTable<4> s_fields("General", cBase::Properties(), {
        cProperty(cPropertyDesc::Accessors<&gcState::SetNameText, &gcState::GetNameText>(cPropertyKind_Text, "Name",
            "Identifies the object.")
                       .CharSet(cNamed::GetCharSet())
                       .ApplicableIf<&gcState::HasNoParentState>()),
        cField<&gcState::m_Id>(),
        cField<&gcState::m_ParentState>(cPropertyDesc::Accessors<&gcState::SetParentState, &gcState::GetParentState>(
            cPropertyKind_Int, "Parent State", "")
                                             .ApplicableIf<&gcState::MachineHasParent>()),
        cField<&gcState::m_Handlers>(
            cPropertyDesc::ListAccessors<&gcState::SetOwned<&gcState::m_Handlers>, &gcState::GetOwned<&gcState::m_Handlers>,
                &gcState::GetOwnedCount<&gcState::m_Handlers>>(cPropertyKind_SubObject, "Handlers", "Message Handlers",
                gcStateMachine::kMaxStateList)
                .Accepts(gcStateHandler::Type())
                .ElementLabels<&gcState::GetHandlerName>()),
    });
    return s_fields;
}

gcStateMachine* gcState::GetStateMachine() const
{
    cBase* const owner = GetOwner();
    return owner != nullptr && owner->IsA(gcStateMachine::Type()) ? static_cast<gcStateMachine*>(owner) : nullptr;
}

bool gcState::MachineHasParent() const
{
    const gcStateMachine* const machine = GetStateMachine();
    return machine != nullptr && machine->GetParent() != nullptr;
}

gcState* gcState::ResolveParent() const
{
    return gcStateMachine::Resolve(m_ParentState);
}

const char* gcState::GetName() const
{
    const gcState* root = this;
    // The bound ends the walk even if the links form a circle; the state reached by then supplies
    // the name.
    for (int depth = 0; depth < gcStateMachine::kMaxFamilyDepth; ++depth) {
        const gcState* const parent = root->ResolveParent();
        if (parent == nullptr) {
            break;
        }
        root = parent;
    }
    // The qualified call reads the root's stored name; an unqualified one would begin this walk
    // again.
    return root->cNamed::GetName();
}

void gcState::GetName(char* out) const
{
    cStrCopy(out, GetName(), cName::kTextSize);
}

void gcState::GetHandlerName(int i, char* out) const
{
    const gcStateHandler* const handler = GetOwned<&gcState::m_Handlers>(i);
    if (handler == nullptr) {
        cStrCopy(out, "<none>", gcEvent::kNameSize);
        return;
    }
    handler->GetName(out);
}

// The question runs from the argument to this state: it is true if the given machine has this
// state's machine as a parent.
bool gcState::IsParentStateMachine(const gcStateMachine* machine) const
{
    const gcStateMachine* const own = GetStateMachine();
    return own != nullptr && machine != nullptr && machine->HasParent(own);
}

int gcState::GetParentState() const
{
    const gcStateMachine* const machine = GetStateMachine();
    const gcStateMachine* const parent = machine != nullptr ? machine->GetParent() : nullptr;
    // Position 0 means no parent state, so list indexes are shifted up by one: index 2 is shown as
    // 3.
    return parent != nullptr ? parent->GetIndexFromStateList(m_ParentState) + 1 : 0;
}

void gcState::SetParentState(int position)
{
    const gcStateMachine* const machine = GetStateMachine();
    const gcStateMachine* const parent = machine != nullptr ? machine->GetParent() : nullptr;
    if (position <= 0 || parent == nullptr) {
        m_ParentState.Empty();
        return;
    }
    // Undoes the shift made by GetParentState: position 3 is index 2.
    m_ParentState = parent->GetStateFromIndex(position - 1);
}

bool gcState::ProcessMessage(const gcEnumEntryRef& message, gcStateInfo& info, gcEventParams& params,
                             const gcEventStackData& data, float* result, bool* found)
{
    // Set ahead of the handler, so the message counts as handled unless the handler's run changes
    // it. It stays 1 even if no handler is found and false is returned.
    params.eventHandled = 1;
    // The filter accepts every handler, which leaves the choice to the message.
    gcStateHandler* const handler = gcTakeHandler(m_Handlers, message, [](const gcStateHandler&) { return true; });
    if (handler == nullptr) {
        return false;
    }
    *found = true;
    // With found already set, a false result here can be told from there being no handler.
    return handler->Process(info, params, data, result);
}
