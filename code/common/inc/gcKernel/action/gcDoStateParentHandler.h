#pragma once

// gcDoStateParentHandler: inside a state machine's dispatch, hands the message being
// dispatched on to the state that the state being tried overrides, so that its handler (and
// the dispatch above it) handles it too; its parameters start as the running frame's, those
// given replacing theirs. The send's result; 0 outside a dispatch or without a parent state.

#include "gcKernel/action/gcCallAction.h"

class gcState;
class gcStateInfo;

class gcDoStateParentHandler : public gcCallAction<gcDoStateParentHandler> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcDoStateParentHandler", .friendlyName = "State Parent Handler", .id = 694, .flags = kTypeFlag_Value};
    static constexpr unsigned int kVersion = 1;

    explicit gcDoStateParentHandler(cBase* owner) : gcCallAction(owner) {}

    float Evaluate() const override;
    // The call without an override whose parameters are values: the dispatch is looked up at
    // each call, the parameters evaluated only once it has a parent state.
    bool Compile(gcCompiler& compiler) const override;
    // "ParentHandler( ", then the override.
    void GetText(gcText& out) const override;

    static const cFields& Fields();

private:
    // The parent of the state whose handlers the dispatch tries, and in out the state info
    // dispatching; null outside a dispatch or without a parent state.
    static gcState* FindParent(gcStateInfo*& out);
};

extern template class cReflected<gcDoStateParentHandler, gcAction>;
