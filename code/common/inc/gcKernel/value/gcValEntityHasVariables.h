#pragma once

// gcValEntityHasVariables: whether the entity's template declares a variables set of an
// enumeration: 1.0 or 0.0. Main thread.

#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cHandle.h"

class gcValEntityHasVariables : public cReflected<gcValEntityHasVariables, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityHasVariables", .friendlyName = "Entity Has Variables",
        .id = 211};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    explicit gcValEntityHasVariables(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The entity's text and ".HasVariables[%s]" with the enumeration's name.
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    void SetVariablesSet(const cHandleT<gcEnumeration>& set) { m_VariablesSet = set; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this}; // "Entity"
    cHandleT<gcEnumeration> m_VariablesSet; // "Variables Set"
};

extern template class cReflected<gcValEntityHasVariables, gcValue>;
