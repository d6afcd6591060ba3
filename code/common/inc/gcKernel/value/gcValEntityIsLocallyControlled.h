#pragma once

// gcValEntityIsLocallyControlled: whether this machine controls the entity: 1.0 or 0.0.
// Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/value/gcValue.h"

class gcValEntityIsLocallyControlled : public cReflected<gcValEntityIsLocallyControlled, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityIsLocallyControlled",
        .friendlyName = "Entity Is Locally Controlled", .id = 415};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    explicit gcValEntityIsLocallyControlled(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The entity's text and ".IsLocallyControlled( )".
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this}; // "Entity"
};

extern template class cReflected<gcValEntityIsLocallyControlled, gcValue>;
