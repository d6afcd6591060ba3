/*
 * Exposes the health and fire-damage state of the dynamic-object fire container attached to an
 * entity. Evaluate and Set both start from FindContainer, which goes from entity to container to
 * the derived type and gives null if any step fails. A null then reads as 0 and swallows writes.
 */
#include "gcKernel/value/gcValFireContDynamicObjVariable.h"

#include "gcKernel/fire/gcFireContDynamicObj.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValFireContDynamicObjVariable, gcLValue>;

const cEnum* gcValFireContDynamicObjVariableDetail::cGetEnum(gcFireContDynamicObjVar)
{
    using V = gcValFireContDynamicObjVariable;
    static const cEnumTable s_table("Fire Cont Variable", {
        {"Health", V::Health},
        {"RoMaxHealth", V::RoMaxHealth},
        {"IsDamagedByFire", V::IsDamagedByFire},
    });
    return &s_table;
}

const cFields& gcValFireContDynamicObjVariable::Fields()
{
    static const cFieldTable<2> s_fields("General", gcLValue::Properties(), {
        ReferenceField(),
        VariableField(),
    });
    return s_fields;
}

gcFireContDynamicObj* gcValFireContDynamicObjVariable::FindContainer() const
{
    const gcEntity* const entity = FindEntity();
    gcFireCont* const container = entity != nullptr ? entity->GetFireCont() : nullptr;
    // IsA has to pass before the static_cast, which checks nothing itself; an entity with another
    // kind of fire container counts as having none.
    return container != nullptr && container->IsA(gcFireContDynamicObj::Type())
        ? static_cast<gcFireContDynamicObj*>(container)
        : nullptr;
}

float gcValFireContDynamicObjVariable::Evaluate() const
{
    const gcFireContDynamicObj* const container = FindContainer();
    if (container == nullptr) {
        return 0.0f;
    }
    switch (m_Variable) {
    case Health:
        return container->GetHealth();
    case RoMaxHealth:
        return container->GetMaxHealth();
    case IsDamagedByFire:
        return container->IsDamagedByFire() ? 1.0f : 0.0f;
    default:
        return 0.0f;
    }
}

void gcValFireContDynamicObjVariable::Set(float value)
{
    gcFireContDynamicObj* const container = FindContainer();
    if (container == nullptr) {
        return;
    }
    switch (m_Variable) {
    case Health:
        container->SetHealth(value);
        break;
    case IsDamagedByFire:
        // Only exactly 0 passes false; 0.5 and -1 both pass true.
        container->SetDamagedByFire(value != 0.0f);
        break;
    // RoMaxHealth ends up here: it can be read, but a write leaves it unchanged.
    default:
        break;
    }
}

void gcValFireContDynamicObjVariable::GetText(gcText& out) const
{
    m_Reference.GetText(out);
    out.AppendF(".FireContDynamicObj[%s]", GetVariableName());
}
