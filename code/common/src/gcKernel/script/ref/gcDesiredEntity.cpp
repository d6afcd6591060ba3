/*
 * Resolves a scripted entity reference to an entity in stages. A set relationship decides the
 * result alone through the base class; otherwise the helper's rule gives an entity, and the slot
 * may replace it with an entity related to that one. The queries call Get first, so they answer
 * for the resolved entity and not for the starting one.
 */
#include "gcKernel/script/ref/gcDesiredEntity.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDesiredEntity, gcDesiredObject>;

gcDesiredEntity::gcDesiredEntity(cBase* owner) : gcDesiredObjectT(owner), m_Slot(owner) {}

gcDesiredEntity::gcDesiredEntity(cBase* owner, gcPrimary primary) : gcDesiredObjectT(owner, primary), m_Slot(owner)
{
}

const cFields& gcDesiredEntity::Fields()
{
    static const cFieldTable<3> s_fields("General", gcDesiredObject::Properties(), {
        RuleField(),
        cField<&gcDesiredEntity::m_Slot>(gcPropertyKind_EmbeddedEnumEntryRef, "Relationship",
            "Contained object on the specified entity instance.")
            .Shown([](cPropertyDesc& record) { record.ApplicableIf<&gcDesiredEntity::HasRule>(); }),
        cProperty(RelationshipRecord()),
    });
    return s_fields;
}

bool gcDesiredEntity::HasRule() const
{
    return m_Helper != gcDesiredEntityHelper(gcDesiredEntityHelper::kNone);
}

bool gcDesiredEntity::IsSlotSet() const
{
    const gcDesiredEnumerationEntryHelper& rule = m_Slot.GetHelper();
    // An explicit slot whose enumeration or entry cannot be found counts as unset, just like a
    // rule of none.
    return rule.GetPrimary() != gcDesiredEnumerationEntryHelper::kNone && !rule.IsMissingExplicit();
}

gcDesiredEntity::Object* gcDesiredEntity::GetInSlot(Object* entity, const gcEnumEntryRef& pair)
{
    return gcEntity::Cast(entity->GetRelationship(pair));
}

gcDesiredEntity::Object* gcDesiredEntity::Get(bool report) const
{
    // The slot plays no part on this path, which is why GetText prints it only when no
    // relationship is set.
    if (m_Relationship.Get() != nullptr) {
        return gcDesiredObjectT::Get(report);
    }
    Object* const entity = m_Helper.Get(report);
    if (entity == nullptr || m_Slot.IsEmpty()) {
        return entity;
    }
    gcEnumEntryRef pair;
    m_Slot.GetSubObject(&pair);
    // A pair without a live enumeration selects nothing, so the starting entity is returned rather
    // than null. A slot with a rule of none ends up here too, because IsEmpty does not count it as
    // empty.
    if (pair.handle.Get() == nullptr) {
        return entity;
    }
    return GetInSlot(entity, pair);
}

gcDesiredEntity::Object* gcDesiredEntity::GetLocalOnly(bool report) const
{
    Object* const entity = Get(report);
    // An entity controlled elsewhere gives the same null as a reference that found nothing.
    return entity != nullptr && entity->IsLocallyControlled() ? entity : nullptr;
}

bool gcDesiredEntity::HasRelationship(const gcEnumEntryRef& pair, bool mustBeSet) const
{
    return gcHasRelationshipIn(Get(true), pair, mustBeSet);
}

bool gcDesiredEntity::HasCategory(const gcEnumEntryRef& entry) const
{
    const Object* const entity = Get(true);
    return entity != nullptr && entity->HasCategory(entry);
}

int gcDesiredEntity::GetRelationships(const cHandleT<gcEnumeration>& enumeration, int max, cObject** out) const
{
    const Object* const entity = Get(true);
    return entity != nullptr ? entity->GetRelationships(enumeration, max, out) : 0;
}

void gcDesiredEntity::GetText(gcText& out) const
{
    gcDesiredObjectT::GetText(out);
    if (m_Relationship.Get() == nullptr && IsSlotSet()) {
        out.Append("[");
        m_Slot.GetText(out, false);
        out.Append("]");
    }
}

void gcDesiredEntity::Clear(gcPrimary primary)
{
    gcDesiredObjectT::Clear(primary);
    m_Slot.Empty();
}

void gcDesiredEntity::OnHelperSet()
{
    gcDesiredObjectT::OnHelperSet();
    // Without a rule there is no entity for the slot to start from, so the slot is emptied along
    // with it.
    if (m_Helper.GetRule() == gcDesiredEntityHelper::kNone) {
        m_Slot.Empty();
    }
}
