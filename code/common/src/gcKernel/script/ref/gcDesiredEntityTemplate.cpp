#include "gcKernel/script/ref/gcDesiredEntityTemplate.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDesiredEntityTemplate, gcDesiredObject>;

const cFields& gcDesiredEntityTemplate::Fields()
{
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
    if (const gcDesiredObject* const fromEntity = m_FromEntity.Get()) {
        const gcEntity* const entity = gcEntity::Cast(fromEntity->GetObjectA(report));
        return entity != nullptr ? entity->GetTemplate() : nullptr;
    }
    return gcDesiredObjectT::Get(report);
}

void gcDesiredEntityTemplate::GetText(gcText& out) const
{
    if (const gcDesiredObject* const fromEntity = m_FromEntity.Get()) {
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
