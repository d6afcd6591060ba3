#include "gcKernel/action/gcDoSetValue.h"

#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoSetValue, gcAction>;

const cEnum* cGetEnum(gcDoSetValue::gcOp)
{
    static const cEnumTable s_table("Assignment Ops", {
        {"=", gcDoSetValue::kAssign},
        {"+=", gcDoSetValue::kAdd},
        {"-=", gcDoSetValue::kSubtract},
        {"*=", gcDoSetValue::kMultiply},
        {"/=", gcDoSetValue::kDivide},
    });
    return &s_table;
}

// Chosen from "Assignment Ops" and edited as children: nothing shown.
const cFields& gcDoSetValue::Fields()
{
    static const cFieldTable<3> s_fields("General", gcAction::Properties(), {
        cField<&gcDoSetValue::m_Op>(),
        cField<&gcDoSetValue::m_Target>(),
        cField<&gcDoSetValue::m_Source>(),
    });
    return s_fields;
}

float gcDoSetValue::Evaluate() const
{
    gcLValue* const target = m_Target.Get();
    const float current = m_Op != kAssign ? gcEvaluateOperand(target) : 0.0f;
    const float source = gcEvaluateOperand(m_Source.Get());
    if (target == nullptr) {
        return source;
    }
    switch (m_Op) {
    case kAssign: target->Set(source); break;
    case kAdd: target->Set(source + current); break;
    case kSubtract: target->Set(current - source); break;
    case kMultiply: target->Set(source * current); break;
    case kDivide: target->Set(current / source); break;
    }
    return source;
}

gcExpression* gcDoSetValue::GetChild(int index) const
{
    return index == 0 ? static_cast<gcExpression*>(m_Target.Get()) : m_Source.Get();
}

void gcDoSetValue::SetChild(int index, gcExpression* child)
{
    if (index == 0) {
        gcReplaceOperand(m_Target, child);
    } else if (index == 1) {
        gcReplaceOperand(m_Source, child);
    }
}

const char* gcDoSetValue::GetOpText(gcOp op)
{
    return cGetEnum(op)->GetEntryName(op);
}

void gcDoSetValue::GetText(gcText& out) const
{
    out.Append(GetOpText(m_Op));
}
