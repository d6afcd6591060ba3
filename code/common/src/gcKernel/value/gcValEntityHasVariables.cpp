/*
 * Tells whether an entity has a chosen set of variables, and writes that question as text.
 */
#include "gcKernel/value/gcValEntityHasVariables.h"

#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValEntityHasVariables, gcValue>;

const cFields& gcValEntityHasVariables::Fields()
{
    static const cFieldTable<2> s_fields("General", gcValue::Properties(), {
        cField<&gcValEntityHasVariables::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        cField<&gcValEntityHasVariables::m_VariablesSet>(gcPropertyKind_Enumeration, "Variables Set", ""),
    });
    return s_fields;
}

float gcValEntityHasVariables::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    // An unresolved entity reads as false, because && skips the HasVariables call when the pointer
    // is null.
    return Truth(entity != nullptr && entity->HasVariables(m_VariablesSet));
}

void gcValEntityHasVariables::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.AppendF(".HasVariables[%s]", m_VariablesSet.GetName());
}
