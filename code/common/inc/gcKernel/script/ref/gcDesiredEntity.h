#pragma once

// gcDesiredEntity: a reference to an entity, found by the entity rule (gcDesiredEntityHelper)
// or by its relationship, which then alone decides; without a relationship, a relationship
// slot (an enumeration entry) may name what the found entity holds, and the reference then
// gives that object when it is an entity. Every way that finds nothing gives null, also while
// no script runs. Embedded in its owner; main thread.

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/ref/gcDesiredEntityHelper.h"
#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/script/ref/gcDesiredObjectT.h"

inline constexpr cPropertyKind gcPropertyKind_DesiredEntity = static_cast<cPropertyKind>(115);
// An enumeration-entry reference held inside the property's object.
inline constexpr cPropertyKind gcPropertyKind_EmbeddedEnumEntryRef = static_cast<cPropertyKind>(153);

class gcDesiredEntity : public gcDesiredObjectT<gcDesiredEntity, gcDesiredEntityHelper, gcEntity> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredEntity", .friendlyName = "Desired Entity", .id = 301};
    static constexpr unsigned int kVersion = 3;
    static constexpr const char* kRuleName = "Entity";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredEntity;

    // The initiator (or primary), no steps, an empty relationship slot.
    explicit gcDesiredEntity(cBase* owner);
    gcDesiredEntity(cBase* owner, gcPrimary primary);

    // The relationship's entity; else the rule's, or, when the relationship slot's
    // enumeration resolves, the entity in that slot of the rule's entity.
    Object* Get(bool report) const;
    cBase* GetObjectA(bool report) const override { return Get(report); }
    // Get, and null unless the entity is controlled on this machine.
    Object* GetLocalOnly(bool report) const;

    // The found entity's relationships and categories.
    bool HasRelationship(const gcEnumEntryRef& pair, bool mustBeSet) const override;
    bool HasCategory(const gcEnumEntryRef& entry) const override;
    int GetRelationships(const cHandleT<gcEnumeration>& enumeration, int max, cObject** out) const override;
    // The relationship's text; else the rule's, then "[" the slot's text "]" when the slot
    // is set.
    void GetText(gcText& out) const override;

    gcDesiredEnumerationEntry& GetRelationshipSlot() { return m_Slot; }
    const gcDesiredEnumerationEntry& GetRelationshipSlot() const { return m_Slot; }

    // No relationship, the rule (primary, "Self", "Self") and an empty relationship slot.
    // Clear() of the rule's default leaves the slot.
    using gcDesiredObjectT::Clear;
    void Clear(gcPrimary primary);

    // As the editor sets the rule: the relationship goes, and with the primary "<none>" the
    // relationship slot empties.
    void OnHelperSet();
    // As the editor sets a relationship: the primary goes to "<none>", the steps and the
    // handle stay.
    void OnRelationshipSet() { m_Helper.SetRule(gcDesiredEntityHelper::kNone); }

    static const cFields& Fields();

private:
    // Whether the rule is not exactly "<none>" without steps or handle: the slot is offered.
    bool HasRule() const;
    // Whether the slot names something: a rule other than "<none>", and an explicit entry
    // that its enumeration holds.
    bool IsSlotSet() const;
    // The object in the slot pair names of entity, when it is an entity.
    static Object* GetInSlot(Object* entity, const gcEnumEntryRef& pair);

    gcDesiredEnumerationEntry m_Slot; // "Relationship"; owned by the reference's owner
};

extern template class cReflected<gcDesiredEntity, gcDesiredObject>;
