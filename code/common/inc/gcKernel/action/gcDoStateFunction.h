#pragma once

// gcDoStateFunction: calls a function of a state machine (gcStateFunction) as gcDoFunction
// calls a function. A copy made with the machine that holds it calls the same entry of the
// machine that holds the copy.

#include "gcKernel/action/gcCallAction.h"
#include "gcKernel/script/gcStateFunction.h"

class gcDoStateFunction : public gcCallAction<gcDoStateFunction> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcDoStateFunction", .friendlyName = "State Function", .id = 201, .flags = kTypeFlag_Value};
    static constexpr unsigned int kVersion = 2;

    explicit gcDoStateFunction(cBase* owner) : gcCallAction(owner) {}
    // A function of the machine that holds source is taken as the same function of the
    // machine that holds this action (none when no machine does).
    gcDoStateFunction& operator=(const gcDoStateFunction& source);

    float Evaluate() const override;
    // The call without an override of a function that resolves, checked at each call by the
    // machine's handle and the function's sub-handle.
    bool Compile(gcCompiler& compiler) const override;
    // "%s( " with the function's machine and name (gcStateMachine::AppendText), then the
    // override.
    void GetText(gcText& out) const override;

    void SetStateFunction(const gcStateFunctionRef& function) { m_StateFunction = function; }
    const gcStateFunctionRef& GetStateFunction() const { return m_StateFunction; }

    static const cFields& Fields();

private:
    gcStateFunctionRef m_StateFunction;
};

extern template class cReflected<gcDoStateFunction, gcAction>;
