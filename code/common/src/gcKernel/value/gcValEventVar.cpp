/*
 * Gives access to the state of the current event: its parameters, its temporaries and its handled
 * flag. m_Var picks the kind and m_nIndex the slot; loading and editing end in ClampIndex, which
 * keeps the slot inside the array for that kind. Evaluate and Set go through Target for the two
 * arrays and treat the handled flag on its own. Compile and CompileSet offer the same variable to
 * the compiler.
 */
#include "gcKernel/value/gcValEventVar.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

#include <algorithm>

template class cReflected<gcValEventVar, gcLValue>;

const cEnum* cGetEnum(gcValEventVar::gcVar)
{
    static const cEnumTable s_table("Vars", {
        {"Event Parameter", gcValEventVar::kEventParameter},
        {"Event Temporary", gcValEventVar::kEventTemporary},
        {"Event Handled", gcValEventVar::kEventHandled},
    });
    return &s_table;
}

const cFields& gcValEventVar::Fields()
{
    // Two properties present the single m_nIndex, one as a parameter and one as a temporary, each
    // applicable only to its own kind. They go through setters so that an edit is clamped.
    static const cFieldTable<4> s_fields("General", gcLValue::Properties(), {
        cField<&gcValEventVar::m_Var>(cPropertyKind_Enum, "Variable", "").Shown([](cPropertyDesc& d) {
            d.OnChanged<&gcValEventVar::ClampIndex>();
        }),
        cField<&gcValEventVar::m_nIndex>(),
        cProperty(cPropertyDesc::Accessors<&gcValEventVar::SetParam, &gcValEventVar::GetParam>(cPropertyKind_Enum,
            "Event Parameter", "")
                       .ApplicableIf<&gcValEventVar::IsParameter>()),
        cProperty(cPropertyDesc::Accessors<&gcValEventVar::SetTemp, &gcValEventVar::GetTemp>(cPropertyKind_Enum,
            "Event Temporary", "")
                       .ApplicableIf<&gcValEventVar::IsTemporary>()),
    });
    return s_fields;
}

bool gcValEventVar::OnRead(unsigned int /*version*/)
{
    // Data that was read may hold an index beyond the arrays, so it is clamped before use.
    ClampIndex();
    return true;
}

void gcValEventVar::Select(gcVar var, int32_t index)
{
    // The kind has to be set first, because ClampIndex uses it to choose the limit.
    m_Var = var;
    m_nIndex = index;
    ClampIndex();
}

void gcValEventVar::ClampIndex()
{
    NoteEdit();
    if (IsParameter()) {
        // A negative index becomes 0 and one that is too large becomes the last slot. The handled
        // flag has no slot, so its index stays as it was.
        m_nIndex = std::clamp(m_nIndex, 0, gcEventStackData::kNumParams - 1);
    } else if (IsTemporary()) {
        m_nIndex = std::clamp(m_nIndex, 0, gcEventStackData::kNumTemps - 1);
    }
}

void gcValEventVar::SetParam(gcEventStackData::gcParam param)
{
    m_nIndex = param;
    ClampIndex();
}

void gcValEventVar::SetTemp(gcEventStackData::gcTemp temp)
{
    m_nIndex = temp;
    ClampIndex();
}

float* gcValEventVar::Target() const
{
    gcEventStackData* const data = gcEvent::GetCurStackData();
    if (data == nullptr) {
        return nullptr;
    }
    // The range is checked again before the address is taken, so a bad index gives null, not a
    // pointer outside params.
    if (IsParameter() && m_nIndex >= 0 && m_nIndex < gcEventStackData::kNumParams) {
        return &data->params[m_nIndex];
    }
    if (IsTemporary() && m_nIndex >= 0 && m_nIndex < gcEventStackData::kNumTemps) {
        return &data->temps[m_nIndex];
    }
    return nullptr;
}

float gcValEventVar::Evaluate() const
{
    if (m_Var == kEventHandled) {
        const gcEventParams* const params = gcEvent::GetCurParams();
        return params != nullptr && params->eventHandled != 0 ? 1.0f : 0.0f;
    }
    const float* const target = Target();
    return target != nullptr ? *target : 0.0f;
}

void gcValEventVar::Set(float value)
{
    if (m_Var == kEventHandled) {
        if (gcEventParams* const params = gcEvent::GetCurParams()) {
            params->eventHandled = gcValue::IsTrue(value) ? 1 : 0;
        }
        return;
    }
    if (float* const target = Target()) {
        *target = value;
    }
}

bool gcValEventVar::Compile(gcCompiler& compiler) const
{
    if (IsParameter()) {
        compiler.Param(m_nIndex);
    } else if (IsTemporary()) {
        compiler.Temp(m_nIndex);
    } else if (m_Var == kEventHandled) {
        compiler.Handled();
    } else {
        return false;
    }
    return true;
}

bool gcValEventVar::CompileSet(gcCompiler& compiler, gcCombineFn combine) const
{
    if (!HasCompiledSet()) {
        return false;
    }
    // Store learns only whether the target is a parameter, so HasCompiledSet has to keep the
    // handled flag from getting here.
    compiler.Store(IsParameter(), m_nIndex, combine);
    return true;
}

void gcValEventVar::GetText(gcText& out) const
{
    if (IsParameter()) {
        // The text counts from 1: slot 0 is shown as [Param1].
        out.AppendF("[Param%i]", m_nIndex + 1);
    } else if (IsTemporary()) {
        out.AppendF("[Temp%i]", m_nIndex + 1);
    } else if (m_Var == kEventHandled) {
        out.Append("[EventHandled]");
    }
}
