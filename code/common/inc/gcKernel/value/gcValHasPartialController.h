#pragma once

// gcValHasPartialController: whether the entity has a partial controller, of any partial
// class, under an entry, and, confirming, whether it is active: 1.0 or 0.0. Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/value/gcValue.h"

class gcValHasPartialController : public cReflected<gcValHasPartialController, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValHasPartialController",
        .friendlyName = "Entity Has Partial Controller", .id = 456};
    static constexpr unsigned int kVersion = 2; // written, and the only one read

    explicit gcValHasPartialController(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The entity's text, ".HasActivePartialController[" confirming, else
    // ".HasPartialController[", the entry's text ("<none>" unset), "]".
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredEnumerationEntry& GetPartialController() { return m_PartialController; }
    void SetConfirmActive(bool confirm) { m_ConfirmActive = confirm; }

    static const cFields& Fields();

private:
    gcDesiredEntity m_Entity {this}; // "Entity"
    gcDesiredEnumerationEntry m_PartialController {this}; // "Partial Controller"
    bool m_ConfirmActive = false; // the controller must also be active
};

extern template class cReflected<gcValHasPartialController, gcValue>;
