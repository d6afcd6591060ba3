/*
 * Gives scripts three on/off variables of a gas jet fire container: pilot light, burning and gas.
 * FindJet resolves the entity anew for each read and write and yields null when the entity, its
 * container or the gas jet type is missing, so Evaluate then returns 0 and Set leaves quietly.
 * Flags are read as numbers through Truth and written back by comparing with 1.
 */
#include "gcKernel/value/gcValFireContGasJetVariable.h"

#include "gcKernel/fire/gcFireContGasJet.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include <type_traits>

template class cReflected<gcValFireContGasJetVariable, gcLValue>;

const cEnum* gcValFireContGasJetVariableDetail::cGetEnum(EVar)
{
    using V = gcValFireContGasJetVariable;
    static const cEnumTable s_table("Fire Cont Variable", {
        {"HasPilotLight", V::kHasPilotLight},
        {"IsBurning", V::kIsBurning},
        {"IsGasOn", V::kIsGasOn},
    });
    // The table's size is deduced from its entries, so adding a variable before kNumVars without a
    // name here stops the build.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<V::kNumVars>>, "one name for every variable");
    return &s_table;
}

const cFields& gcValFireContGasJetVariable::Fields()
{
    static const cFieldTable<2> s_fields("General", gcLValue::Properties(), {
        ReferenceField(),
        VariableField(),
    });
    return s_fields;
}

gcFireContGasJet* gcValFireContGasJetVariable::FindJet() const
{
    const gcEntity* const entity = FindEntity();
    gcFireCont* const container = entity != nullptr ? entity->GetFireCont() : nullptr;
    return container != nullptr && container->IsA(gcFireContGasJet::Type()) ? static_cast<gcFireContGasJet*>(container)
                                                                            : nullptr;
}

float gcValFireContGasJetVariable::Evaluate() const
{
    const gcFireContGasJet* const jet = FindJet();
    if (jet == nullptr) {
        return 0.0f;
    }
    switch (m_Variable) {
    case kHasPilotLight:
        return Truth(jet->HasPilotLight());
    case kIsBurning:
        return Truth(jet->IsBurning());
    case kIsGasOn:
        return Truth(jet->IsGasOn());
    // kNumVars is a count, not a variable; it is listed beside the three real ones and drops out
    // to the 0 below.
    case kNumVars:
        break;
    }
    return 0.0f;
}

void gcValFireContGasJetVariable::Set(float value)
{
    gcFireContGasJet* const jet = FindJet();
    if (jet == nullptr) {
        return;
    }
    // Only exactly 1 switches the flag on; 0.5 or 2 switches it off just as 0 does.
    const bool on = value == 1.0f;
    switch (m_Variable) {
    case kHasPilotLight:
        jet->SetHasPilotLight(on);
        break;
    case kIsBurning:
        jet->SetBurning(on);
        break;
    case kIsGasOn:
        jet->SetGasOn(on);
        break;
    case kNumVars:
        break;
    }
}

void gcValFireContGasJetVariable::GetText(gcText& out) const
{
    AppendReferenceAndVariable(out, ".FireContGasJet[%s]");
}
