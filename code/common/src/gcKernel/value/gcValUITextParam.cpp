/*
 * Reads and writes one numbered text parameter of a text control as a float. Evaluate and Set both
 * look the control up on each call through GetTextControl; when it is not found, a read gives 0
 * and a write does nothing.
 */
#include "gcKernel/value/gcValUITextParam.h"

#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/ui/gcUITextControl.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValUITextParam, gcLValue>;

const cFields& gcValUITextParam::Fields()
{
    static const cFieldTable<2> s_fields("General", gcLValue::Properties(), {
        cField<&gcValUITextParam::m_Control>(gcPropertyKind_DesiredUIWidget, "Control", "")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcUITextControl::Type(), 0, gcUIDialog::Type()); }),
        cField<&gcValUITextParam::m_Param>(cPropertyKind_Int, "Param", "Text parameter for use with special character")
            .Shown([](cPropertyDesc& record) { record.Range(0, kMaxParam, 0); }),
    });
    return s_fields;
}

gcUITextControl* gcValUITextParam::GetTextControl() const
{
    // The cast relies on GetWidget being asked for this same type, so the two must be changed
    // together. A null result stays null and is left to the callers.
    return static_cast<gcUITextControl*>(m_Control.GetWidget(gcUITextControl::Type(), false));
}

float gcValUITextParam::Evaluate() const
{
    const gcUITextControl* const control = GetTextControl();
    return control != nullptr ? control->GetTextParam(m_Param) : 0.0f;
}

void gcValUITextParam::Set(float value)
{
    if (gcUITextControl* const control = GetTextControl()) {
        control->SetTextParam(m_Param, value);
    }
}

void gcValUITextParam::GetText(gcText& out) const
{
    m_Control.GetText(out);
    // Parameter 2 prints as .TextParam[2] after the control's own text.
    out.AppendF(".TextParam[%i]", m_Param);
}
