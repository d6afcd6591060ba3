/*
 * Reads the flame count or total heat of a fire detector found through the value's reference.
 * FindObject does the lookup, and Evaluate gives 0 when it finds nothing, so a script cannot tell
 * a missing detector from one that reports no flames by this number alone.
 */
#include "gcKernel/value/gcValFireDetectorVariable.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include <type_traits>

template class cReflected<gcValFireDetectorVariable, gcLValue>;

const cEnum* gcValFireDetectorVariableDetail::cGetEnum(EVar)
{
    using V = gcValFireDetectorVariable;
    static const cEnumTable s_table("Fire Detector Variable", {
        {"RoFlameCount", V::kRoFlameCount},
        {"RoHeatTotal", V::kRoHeatTotal},
    });
    // Comparing the types compares the sizes: the entry count must equal kNumVars, or compilation
    // fails.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<V::kNumVars>>, "one name for every variable");
    return &s_table;
}

const cFields& gcValFireDetectorVariable::Fields()
{
    static const cFieldTable<2> s_fields("General", gcLValue::Properties(), {
        ReferenceField(),
        VariableField(),
    });
    return s_fields;
}

float gcValFireDetectorVariable::Evaluate() const
{
    const gcFireDetector* const detector = FindObject();
    if (detector == nullptr) {
        return 0.0f;
    }
    switch (m_Variable) {
    case kRoFlameCount:
        return static_cast<float>(detector->GetFlameCount());
    case kRoHeatTotal:
        return detector->GetHeatTotal();
    case kNumVars:
        break;
    }
    return 0.0f;
}

void gcValFireDetectorVariable::GetText(gcText& out) const
{
    AppendReferenceAndVariable(out, ".FireDetector[%s]");
}
