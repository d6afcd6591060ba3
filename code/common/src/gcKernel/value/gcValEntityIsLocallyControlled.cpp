/*
 * Tells whether an entity is locally controlled, and writes the query as text.
 */
#include "gcKernel/value/gcValEntityIsLocallyControlled.h"

#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValEntityIsLocallyControlled, gcValue>;

const cFields& gcValEntityIsLocallyControlled::Fields()
{
    static const cFieldTable<1> s_fields("General", gcValue::Properties(), {
        cField<&gcValEntityIsLocallyControlled::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
    });
    return s_fields;
}

float gcValEntityIsLocallyControlled::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    // The null test guards the call, so an entity that can't be resolved counts as not locally
    // controlled.
    return Truth(entity != nullptr && entity->IsLocallyControlled());
}

void gcValEntityIsLocallyControlled::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append(".IsLocallyControlled( )");
}
