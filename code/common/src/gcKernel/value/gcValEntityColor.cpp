/*
 * Exposes one channel of an entity model's object colour as a number that can be read and set.
 * Evaluate and Set both fetch the whole colour and work on the channel chosen by m_Variable; Set
 * then writes the whole colour back, which keeps the other channels. Without an entity, reading
 * gives 0 and setting does nothing.
 */
#include "gcKernel/value/gcValEntityColor.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/view/eColor.h"

#include <type_traits>

template class cReflected<gcValEntityColor, gcLValue>;

const cEnum* cGetEnum(gcValEntityColor::EVar)
{
    using T = gcValEntityColor;
    static const cEnumTable s_table("Entity Color", {
        {"Red", T::kRed},
        {"Green", T::kGreen},
        {"Blue", T::kBlue},
        {"Alpha", T::kAlpha},
    });
    // A component added without a row above stops the build here.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<T::kNumVars>>, "one name for every component");
    return &s_table;
}

const cFields& gcValEntityColor::Fields()
{
    static const cFieldTable<2> s_fields("General", gcLValue::Properties(), {
        cField<&gcValEntityColor::m_Entity>(gcPropertyKind_DesiredEntity, "Entity", ""),
        cField<&gcValEntityColor::m_Variable>(cPropertyKind_Enum, "Variable", ""),
    });
    return s_fields;
}

float gcValEntityColor::Evaluate() const
{
    gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr) {
        return 0.0f;
    }
    const eColor colour = entity->GetModel().GetObjColor();
    switch (m_Variable) {
    case kRed:
        return eColor::ChannelToFloat(colour.GetRed());
    case kGreen:
        return eColor::ChannelToFloat(colour.GetGreen());
    case kBlue:
        return eColor::ChannelToFloat(colour.GetBlue());
    case kAlpha:
        return eColor::ChannelToFloat(colour.GetAlpha());
    // Listed in place of a default, so a compiler that checks enum switches can point out a new
    // component with no case.
    case kNumVars:
        break;
    }
    return 0.0f;
}

void gcValEntityColor::Set(float value)
{
    gcEntity* const entity = m_Entity.Get(true);
    if (entity == nullptr) {
        return;
    }
    eDynamicModel& model = entity->GetModel();
    // This is a local copy, so changes to it reach the model through SetObjColor at the end.
    eColor colour = model.GetObjColor();
    switch (m_Variable) {
    case kRed:
        colour.SetRed(value);
        break;
    case kGreen:
        colour.SetGreen(value);
        break;
    case kBlue:
        colour.SetBlue(value);
        break;
    case kAlpha:
        colour.SetAlpha(value);
        break;
    default:
        return; // written back unchanged, the colour would still round the model's opacity
    }
    model.SetObjColor(colour);
}

void gcValEntityColor::GetText(gcText& out) const
{
    m_Entity.GetText(out);
    // Red, for example, is written as ".[Red]" after the entity's text.
    out.AppendF(".[%s]", cGetEnum(m_Variable)->GetEntryName(m_Variable));
}
