#include "gcKernel/value/gcValNumber.h"

#include "gcKernel/script/gcText.h"

template class cReflected<gcValNumber, gcValue>;

const gcFields& gcValNumber::Fields()
{
    static const gcFieldTable<1> s_fields("General", gcValue::Properties(), {
        gcField<&gcValNumber::m_fNumber>(cPropertyKind_Float, "Number", "").Shown([](cPropertyDesc& d) {
            d.Range(-1e7, 1e7, 3);
        }),
    });
    return s_fields;
}

gcValNumber* gcValNumber::Make(cMemPool* pool, float number, cBase* owner)
{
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
