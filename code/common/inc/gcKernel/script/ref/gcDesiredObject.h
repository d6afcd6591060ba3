#pragma once

// gcDesiredObject: the base of the references script objects hold to the objects they act on,
// resolved each time against the running script and checked against the class the reference
// expects; a reference that finds nothing gives null, also while no script runs. A reference
// may hold a relationship, which then alone decides the object. Embedded in its owner (an
// action, a value) and stored in its owner's block; main thread.
//
// gcReadReference<R, kFullSince> reads a reference field whose owner's blocks before version
// kFullSince stored an older form of it (see each reference's ReadHandle):
//
//     cField<&gcTableString::m_Table>().ReadBy<&gcReadReference<gcDesiredTableTemplate, 2>>()

#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/ref/gcObjectRelationship.h"

#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cReflected.h"

class gcText;

class gcDesiredObject : public cReflected<gcDesiredObject, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredObject", .friendlyName = "Desired Object", .id = 300,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 1;

    explicit gcDesiredObject(cBase* owner) : cReflected(owner) {}

    // The object, of the class the reference expects; null when there is none.
    virtual cBase* GetObjectA(bool report) const = 0;
    // The rule, or the relationship, that finds the object.
    virtual void GetText(gcText& out) const = 0;
    // The class the reference expects.
    virtual const cType* GetDesiredType() const = 0;

    // The relationship and category queries of the object found. Only entities and entity
    // templates have relationships and categories: any other reference answers false, false
    // and 0.
    // With mustBeSet, whether the object holds an object in pair's slot; else whether it has
    // pair's enumeration among its relationship sets.
    virtual bool HasRelationship(const gcEnumEntryRef& /*pair*/, bool /*mustBeSet*/) const { return false; }
    virtual bool HasCategory(const gcEnumEntryRef& /*entry*/) const { return false; }
    // Up to max objects of enumeration's relationship set into out; the count written.
    virtual int GetRelationships(const cHandleT<gcEnumeration>& /*enumeration*/, int /*max*/, cObject** /*out*/) const
    {
        return 0;
    }

    // The expected class's friendly name, "( ", the text, " )".
    void GetName(gcText& out) const;
    using cReflected::GetName;

    gcObjectRelationship* GetRelationship() const { return m_Relationship.Get(); }
    // Takes relationship (owned from now on; null deletes the one held).
    void SetRelationship(gcObjectRelationship* relationship);

    static const cFields& Fields();

protected:
    cBasePtrT<gcObjectRelationship> m_Relationship {this}; // "Object Relationship"
};

// The answer of HasRelationship for an entity or entity template holder (false for none).
template <class H>
bool gcHasRelationshipIn(const H* holder, const gcEnumEntryRef& pair, bool mustBeSet)
{
    if (holder == nullptr || !holder->HasRelationshipSet(pair.handle)) {
        return false;
    }
    return !mustBeSet || holder->GetRelationship(pair) != nullptr;
}

template <class R, unsigned int kFullSince>
bool gcReadReference(R& reference, cReadBlock& block)
{
    return reference.ReadHandle(block, kFullSince);
}

extern template class cReflected<gcDesiredObject, cBase>;
