/*
 * Tests whether two object references lead to the same object and gives 1 or 0. Evaluate resolves
 * both references and compares the resulting pointers, while GetText prints the names of the
 * references without resolving them here.
 */
#include "gcKernel/value/gcValObjectCompare.h"

#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValObjectCompare, gcValue>;

namespace {

// An unset reference and one that resolves to nothing both come out as null, so the comparison
// cannot tell them apart.
cBase* ObjectOf(const gcDesiredObject* reference)
{
    return reference != nullptr ? reference->GetObjectA(false) : nullptr;
}

void AppendName(gcText& out, const gcDesiredObject* reference)
{
    if (reference != nullptr) {
        reference->GetName(out);
    } else {
        out.Append("<none>");
    }
}

} // namespace

const cFields& gcValObjectCompare::Fields()
{
    static const cFieldTable<2> s_fields("General", gcValue::Properties(), {
        cField<&gcValObjectCompare::m_CompareA>(cPropertyKind_ObjectRelationship, "Compare A", ""),
        cField<&gcValObjectCompare::m_CompareB>(cPropertyKind_ObjectRelationship, "Compare B", ""),
    });
    return s_fields;
}

float gcValObjectCompare::Evaluate() const
{
    // Identity is compared, not content. Two nulls are equal, so an unset Compare A against a
    // reference that finds no object gives 1.
    return ObjectOf(m_CompareA.Get()) == ObjectOf(m_CompareB.Get()) ? 1.0f : 0.0f;
}

void gcValObjectCompare::GetText(gcText& out) const
{
    out.Append("( ");
    AppendName(out, m_CompareA.Get());
    out.Append(" == ");
    AppendName(out, m_CompareB.Get());
    out.Append(" )");
}

void gcValObjectCompare::SetCompareA(gcDesiredObject* reference)
{
    gcTakeOperand(m_CompareA, reference);
}

void gcValObjectCompare::SetCompareB(gcDesiredObject* reference)
{
    gcTakeOperand(m_CompareB, reference);
}
