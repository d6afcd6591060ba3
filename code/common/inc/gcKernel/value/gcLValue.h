#pragma once

// gcLValue: the abstract base of the values a script can also assign (variables, the frame's
// parameters and temporaries, object fields): Set writes the value to its target, and does
// nothing when the target does not resolve.

#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/value/gcValue.h"

class gcLValue : public cReflected<gcLValue, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcLValue", .friendlyName = "L-Value", .id = 109, .isAbstract = true};
    static constexpr unsigned int kVersion = 1;

    explicit gcLValue(cBase* owner) : cReflected(owner) {}

    virtual void Set(float value) = 0;
    // Emits the store of the value on the compiled form's stack (combined first with the
    // current value below it, when combine is set), as Set stores it; false, with nothing
    // emitted, for a target that has no compiled store.
    virtual bool CompileSet(gcCompiler& /*compiler*/, gcCombineFn /*combine*/) const { return false; }
    // Whether CompileSet emits the store.
    virtual bool HasCompiledSet() const { return false; }
};

extern template class cReflected<gcLValue, gcValue>;
