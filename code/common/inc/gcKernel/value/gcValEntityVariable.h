#pragma once

// gcValEntityVariable: one float of the entity's own variables, the entry of a variables set
// its template declares; assigned only on the machine that controls the entity. An entry
// the template has no place for reads 0 and takes nothing. Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/value/gcLValue.h"

class gcValEntityVariable : public cReflected<gcValEntityVariable, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityVariable", .friendlyName = "Entity Variable", .id = 210};
    static constexpr unsigned int kVersion = 2; // written, and the only one read

    explicit gcValEntityVariable(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    void Set(float value) override;
    // The entity's text and ".Variable[%s]" with the entry's text ("<none>" unset).
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredEnumerationEntry& GetVariable() { return m_Variable; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this}; // "Entity"
    gcDesiredEnumerationEntry m_Variable {this}; // "Variable"
};

extern template class cReflected<gcValEntityVariable, gcLValue>;
