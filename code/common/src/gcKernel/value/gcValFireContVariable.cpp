/*
 * Reports on whatever fire container an entity has, with no demand on its kind, as flame count,
 * total heat or container type. Evaluate walks from the entity to the container and gives 0 if
 * either is missing. The flame count and type number are converted to float because that is what
 * Evaluate returns.
 */
#include "gcKernel/value/gcValFireContVariable.h"

#include "gcKernel/fire/gcFireCont.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include <type_traits>

template class cReflected<gcValFireContVariable, gcLValue>;

const cEnum* gcValFireContVariableDetail::cGetEnum(EVar)
{
    using V = gcValFireContVariable;
    static const cEnumTable s_table("Fire Cont Variable", {
        {"RoFlameCount", V::kRoFlameCount},
        {"RoHeatTotal", V::kRoHeatTotal},
        {"RoContType", V::kRoContType},
    });
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<V::kNumVars>>, "one name for every variable");
    return &s_table;
}

const cFields& gcValFireContVariable::Fields()
{
    static const cFieldTable<2> s_fields("General", gcLValue::Properties(), {
        ReferenceField(),
        VariableField(),
    });
    return s_fields;
}

float gcValFireContVariable::Evaluate() const
{
    const gcEntity* const entity = FindEntity();
    const gcFireCont* const container = entity != nullptr ? entity->GetFireCont() : nullptr;
    if (container == nullptr) {
        return 0.0f;
    }
    switch (m_Variable) {
    case kRoFlameCount:
        return static_cast<float>(container->GetFlameCount());
    case kRoHeatTotal:
        return container->GetHeatTotal();
    case kRoContType:
        // Types are shifted up by one, which keeps them apart from the 0 of a missing container:
        // enum value 0 reads as 1, and 3 reads as 4.
        return static_cast<float>(container->GetTypeEnum() + 1);
    case kNumVars:
        break;
    }
    return 0.0f;
}

void gcValFireContVariable::GetText(gcText& out) const
{
    AppendReferenceAndVariable(out, ".FireCont[%s]");
}
