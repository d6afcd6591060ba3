/*
 * Reads and writes a float variable held by an entity, selected by an enumeration entry. The entry
 * is unpacked from its embedded form on each access, after the entity is known to exist. Reading a
 * missing entity gives 0.
 */
#include "gcKernel/value/gcValEntityVariable.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValEntityVariable, gcLValue>;

const cFields& gcValEntityVariable::Fields()
{
    static const cFieldTable<2> s_fields("General", gcLValue::Properties(), {
        cField<&gcValEntityVariable::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        cField<&gcValEntityVariable::m_Variable>(gcPropertyKind_EmbeddedEnumEntryRef, "Variable", ""),
    });
    return s_fields;
}

float gcValEntityVariable::Evaluate() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr) {
        return 0.0f;
    }
    gcEnumEntryRef variable;
    m_Variable.GetSubObject(&variable);
    return entity->GetVariable(variable);
}

void gcValEntityVariable::Set(float value)
{
    gcEntity* const entity = m_Entity.Get(true);
    // Writes to an entity that is not locally controlled are ignored, so a read after Set can
    // still return the old value.
    if (entity == nullptr || !entity->IsLocallyControlled()) {
        return;
    }
    gcEnumEntryRef variable;
    m_Variable.GetSubObject(&variable);
    entity->SetVariable(variable, value);
}

void gcValEntityVariable::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.Append(".Variable[");
    m_Variable.GetText(out, false);
    out.Append("]");
}
