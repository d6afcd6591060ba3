#pragma once

// gcValEntityHasAnimation: whether the controller template of the entity's primary
// controller has an animation set for an entry's enumeration, and, when the entry is named,
// an animation in the set's slot for it: 1.0 or 0.0. Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/value/gcValue.h"

class gcValEntityHasAnimation : public cReflected<gcValEntityHasAnimation, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityHasAnimation", .friendlyName = "Entity Has Animation Set",
        .id = 273};
    static constexpr unsigned int kVersion = 2; // written, and the only one read

    explicit gcValEntityHasAnimation(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The entity's text and ".HasAnimation[%s]" with the entry's text ("<any>" unset).
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredEnumerationEntry& GetAnimation() { return m_Animation; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this}; // "Entity"
    gcDesiredEnumerationEntry m_Animation {this}; // "Animation"
};

extern template class cReflected<gcValEntityHasAnimation, gcValue>;
