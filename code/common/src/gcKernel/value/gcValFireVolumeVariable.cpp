/*
 * Reads and writes the radius or box dimensions of a fire volume found through the value's
 * reference. Evaluate and Set both look the volume up afresh with FindObject and switch on the
 * chosen variable; with no volume a read gives 0 and a write is ignored. Values go to the volume's
 * setters unchanged, so this layer applies no range limit.
 */
#include "gcKernel/value/gcValFireVolumeVariable.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include <type_traits>

template class cReflected<gcValFireVolumeVariable, gcLValue>;

const cEnum* gcValFireVolumeVariableDetail::cGetEnum(EVar)
{
    using V = gcValFireVolumeVariable;
    static const cEnumTable s_table("Fire Volume Variable", {
        {"Radius", V::kRadius},
        {"Width", V::kWidth},
        {"Length", V::kLength},
        {"Height", V::kHeight},
    });
    // Adding a dimension needs a name here and a case in both Evaluate and Set; this check
    // enforces the name.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<V::kNumVars>>, "one name for every variable");
    return &s_table;
}

const cFields& gcValFireVolumeVariable::Fields()
{
    static const cFieldTable<2> s_fields("General", gcLValue::Properties(), {
        ReferenceField(),
        VariableField(),
    });
    return s_fields;
}

float gcValFireVolumeVariable::Evaluate() const
{
    const gcFireVolume* const volume = FindObject();
    if (volume == nullptr) {
        return 0.0f;
    }
    switch (m_Variable) {
    case kRadius:
        return volume->GetRadius();
    case kWidth:
        return volume->GetBoxWidth();
    case kLength:
        return volume->GetBoxLength();
    case kHeight:
        return volume->GetBoxHeight();
    case kNumVars:
        break;
    }
    // Reached only through kNumVars or a number outside the enum.
    return 0.0f;
}

void gcValFireVolumeVariable::Set(float value)
{
    gcFireVolume* const volume = FindObject();
    if (volume == nullptr) {
        return;
    }
    switch (m_Variable) {
    case kRadius:
        volume->SetRadius(value);
        break;
    case kWidth:
        volume->SetBoxWidth(value);
        break;
    case kLength:
        volume->SetBoxLength(value);
        break;
    case kHeight:
        volume->SetBoxHeight(value);
        break;
    case kNumVars:
        break;
    }
}

void gcValFireVolumeVariable::GetText(gcText& out) const
{
    AppendReferenceAndVariable(out, ".FireVolume[%s]");
}
