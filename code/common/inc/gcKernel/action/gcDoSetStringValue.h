#pragma once

// gcDoSetStringValue: the Set String action: its destination takes the text of its source
// (the empty text without a source); without a destination it does nothing. Whether the text
// is taken is the destination's business.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/value/gcStringLValue.h"

#include "cFoundation/object/cBasePtr.h"

class gcDoSetStringValue : public cReflected<gcDoSetStringValue, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoSetStringValue", .friendlyName = "Set String", .id = 384};
    static constexpr unsigned int kVersion = 1;

    explicit gcDoSetStringValue(cBase* owner) : cReflected(owner) {}

    // 0 without a destination; 1 once the destination was set.
    float Evaluate() const override;
    // Without a destination the constant 0; else the assignment as a step of its own.
    bool Compile(gcCompiler& compiler) const override;
    // "Destination = Source", each by its name or "<none>"; no operands.
    void GetText(gcText& out) const override;

    // Each takes its value (owned from now on; null for none).
    void SetDestination(gcStringLValue* destination);
    void SetSource(gcStringValue* source);

    static const cFields& Fields();

private:
    cBasePtrT<gcStringLValue> m_Destination {this};
    cBasePtrT<gcStringValue> m_Source {this};
};

extern template class cReflected<gcDoSetStringValue, gcAction>;
