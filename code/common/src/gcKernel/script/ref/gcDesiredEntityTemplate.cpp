/*
 * Resolves a scripted reference to an entity template, either through the base class or by asking
 * another reference for an entity and taking that entity's template. A set m_FromEntity takes
 * priority in both Get and GetText. The remaining queries run on the template that Get returns and
 * give false or 0 when there is none.
 */
#include "gcKernel/script/ref/gcDesiredEntityTemplate.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDesiredEntityTemplate, gcDesiredObject>;

const cFields& gcDesiredEntityTemplate::Fields()
{
    // The rule and the relationship apply only while m_FromEntity is unset, matching the order in
    // which Get looks at them.
    static const cFieldTable<3> s_fields("General", gcDesiredObject::Properties(), {
        RuleField().Shown([](cPropertyDesc& record) {
            record.ApplicableIf<&gcDesiredEntityTemplate::HasNoFromEntity>();
        }),
        cProperty(RelationshipRecord().ApplicableIf<&gcDesiredEntityTemplate::HasNoFromEntity>()),
        cField<&gcDesiredEntityTemplate::m_FromEntity>(cPropertyKind_ObjectRelationship, "From Entity",
            "Uses the entity template from the specified entity.")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcDesiredEntity::Type(), 1); }),
    });
    return s_fields;
}

gcEntityTemplate* gcDesiredEntityTemplate::Get(bool report) const
{
    // There is no fallback once this reference is set: if it finds no entity, the result is null
    // even when the base class's own rule would give a template.
    if (const gcDesiredObject* const fromEntity = m_FromEntity.Get()) {
        const gcEntity* const entity = gcEntity::Cast(fromEntity->GetObjectA(report));
        return entity != nullptr ? entity->GetTemplate() : nullptr;
    }
    return gcDesiredObjectT::Get(report);
}

bool gcDesiredEntityTemplate::HasRelationship(const gcEnumEntryRef& pair, bool mustBeSet) const
{
    return gcHasRelationshipIn(Get(true), pair, mustBeSet);
}

bool gcDesiredEntityTemplate::HasCategory(const gcEnumEntryRef& entry) const
{
    const gcEntityTemplate* const entityTemplate = Get(true);
    return entityTemplate != nullptr && entityTemplate->HasCategory(entry);
}

int gcDesiredEntityTemplate::GetRelationships(const cHandleT<gcEnumeration>& enumeration, int max,
    cObject** out) const
{
    const gcEntityTemplate* const entityTemplate = Get(true);
    return entityTemplate != nullptr ? entityTemplate->GetRelationships(enumeration, max, out) : 0;
}

void gcDesiredEntityTemplate::GetText(gcText& out) const
{
    if (const gcDesiredObject* const fromEntity = m_FromEntity.Get()) {
        // GetName wraps the inner reference in its type name and parentheses, so ".Template" reads
        // as applying to the whole reference.
        fromEntity->GetName(out);
        out.Append(".Template");
    } else {
        gcDesiredObjectT::GetText(out);
    }
}

void gcDesiredEntityTemplate::SetFromEntity(gcDesiredObject* reference)
{
    gcTakeOperand(m_FromEntity, reference);
}
