/*
 * Provides a constant as a script value, which is edited as a property, printed as text and
 * compiled directly to a number.
 */
#include "gcKernel/value/gcValNumber.h"

#include "gcKernel/script/gcCompiler.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValNumber, gcValue>;

const cFields& gcValNumber::Fields()
{
    static const cFieldTable<1> s_fields("General", gcValue::Properties(), {
        cField<&gcValNumber::m_fNumber>(cPropertyKind_Float, "Number", "").Shown([](cPropertyDesc& d) {
            // Belongs to the property's description; Make stores its number as given, without
            // applying these bounds.
            d.Range(-1e7, 1e7, 3);
        }),
    });
    return s_fields;
}

gcValNumber* gcValNumber::Make(cMemPool* pool, float number, cBase* owner)
{
    // New can return null, and that null is handed on, so callers of Make must check for it.
    gcValNumber* const value = New(pool, owner);
    if (value != nullptr) {
        value->m_fNumber = number;
    }
    return value;
}

void gcValNumber::GetText(gcText& out) const
{
    out.AppendNumber(m_fNumber);
}

bool gcValNumber::Compile(gcCompiler& compiler) const
{
    compiler.Number(m_fNumber);
    return true;
}
