#pragma once

// gcStateFunction: a named subroutine of a state machine: one event, "OnCalled", that the
// state-function call and the machine's handlers run in a frame of their own, and its
// sub-handle id in the machine's function array. Owned by its machine; main thread only.

#include "gcKernel/script/gcEvent.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/object/cReflected.h"

class gcStateMachine;
class gcStateFunction;

// A state function as callers name it: its machine's handle and its id there.
using gcStateFunctionRef = cHandlePairT<gcStateMachine, cSubHandleT<gcStateFunction>>;

class gcStateFunction : public cReflected<gcStateFunction, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcStateFunction", .friendlyName = "State Function", .id = 200};
    static constexpr unsigned int kVersion = 1;

    explicit gcStateFunction(cBase* owner) : cReflected(owner) {}

    // Its id in the machine's function array; empty until the machine gives it one.
    cSubHandleT<gcStateFunction> GetHandle() const { return m_Id; }
    void SetHandle(cSubHandleT<gcStateFunction> id) { m_Id = id; }
    gcEvent& GetOnCalled() { return m_OnCalled; }
    const gcEvent& GetOnCalled() const { return m_OnCalled; }

    static const cFields& Fields();

private:
    gcEvent m_OnCalled {this}; // no name of its own
    cSubHandleT<gcStateFunction> m_Id;
};

extern template class cReflected<gcStateFunction, cNamed>;
