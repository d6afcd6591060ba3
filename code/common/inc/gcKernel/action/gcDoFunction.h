#pragma once

// gcDoFunction: calls a function (gcFunction) like a subroutine: runs its "OnCalled" event
// in a frame of its own whose <Param1> to <Param4> are the values of its parameters, and
// gives the event's result; 0 when the function does not resolve.

#include "gcKernel/action/gcCallAction.h"
#include "gcKernel/script/gcFunction.h"

#include "cFoundation/object/cHandle.h"

class gcDoFunction : public gcCallAction<gcDoFunction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoFunction", .friendlyName = "Function", .id = 115, .flags = kTypeFlag_Value};
    static constexpr unsigned int kVersion = 2;

    explicit gcDoFunction(cBase* owner) : gcCallAction(owner) {}

    float Evaluate() const override;
    // The call without an override of the participants, of a function that resolves and
    // whose calls are not logged; the function is named by handle.
    bool Compile(gcCompiler& compiler) const override;
    // "%s( " with the function's name ("???" when it does not resolve), then the override.
    void GetText(gcText& out) const override;

    void SetFunction(const gcFunction* function)
    {
        NoteEdit();
        m_Function = cHandleT<gcFunction>(function);
    }

    static const cFields& Fields();

private:
    cHandleT<gcFunction> m_Function;
};

extern template class cReflected<gcDoFunction, gcAction>;
