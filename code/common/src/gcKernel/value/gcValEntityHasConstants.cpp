/*
 * Tells whether an entity has a chosen set of constants, and writes that question as text.
 */
#include "gcKernel/value/gcValEntityHasConstants.h"

#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValEntityHasConstants, gcValue>;

const cFields& gcValEntityHasConstants::Fields()
{
    static const cFieldTable<2> s_fields("General", gcValue::Properties(), {
        cField<&gcValEntityHasConstants::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        cField<&gcValEntityHasConstants::m_ConstantsSet>(gcPropertyKind_Enumeration, "Constants Set", ""),
    });
    return s_fields;
}

float gcValEntityHasConstants::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    // The null test must stay on the left: && stops there, so an unresolved entity reads as false
    // and HasConstants is never called on it.
    return Truth(entity != nullptr && entity->HasConstants(m_ConstantsSet));
}

void gcValEntityHasConstants::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.AppendF(".HasConstants[%s]", m_ConstantsSet.GetName());
}
