#pragma once

// gcValExternalVariable: the number of its external variable (see gcValDataNumber),
// assigned on every machine of a network game.

#include "gcKernel/script/gcExternalVariable.h"
#include "gcKernel/value/gcValDataNumber.h"

class gcValExternalVariable : public gcValDataNumber<gcValExternalVariable, gcLValue, gcExternalVariable> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValExternalVariable", .friendlyName = "External Variable", .id = 358};
    static constexpr unsigned int kVersion = 1;
    static constexpr cPropertyKind kPropertyKind = gcPropertyKind_ExternalVariable;
    static constexpr const char* kPropertyName = "External Variable";

    using gcValDataNumber::gcValDataNumber;

    // Nothing when the handle does not resolve.
    void Set(float value) override;
    // The store of the number through the handle at each run, as Set stores it.
    bool CompileSet(gcCompiler& compiler, gcCombineFn combine) const override
    {
        compiler.StoreHandle(
            [](const cHandle& handle, float value) { Assign(cHandleT<gcExternalVariable>(handle), value); }, m_Data,
            combine);
        return true;
    }
    bool HasCompiledSet() const override { return true; }

private:
    static void Assign(const cHandleT<gcExternalVariable>& handle, float value);
};

extern template class cReflected<gcValExternalVariable, gcLValue>;
