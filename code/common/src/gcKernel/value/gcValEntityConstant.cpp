/*
 * Returns a constant held by an entity, or 0 when the entity cannot be resolved. The constant is
 * chosen by an enum entry reference embedded in the value; Evaluate first copies that reference
 * into a local object and then asks the entity for the matching number.
 */
#include "gcKernel/value/gcValEntityConstant.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValEntityConstant, gcValue>;

const cFields& gcValEntityConstant::Fields()
{
    static const cFieldTable<2> s_fields("General", gcValue::Properties(), {
        cField<&gcValEntityConstant::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        cField<&gcValEntityConstant::m_Constant>(gcPropertyKind_EmbeddedEnumEntryRef, "Constant", ""),
    });
    return s_fields;
}

float gcValEntityConstant::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr) {
        return 0.0f;
    }
    gcEnumEntryRef constant;
    m_Constant.GetSubObject(&constant);
    return entity->GetConstant(constant);
}

void gcValEntityConstant::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append(".Constant[");
    m_Constant.GetText(out, false);
    out.Append("]");
}
