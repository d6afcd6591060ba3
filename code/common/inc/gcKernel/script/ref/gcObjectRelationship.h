#pragma once

// gcObjectRelationship: the base of the relationships that find an object in a named slot of
// an entity or of an entity template (gcEntityRelationship, gcEntityTemplateRelationship),
// which a reference may hold in place of its rule: the slot is an enumeration entry of one
// of the owner's relationship sets. Owned by the reference that holds it; main thread.

#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"

#include "cFoundation/object/cReflected.h"

class cObject;
class gcText;

class gcObjectRelationship : public cReflected<gcObjectRelationship, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcObjectRelationship", .friendlyName = "Object Relationship",
        .id = 305, .isAbstract = true};
    static constexpr unsigned int kVersion = 2;

    explicit gcObjectRelationship(cBase* owner) : cReflected(owner), m_relationship(this) {}

    // The object in the slot, when it is of type; null otherwise.
    virtual cObject* Get(bool report, const cType* type) const = 0;
    // Stores value in the slot, where the owner takes it.
    virtual void Set(cObject* value) const = 0;
    virtual void GetText(gcText& out) const = 0;

    gcDesiredEnumerationEntry& GetRelationship() { return m_relationship; }
    const gcDesiredEnumerationEntry& GetRelationship() const { return m_relationship; }

    // The relationship, stored; its property is shown by the subclasses' tables.
    static const cFields& Fields();

protected:
    // The slot's key: the entry the relationship names now (the empty pair for none).
    gcEnumEntryRef GetKey() const;
    // "[" the relationship's text "]".
    void AppendRelationshipText(gcText& out) const;
    // The "Relationship" record of the subclasses' tables.
    static cPropertyDesc RelationshipRecord();

    gcDesiredEnumerationEntry m_relationship; // "Relationship"
};

extern template class cReflected<gcObjectRelationship, cBase>;
