#pragma once

// gcEntityRelationship: a relationship that finds an object in a slot of an entity: the
// entity the entity rule finds in the running script ("Entity"), the slot an entry of one of
// its template's relationship sets ("Relationship"); the entity's own value wins over its
// template's default. Owned by the reference that holds it; main thread.

#include "gcKernel/script/ref/gcDesiredEntityHelper.h"
#include "gcKernel/script/ref/gcObjectRelationship.h"

class gcEntityRelationship : public cReflected<gcEntityRelationship, gcObjectRelationship> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntityRelationship", .friendlyName = "Entity Relationship",
        .id = 306};
    static constexpr unsigned int kVersion = 1;

    explicit gcEntityRelationship(cBase* owner) : cReflected(owner) {}

    // The found entity's value in the slot when it is a type; null without an entity.
    cObject* Get(bool report, const cType* type) const override;
    // The found entity takes value in the slot, when it is controlled on this machine.
    void Set(cObject* value) const override;
    // The entity rule's text, then "[" the relationship's "]".
    void GetText(gcText& out) const override;

    const gcDesiredEntityHelper& GetEntity() const { return m_entity; }
    void SetEntity(const gcDesiredEntityHelper& entity) { m_entity = entity; }

    static const cFields& Fields();

private:
    gcDesiredEntityHelper m_entity; // "Entity": the initiator, no steps
};

extern template class cReflected<gcEntityRelationship, gcObjectRelationship>;
