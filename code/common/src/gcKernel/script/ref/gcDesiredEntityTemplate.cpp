#include "gcKernel/script/ref/gcDesiredEntityTemplate.h"

#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"

template class cReflected<gcDesiredEntityTemplate, gcDesiredObject>;

const gcFields& gcDesiredEntityTemplate::Fields()
{
    static const gcFieldTable<3> s_fields("General", gcDesiredObject::Properties(), {
        RuleField().Shown([](cPropertyDesc& record) {
            record.ApplicableIf<&gcDesiredEntityTemplate::HasNoFromEntity>();
        }),
        gcProperty(RelationshipRecord().ApplicableIf<&gcDesiredEntityTemplate::HasNoFromEntity>()),
        gcField<&gcDesiredEntityTemplate::m_FromEntity>(cPropertyKind_ObjectRelationship, "From Entity",
            "Uses the entity template from the specified entity.")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcDesiredEntity::Type(), 1); }),
    });
    return s_fields;
}

cObject* gcDesiredEntityTemplate::Get(bool report) const
{
    if (m_FromEntity.Get() != nullptr) {
        return nullptr; // no entity is found before entities exist, so none gives a template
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
