#include "gcKernel/action/gcDoSetObjectRelationship.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/object/cObject.h"

template class cReflected<gcDoSetObjectRelationship, gcAction>;

// Shown and stored in the same order: the relationship, then the object.
const cFields& gcDoSetObjectRelationship::Fields()
{
    using T = gcDoSetObjectRelationship;
    static const cFieldTable<2> s_fields("General", gcAction::Properties(), {
        cField<&T::m_SourceRelationship>(cPropertyKind_ObjectRelationship, "Source Relationship", "")
            .Shown([](cPropertyDesc& d) { d.Accepts(gcObjectRelationship::Type(), 1); }),
        cField<&T::m_Object>(cPropertyKind_ObjectRelationship, "Object", "")
            .Shown([](cPropertyDesc& d) { d.Accepts(gcDesiredObject::Type(), 1); }),
    });
    return s_fields;
}

float gcDoSetObjectRelationship::Evaluate() const
{
    const gcObjectRelationship* const relationship = m_SourceRelationship.Get();
    if (relationship == nullptr) {
        return 0.0f;
    }
    // A missing operand and an operand that finds nothing both end as null here, and neither stops
    // the action.
    cBase* const found = m_Object.Get() != nullptr ? m_Object->GetObjectA(false) : nullptr;
    // The downcast needs the IsA test first: a found cBase that is not a cObject is stored as
    // null. Clearing the relationship this way still answers 1.
    relationship->Set(found != nullptr && found->IsA(cObject::Type()) ? static_cast<cObject*>(found) : nullptr);
    return 1.0f;
}

void gcDoSetObjectRelationship::GetText(gcText& out) const
{
    if (const gcObjectRelationship* const relationship = m_SourceRelationship.Get()) {
        relationship->GetText(out);
    } else {
        out.Append("<none>");
    }
    out.Append(" = ");
    if (const gcDesiredObject* const object = m_Object.Get()) {
        object->GetName(out);
    } else {
        out.Append("<none>");
    }
}
