/*
 * Tells whether an entity wants to be active, and writes the query as text.
 */
#include "gcKernel/value/gcValEntityIsActive.h"

#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValEntityIsActive, gcValue>;

const cFields& gcValEntityIsActive::Fields()
{
    static const cFieldTable<1> s_fields("General", gcValue::Properties(), {
        cField<&gcValEntityIsActive::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
    });
    return s_fields;
}

float gcValEntityIsActive::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    // The answer is WantsActivation's alone, with no other state consulted; an unresolved entity
    // counts as not active.
    return Truth(entity != nullptr && entity->WantsActivation());
}

void gcValEntityIsActive::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append(".IsActive( )");
}
