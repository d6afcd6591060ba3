/*
 * Names an object by the entity that holds it and a relationship key, and resolves both at each
 * call. Reading passes through to the entity's relationship lookup; writing goes to the entity's
 * own values.
 */
#include "gcKernel/entity/gcEntityRelationship.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcEntityRelationship, gcObjectRelationship>;

const cFields& gcEntityRelationship::Fields()
{
    static const cFieldTable<2> s_fields("General", gcObjectRelationship::Properties(), {
        cField<&gcEntityRelationship::m_entity>(gcPropertyKind_DesiredEntity, "Entity",
            "The entity containing the requested object.")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcEntity::Type(), 1); }),
        cProperty(RelationshipRecord()),
    });
    return s_fields;
}

cObject* gcEntityRelationship::Get(bool report, const cType* type) const
{
    const gcEntity* const entity = m_entity.Get(report);
    if (entity == nullptr) {
        return nullptr;
    }
    cObject* const value = entity->GetRelationship(GetKey());
    // An object of another type than the one asked for reads as null, just like an unset
    // relationship.
    return value != nullptr && (type == nullptr || value->IsA(type)) ? value : nullptr;
}

void gcEntityRelationship::Set(cObject* value) const
{
    gcEntity* const entity = m_entity.Get(true);
    // Writes to an entity that is controlled elsewhere are dropped.
    if (entity != nullptr && entity->IsLocallyControlled()) {
        entity->SetRelationship(GetKey(), value);
    }
}

void gcEntityRelationship::GetText(gcText& out) const
{
    m_entity.GetText(out);
    AppendRelationshipText(out);
}
