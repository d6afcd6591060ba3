#pragma once

// gcValEntityIsValid: whether the entity reference finds an entity, and, by Template, one of
// the chosen template: 1.0 or 0.0. Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/ref/gcDesiredEntityTemplate.h"
#include "gcKernel/value/gcValue.h"

class gcValEntityIsValid : public cReflected<gcValEntityIsValid, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValEntityIsValid", .friendlyName = "Entity Is Valid", .id = 228};
    static constexpr unsigned int kVersion = 2; // written, and the only one read

    explicit gcValEntityIsValid(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The entity's text, ".IsValidEntity( ", by Template the template's text and " ", ")".
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcDesiredEntityTemplate& GetTemplate() { return m_Template; }
    void SetByTemplate(bool byTemplate) { m_ByTemplate = byTemplate; }
    // As the editor switches "by Template": switched off, the template is cleared.
    void OnByTemplateChanged();

    static const cFields& Fields();

private:
    bool OffersTemplate() const { return m_ByTemplate; }

    gcDesiredEntity m_Entity {this}; // "Entity"
    bool m_ByTemplate = false; // the entity must be of Template
    gcDesiredEntityTemplate m_Template {this}; // "Template", stored before by Template
};

extern template class cReflected<gcValEntityIsValid, gcValue>;
