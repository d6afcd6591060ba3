#pragma once

// gcDesiredEntityTemplate: a reference to an entity template, none until a designer chooses
// one; or, through "From Entity", the template of the entity an entity reference finds, which
// then alone decides. Embedded in its owner; main thread.

#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/script/ref/gcDesiredObjectT.h"

using gcDesiredEntityTemplateHelper = gcDesiredObjectHelperT<gcEntityTemplate, gcDesiredObjectHelper::kExplicit>;

class gcDesiredEntityTemplate
    : public gcDesiredObjectT<gcDesiredEntityTemplate, gcDesiredEntityTemplateHelper, gcEntityTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredEntityTemplate", .friendlyName = "Desired EntityTemplate",
        .id = 422};
    static constexpr unsigned int kVersion = 2;
    static constexpr const char* kRuleName = "EntityTemplate";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredEntityTemplate;

    using gcDesiredObjectT::gcDesiredObjectT;

    // With "From Entity", the found entity's template (null when it finds no entity); else
    // the relationship's or the rule's template.
    gcEntityTemplate* Get(bool report) const;
    cBase* GetObjectA(bool report) const override { return Get(report); }

    // The found template's relationships and categories.
    bool HasRelationship(const gcEnumEntryRef& pair, bool mustBeSet) const override;
    bool HasCategory(const gcEnumEntryRef& entry) const override;
    int GetRelationships(const cHandleT<gcEnumeration>& enumeration, int max, cObject** out) const override;
    // With "From Entity", its name and ".Template"; else the relationship's or the rule's text.
    void GetText(gcText& out) const override;

    gcDesiredObject* GetFromEntity() const { return m_FromEntity.Get(); }
    // Takes reference (owned from now on; null deletes the one held).
    void SetFromEntity(gcDesiredObject* reference);

    // Clear() leaves "From Entity" as it is.
    using gcDesiredObjectT::Clear;
    void Clear(gcPrimary rule) = delete;
    bool ReadHandle(cReadBlock& block, unsigned int fullSince) = delete;

    static const cFields& Fields();

private:
    bool HasNoFromEntity() const { return m_FromEntity.Get() == nullptr; }

    cBasePtrT<gcDesiredObject> m_FromEntity {this}; // "From Entity", an entity reference
};

extern template class cReflected<gcDesiredEntityTemplate, gcDesiredObject>;
