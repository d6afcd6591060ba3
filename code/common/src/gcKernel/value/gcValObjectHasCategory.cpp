/*
 * Asks an object reference whether it has a chosen category and gives the answer as a truth value.
 * The question goes to the reference itself, which is not resolved to an object here.
 */
#include "gcKernel/value/gcValObjectHasCategory.h"

#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/value/gcValObjectIsValid.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValObjectHasCategory, gcValue>;

const cFields& gcValObjectHasCategory::Fields()
{
    static const cFieldTable<2> s_fields("General", gcValue::Properties(), {
        cField<&gcValObjectHasCategory::m_Object>(cPropertyKind_ObjectRelationship, "Object", ""),
        cField<&gcValObjectHasCategory::m_Category>(gcPropertyKind_EmbeddedEnumEntryRef, "Category Entry", ""),
    });
    return s_fields;
}

void gcValObjectHasCategory::SetObject(gcDesiredObject* reference)
{
    gcTakeOperand(m_Object, reference);
}

float gcValObjectHasCategory::Evaluate() const
{
    const gcDesiredObject* const reference = m_Object.Get();
    // Without a reference there is nothing to ask, so the answer is the same 0 as for a category
    // that is not there.
    if (reference == nullptr) {
        return 0.0f;
    }
    gcEnumEntryRef pair;
    m_Category.GetSubObject(&pair);
    return Truth(reference->HasCategory(pair));
}

void gcValObjectHasCategory::GetText(gcText& out) const
{
    gcValObjectIsValid::AppendObjectText(out, m_Object.Get());
    out.Append(".HasSearchCategory( ");
    m_Category.GetText(out, false);
    out.Append(" )");
}
