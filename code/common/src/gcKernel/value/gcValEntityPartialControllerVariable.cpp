/*
 * Reads and writes the weight of a partial body controller as a float. Both directions look the
 * controller up afresh through FindController and act only when the selected variable is
 * ControllerWeight. Otherwise a read gives 0 and a write does nothing.
 */
#include "gcKernel/value/gcValEntityPartialControllerVariable.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValEntityPartialControllerVariable, gcLValue>;

const cEnum* gcValEntityPartialControllerVariableDetail::cGetEnum(gcPartialControllerVariable)
{
    static const cEnumTable s_table("Partial Body Variable", {
        {"ControllerWeight", gcValEntityPartialControllerVariable::ControllerWeight},
    });
    return &s_table;
}

const cFields& gcValEntityPartialControllerVariable::Fields()
{
    static const cFieldTable<3> s_fields("General", gcLValue::Properties(), {
        ReferenceField(),
        ControllerField(),
        VariableField(),
    });
    return s_fields;
}

float gcValEntityPartialControllerVariable::Evaluate() const
{
    const gcPartialBodyController* const controller = FindController(false);
    // A caller cannot tell a missing controller from one whose weight is 0, since both give the
    // same answer.
    return controller != nullptr && m_Variable == ControllerWeight ? controller->GetWeight() : 0.0f;
}

void gcValEntityPartialControllerVariable::Set(float value)
{
    if (gcPartialBodyController* const controller = FindController(true); controller != nullptr &&
                                                                          m_Variable == ControllerWeight) {
        controller->SetWeight(value);
    }
}
