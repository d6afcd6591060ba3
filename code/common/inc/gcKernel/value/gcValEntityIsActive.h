#pragma once

// gcValEntityIsActive: whether the entity has been asked to be active (what Activate set,
// not what its activation has reached, which an inactive parent holds back): 1.0 or 0.0.
// Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/value/gcValue.h"

class gcValEntityIsActive : public cReflected<gcValEntityIsActive, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityIsActive", .friendlyName = "Entity Is Active", .id = 344};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    explicit gcValEntityIsActive(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The entity's text and ".IsActive( )".
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this}; // "Entity"
};

extern template class cReflected<gcValEntityIsActive, gcValue>;
