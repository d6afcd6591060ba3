#pragma once

// gcValVariable: the number of its variable (see gcValDataNumber); an assignment is
// ignored while this machine plays as a network client.

#include "gcKernel/script/gcVariable.h"
#include "gcKernel/value/gcValDataNumber.h"

class gcValVariable : public gcValDataNumber<gcValVariable, gcLValue, gcVariable> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValVariable", .friendlyName = "Variable", .id = 157};
    static constexpr unsigned int kVersion = 1;
    static constexpr cPropertyKind kPropertyKind = gcPropertyKind_Variable;
    static constexpr const char* kPropertyName = "Variable";

    using gcValDataNumber::gcValDataNumber;

    // Nothing when the handle does not resolve.
    void Set(float value) override;
    // The store of the number through the handle at each run, as Set stores it.
    bool CompileSet(gcCompiler& compiler, gcCombineFn combine) const override
    {
        compiler.StoreHandle([](const cHandle& handle, float value) { Assign(cHandleT<gcVariable>(handle), value); }, m_Data,
                             combine);
        return true;
    }
    bool HasCompiledSet() const override { return true; }

private:
    static void Assign(const cHandleT<gcVariable>& handle, float value);
};

extern template class cReflected<gcValVariable, gcLValue>;
