#pragma once

// gcValObjectHasRelation: whether the object a reference of any kind designates has the
// relationship set of an entry's enumeration, or, confirming, an object in the entry's slot;
// only entities and entity templates have relationships. 1.0 or 0.0, and 0.0 without a
// reference. Main thread.

#include "gcKernel/script/ref/gcDesiredEnumerationEntry.h"
#include "gcKernel/script/ref/gcDesiredObject.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cBasePtr.h"

class gcValObjectHasRelation : public cReflected<gcValObjectHasRelation, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValObjectHasRelation", .friendlyName = "Object Has Relation",
        .id = 320};
    static constexpr unsigned int kVersion = 3; // written, and the only one read

    explicit gcValObjectHasRelation(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // "%s.HasValidObjectInRelation( " confirming, else "%s.HasRelationSet( ", with the
    // reference's text or "<none>"; then "%s )" with the entry's text ("<any>" unset).
    void GetText(gcText& out) const override;

    gcDesiredObject* GetObject() const { return m_Object.Get(); }
    // Takes reference (owned from now on; null deletes the one held).
    void SetObject(gcDesiredObject* reference);
    gcDesiredEnumerationEntry& GetRelationship() { return m_Relationship; }
    void SetConfirmRelationSet(bool confirm) { m_ConfirmRelationSet = confirm; }

    static const cFields& Fields();

private:
    cBasePtrT<gcDesiredObject> m_Object {this}; // "Object"
    gcDesiredEnumerationEntry m_Relationship {this}; // "Relationship Entry"
    bool m_ConfirmRelationSet = false; // an object must be in the slot, not only the set there
};

extern template class cReflected<gcValObjectHasRelation, gcValue>;
