/*
 * Lets a script value read and write one variable of the explodeable fire container on a chosen
 * entity. Reading and writing both start at FindContainer, which goes from the entity to its fire
 * container and accepts it only if it is of the explodeable type; without one, a read gives 0 and
 * a write does nothing. CurTemp works both ways, RoExplodeTemp can only be read, and Explode acts
 * when written and reads 0.
 */
#include "gcKernel/value/gcValFireContExplodeableVariable.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireContExplodeable.h"
#include "gcKernel/fire/gcFlammableMaterial.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValFireContExplodeableVariable, gcLValue>;

const cEnum* cGetEnum(gcValFireContExplodeableVariable::EVar)
{
    static const cEnumTable s_table("Fire Cont Variable", {
        {"CurTemp", nullptr, gcValFireContExplodeableVariable::kCurTemp},
        {"RoExplodeTemp", nullptr, gcValFireContExplodeableVariable::kRoExplodeTemp},
        {"Explode", nullptr, gcValFireContExplodeableVariable::kExplode},
    });
    return &s_table;
}

const cFields& gcValFireContExplodeableVariable::Fields()
{
    using V = gcValFireContExplodeableVariable;
    static const cFieldTable<2> s_fields("General", gcLValue::Properties(), {
        cField<&V::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        cField<&V::m_Var>(cPropertyKind_Enum, "Variable", ""),
    });
    return s_fields;
}

gcFireContExplodeable* gcValFireContExplodeableVariable::FindContainer() const
{
    const gcEntity* const entity = m_Entity.Get(true);
    gcFireCont* const container = entity != nullptr ? entity->GetFireCont() : nullptr;
    // The IsA test must come before the static_cast, which does no checking of its own: an entity
    // may carry another kind of fire container.
    return container != nullptr && container->IsA(gcFireContExplodeable::Type())
        ? static_cast<gcFireContExplodeable*>(container)
        : nullptr;
}

namespace {

float IgnitionTempOf(const gcFireContExplodeable& container)
{
    const gcFlammableMaterial* const material = container.GetMaterial();
    return material != nullptr ? material->GetIgnitionTemp() : 0.0f;
}

} // namespace

float gcValFireContExplodeableVariable::Evaluate() const
{
    const gcFireContExplodeable* const container = FindContainer();
    if (container == nullptr) {
        return 0.0f;
    }
    switch (m_Var) {
    case kCurTemp:
        return container->GetCurTemp();
    case kRoExplodeTemp:
        return IgnitionTempOf(*container);
    default:
        return 0.0f;
    }
}

// A "CurTemp" write stops after setting the temperature: it does not go on to explode.
void gcValFireContExplodeableVariable::Set(float value)
{
    gcFireContExplodeable* const container = FindContainer();
    if (container == nullptr) {
        return;
    }
    if (m_Var == kCurTemp) {
        container->SetCurTemp(value, false);
    } else if (m_Var == kExplode && value != 0.0f) {
        // Exploding means raising the temperature to the material's ignition point, with the flag
        // set that the CurTemp write leaves off. Any non-zero value triggers it, so -1 works as
        // well as 1.
        container->SetCurTemp(IgnitionTempOf(*container), true);
    }
}

void gcValFireContExplodeableVariable::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    out.AppendF(".FireContExplodeable[%s]", cGetEnum(EVar {})->GetEntryName(m_Var));
}
