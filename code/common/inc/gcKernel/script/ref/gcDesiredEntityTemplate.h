#pragma once

// gcDesiredEntityTemplate: a reference to an entity template, none until a designer chooses
// one; or, through "From Entity", the template of the entity an entity reference finds, which
// then alone decides. Neither entity templates nor entities are built yet: the reference
// knows their type records only (gcTargetRecord) and finds nothing until they exist; the
// template of an entity (gcEntity::GetTemplate) and the questions about the
// template's relationships and categories come with them. Embedded in its owner; main thread.

#include "gcKernel/script/ref/gcDesiredObjectT.h"

struct gcEntityTemplateRecord : gcTargetRecord<gcEntityTemplateRecord> {
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntityTemplate", .friendlyName = "Entity Template",
        .id = 142, .dataDirectory = "EntityTemplates", .fileExtension = "et", .flags = 5};
};

using gcDesiredEntityTemplateHelper = gcDesiredObjectHelperT<gcEntityTemplateRecord, gcDesiredObjectHelper::kExplicit>;

class gcDesiredEntityTemplate
    : public gcDesiredObjectT<gcDesiredEntityTemplate, gcDesiredEntityTemplateHelper, gcEntityTemplateRecord> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredEntityTemplate", .friendlyName = "Desired EntityTemplate",
        .id = 422};
    static constexpr unsigned int kVersion = 2;
    static constexpr const char* kRuleName = "EntityTemplate";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredEntityTemplate;

    using gcDesiredObjectT::gcDesiredObjectT;

    // With "From Entity", the found entity's template (none yet); else the relationship's or
    // the rule's template.
    cObject* Get(bool report) const;
    cBase* GetObjectA(bool report) const override { return Get(report); }
    // With "From Entity", its name and ".Template"; else the relationship's or the rule's text.
    void GetText(gcText& out) const override;

    gcDesiredObject* GetFromEntity() const { return m_FromEntity.Get(); }
    // Takes reference (owned from now on; null deletes the one held).
    void SetFromEntity(gcDesiredObject* reference);

    // Clear() leaves "From Entity" as it is.
    using gcDesiredObjectT::Clear;
    void Clear(gcPrimary rule) = delete;
    bool ReadHandle(cReadBlock& block, unsigned int fullSince) = delete;

    static const gcFields& Fields();

private:
    bool HasNoFromEntity() const { return m_FromEntity.Get() == nullptr; }

    cBasePtrT<gcDesiredObject> m_FromEntity {this}; // "From Entity", an entity reference
};

extern template class cReflected<gcDesiredEntityTemplate, gcDesiredObject>;
