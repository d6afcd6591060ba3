/*
 * Asks an object reference whether it has a chosen relationship and gives the answer as a truth
 * value. One flag decides how strict the question is, and both the evaluation and the printed text
 * follow it.
 */
#include "gcKernel/value/gcValObjectHasRelation.h"

#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/value/gcValObjectIsValid.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValObjectHasRelation, gcValue>;

const cFields& gcValObjectHasRelation::Fields()
{
    static const cFieldTable<3> s_fields("General", gcValue::Properties(), {
        cField<&gcValObjectHasRelation::m_Object>(cPropertyKind_ObjectRelationship, "Object", ""),
        cField<&gcValObjectHasRelation::m_Relationship>(gcPropertyKind_EmbeddedEnumEntryRef, "Relationship Entry", ""),
        cField<&gcValObjectHasRelation::m_ConfirmRelationSet>(cPropertyKind_Bool, "Confirm Relation Set",
            "Verify that the owner has a current object assigned to it in the relation slot"),
    });
    return s_fields;
}

void gcValObjectHasRelation::SetObject(gcDesiredObject* reference)
{
    gcTakeOperand(m_Object, reference);
}

float gcValObjectHasRelation::Evaluate() const
{
    const gcDesiredObject* const reference = m_Object.Get();
    // An unset reference counts as having no relationship, with or without the confirm flag.
    if (reference == nullptr) {
        return 0.0f;
    }
    gcEnumEntryRef pair;
    m_Relationship.GetSubObject(&pair);
    // The flag is passed on, so the reference does the stricter check for a current object in the
    // slot; nothing is verified here.
    return Truth(reference->HasRelationship(pair, m_ConfirmRelationSet));
}

void gcValObjectHasRelation::GetText(gcText& out) const
{
    gcValObjectIsValid::AppendObjectText(out, m_Object.Get());
    // The two wordings keep the strict and the loose test apart for someone reading the script.
    out.Append(m_ConfirmRelationSet ? ".HasValidObjectInRelation( " : ".HasRelationSet( ");
    m_Relationship.GetText(out, true);
    out.Append(" )");
}
