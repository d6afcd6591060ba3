#pragma once

// gcDoSetObjectRelationship: the script statement that puts the object a reference finds
// into a relationship slot (an entity's named relationship, say), or empties the slot. Owns
// both the relationship and the reference. Main thread only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/ref/gcDesiredObject.h"
#include "gcKernel/script/ref/gcObjectRelationship.h"

#include "cFoundation/object/cBasePtr.h"

class gcDoSetObjectRelationship : public cReflected<gcDoSetObjectRelationship, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoSetObjectRelationship",
        .friendlyName = "Set Object Relationship", .id = 312};
    static constexpr unsigned int kVersion = 4; // written, and the only one read

    explicit gcDoSetObjectRelationship(cBase* owner) : cReflected(owner) {}

    // 0 without a relationship; else the slot takes the object found (null when none is, or
    // it is no cObject): 1.
    float Evaluate() const override;
    // "<relationship> = <class>( <reference> )", "<none>" for either that is empty.
    void GetText(gcText& out) const override;

    gcObjectRelationship* GetSourceRelationship() const { return m_SourceRelationship.Get(); }
    // Takes relationship (owned from now on; null deletes the one held).
    void SetSourceRelationship(gcObjectRelationship* relationship) { m_SourceRelationship = relationship; }
    gcDesiredObject* GetObject() const { return m_Object.Get(); }
    // Takes object (owned from now on; null deletes the one held).
    void SetObject(gcDesiredObject* object) { m_Object = object; }

    static const cFields& Fields();

private:
    cBasePtrT<gcObjectRelationship> m_SourceRelationship {this};
    cBasePtrT<gcDesiredObject> m_Object {this};
};

extern template class cReflected<gcDoSetObjectRelationship, gcAction>;
