#pragma once

// gcEntityTemplateRelationship: a relationship that finds an object among the default values
// of an entity template: the template of the template rule ("Entity Template", an explicit
// template unless told otherwise), the slot an entry of one of its relationship sets
// ("Relationship"). Setting a value through it stores nothing: defaults are the designer's.
// Owned by the reference that holds it; main thread.

#include "gcKernel/script/ref/gcDesiredObjectHelper.h"
#include "gcKernel/script/ref/gcObjectRelationship.h"

class gcEntityTemplate;

class gcEntityTemplateRelationship : public cReflected<gcEntityTemplateRelationship, gcObjectRelationship> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntityTemplateRelationship",
        .friendlyName = "Entity Template Relationship", .id = 518};
    static constexpr unsigned int kVersion = 1;

    using gcTemplateRule = gcDesiredObjectHelperT<gcEntityTemplate, gcDesiredObjectHelper::kExplicit>;

    explicit gcEntityTemplateRelationship(cBase* owner) : cReflected(owner) {}

    // The found template's default in the slot when it is a type; null without a template.
    cObject* Get(bool report, const cType* type) const override;
    // Resolves the template and stores nothing.
    void Set(cObject* value) const override;
    // The explicit template's name, or the rule's name, then "[" the relationship's "]".
    void GetText(gcText& out) const override;

    // The rule (m_nTemplateRule) and the explicit template (m_hTemplate), stored together in
    // a block of their own.
    const gcTemplateRule& GetTemplateRule() const { return m_template; }
    void SetTemplateRule(const gcTemplateRule& rule) { m_template = rule; }

    static const cFields& Fields();

private:
    gcEntityTemplate* GetTemplate() const;

    gcTemplateRule m_template; // "Entity Template"
};

extern template class cReflected<gcEntityTemplateRelationship, gcObjectRelationship>;
