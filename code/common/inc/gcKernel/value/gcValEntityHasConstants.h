#pragma once

// gcValEntityHasConstants: whether the entity's template declares a constants set of an
// enumeration: 1.0 or 0.0. Main thread.

#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cHandle.h"

class gcValEntityHasConstants : public cReflected<gcValEntityHasConstants, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityHasConstants", .friendlyName = "Entity Has Constants",
        .id = 213};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    explicit gcValEntityHasConstants(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The entity's text and ".HasConstants[%s]" with the enumeration's name.
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    void SetConstantsSet(const cHandleT<gcEnumeration>& set) { m_ConstantsSet = set; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this}; // "Entity"
    cHandleT<gcEnumeration> m_ConstantsSet; // "Constants Set"
};

extern template class cReflected<gcValEntityHasConstants, gcValue>;
