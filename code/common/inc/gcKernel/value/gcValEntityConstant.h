#pragma once

// gcValEntityConstant: one float of a constants set the entity's template declares, shared
// by every entity of the template; 0 where the template has none. Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/value/gcValue.h"

class gcValEntityConstant : public cReflected<gcValEntityConstant, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityConstant", .friendlyName = "Entity Constant", .id = 212};
    static constexpr unsigned int kVersion = 2; // written, and the only one read

    explicit gcValEntityConstant(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The entity's text and ".Constant[%s]" with the entry's text ("<none>" unset).
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredEnumerationEntry& GetConstant() { return m_Constant; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this}; // "Entity"
    gcDesiredEnumerationEntry m_Constant {this}; // "Constant"
};

extern template class cReflected<gcValEntityConstant, gcValue>;
