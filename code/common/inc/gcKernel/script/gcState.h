#pragma once

// gcState: one named state of a state machine: its sub-handle id in the machine's state
// array, the state of an ancestor machine it overrides (its parent state), and the handlers
// tried in order for the messages sent while it runs; a handler that matches moves one place
// to the front. A state that overrides another shows the name of the state at the root of
// its chain. Owned by its machine; main thread only.

#include "gcKernel/script/gcEventStackData.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/object/cReflected.h"

class gcEventParams;
class gcState;
class gcStateHandler;
class gcStateInfo;
class gcStateMachine;

// A state as its machine's users name it: the machine's handle and the state's id there.
using gcStateRef = cHandlePairT<gcStateMachine, cSubHandleT<gcState>>;

class gcState : public cReflected<gcState, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcState", .friendlyName = "State", .id = 181};
    static constexpr unsigned int kVersion = 1;

    explicit gcState(cBase* owner);

    // Its id in the machine's state array; empty until the machine gives it one.
    cSubHandleT<gcState> GetHandle() const { return m_Id; }
    void SetHandle(cSubHandleT<gcState> id) { m_Id = id; }
    const gcStateRef& GetParent() const { return m_ParentState; }
    void SetParent(const gcStateRef& parent) { m_ParentState = parent; }
    // The state its parent pair names in its machine; null when either does not resolve.
    gcState* ResolveParent() const;
    // The machine that owns the state; null outside one.
    gcStateMachine* GetStateMachine() const;
    cBaseArrayT<gcStateHandler>& GetHandlers() { return m_Handlers; }

    // The name of the last state of its parent-state chain (its own without a parent).
    const char* GetName() const;
    void GetName(char* out) const override;
    // out (gcEvent::kNameSize characters): handler i's message text, "<none>" for an empty
    // slot.
    void GetHandlerName(int i, char* out) const;
    // machine is the state's machine or an ancestor of it.
    bool IsParentStateMachine(const gcStateMachine* machine) const;

    // "Parent State": the position of the parent state in the state list of the machine's
    // parent, plus 1; 0 for none (setting 0 empties the parent pair).
    int GetParentState() const;
    void SetParentState(int position);

    // Offers message to the first handler that handles it (the params' handled flag set
    // first, so a handler that runs no script handles it); false when none matches. The
    // handler found moves one place to the front and *found is set.
    bool ProcessMessage(const gcEnumEntryRef& message, gcStateInfo& info, gcEventParams& params,
                        const gcEventStackData& data, float* result, bool* found);

    static const cFields& Fields();

private:
    const char* GetNameText() const { return GetName(); }
    void SetNameText(const char* text) { SetName(text); }
    bool HasNoParentState() const { return ResolveParent() == nullptr; }
    bool MachineHasParent() const;

    cSubHandleT<gcState> m_Id;
    gcStateRef m_ParentState; // its machine starts as the owning machine's parent
    cBaseArrayT<gcStateHandler> m_Handlers {this};
};

extern template class cReflected<gcState, cNamed>;
