/*
 * Tests whether an object reference currently leads to an object and gives 1 or 0. Its text helper
 * for references that may be unset is also used by the category and relationship tests.
 */
#include "gcKernel/value/gcValObjectIsValid.h"

#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValObjectIsValid, gcValue>;

const cFields& gcValObjectIsValid::Fields()
{
    static const cFieldTable<1> s_fields("General", gcValue::Properties(), {
        cField<&gcValObjectIsValid::m_Object>(cPropertyKind_ObjectRelationship, "Object", ""),
    });
    return s_fields;
}

void gcValObjectIsValid::SetObject(gcDesiredObject* reference)
{
    gcTakeOperand(m_Object, reference);
}

// Static and null-tolerant, so other values can print their operand without a check of their own.
void gcValObjectIsValid::AppendObjectText(gcText& out, const gcDesiredObject* reference)
{
    if (reference != nullptr) {
        reference->GetText(out);
    } else {
        out.Append("<none>");
    }
}

float gcValObjectIsValid::Evaluate() const
{
    const gcDesiredObject* const reference = m_Object.Get();
    // The null test must come first. A reference that is set but resolves to nothing gives 0, just
    // as an unset one does.
    return Truth(reference != nullptr && reference->GetObjectA(false) != nullptr);
}

void gcValObjectIsValid::GetText(gcText& out) const
{
    const gcDesiredObject* const reference = m_Object.Get();
    AppendObjectText(out, reference);
    // Leaves early because the line below asks the reference for its type, which a null one cannot
    // give.
    if (reference == nullptr) {
        out.Append(".IsValid( )");
        return;
    }
    out.AppendF(".IsValid( [%s] )", reference->GetDesiredType()->GetFriendlyName());
}
