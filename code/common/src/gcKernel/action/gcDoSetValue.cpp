/*
 * Script action for "=", "+=", "-=", "*=" and "/=" on a numeric target. Evaluate and Compile share
 * GetCombine for the arithmetic and Assign for the store, so a new operator needs an entry in the
 * enum table and a case in GetCombine. The answer of the action is the source operand and not the
 * value stored. Compile tries the cheapest form first and falls back to calling Assign on the
 * node.
 */
#include "gcKernel/action/gcDoSetValue.h"

#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcScriptArith.h"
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
    // Plain assignment skips reading the target. The other operators read it before the source
    // runs, so a source that changes the target does not alter the value combined.
    const float current = m_Op != kAssign ? gcEvaluateOperand(target) : 0.0f;
    const float source = gcEvaluateOperand(m_Source.Get());
    // With no target the source is still evaluated, for its effects and as the answer.
    return target != nullptr ? Assign(current, source) : source;
}

// Returns null for kAssign and for a value outside the enum; callers tell the two apart by testing
// m_Op.
gcCombineFn gcDoSetValue::GetCombine(gcOp op)
{
    switch (op) {
    case kAdd: return [](float current, float source) { return source + current; };
    case kSubtract: return [](float current, float source) { return current - source; };
    case kMultiply: return [](float current, float source) { return source * current; };
    case kDivide: return [](float current, float source) { return current / source; };
    case kAssign: break;
    }
    return nullptr;
}

// Needs a target, which both callers check first. With current 10, source 3 and "-=", it stores 7
// and returns 3.
float gcDoSetValue::Assign(float current, float source) const
{
    if (m_Op == kAssign) {
        m_Target->Set(source);
    } else if (const gcCombineFn combine = GetCombine(m_Op)) {
        m_Target->Set(combine(current, source));
    }
    return source;
}

bool gcDoSetValue::Compile(gcCompiler& compiler) const
{
    const gcLValue* const target = m_Target.Get();
    const gcCombineFn combine = GetCombine(m_Op);
    if (target == nullptr) {
        compiler.Operand(m_Source.Get());
        return true;
    }
    if (combine == nullptr && m_Op != kAssign) {
        return false; // an operator the table does not name reads the target and sets nothing
    }
    // A statement's "+=", "-=" or "*=" of a compiled target is the operation then a store:
    // its answer, the source, is not read. Addition and multiplication commute.
    const unsigned int arith = m_Op == kAdd ? kArith_Add : m_Op == kSubtract ? kArith_Subtract
                             : m_Op == kMultiply ? kArith_Multiply : kArith_End;
    // TakeDiscard is asked last, so it is not called when the operator or the target already rules
    // this form out.
    if (arith != kArith_End && target->HasCompiledSet() && compiler.TakeDiscard()) {
        compiler.Operand(target);
        compiler.Operand(m_Source.Get());
        compiler.Arith(arith);
        return target->CompileSet(compiler, nullptr);
    }
    // Operands go out in the order Evaluate reads them: the target first, and only when the
    // operator needs it.
    if (combine != nullptr) {
        compiler.Operand(target);
    }
    compiler.Operand(m_Source.Get());
    if (target->CompileSet(compiler, combine)) {
        return true;
    }
    // The target could not compile the store, so the operands already emitted feed a call to
    // Assign instead: current, then source.
    if (combine != nullptr) {
        compiler.NodeFn([](const gcExpression* node, float current, float source) {
            return static_cast<const gcDoSetValue*>(node)->Assign(current, source);
        }, this);
    } else {
        // Plain assignment has emitted one operand, and the zero fills the second argument. The
        // source therefore arrives first here, unlike in the branch above.
        compiler.Number(0.0f);
        compiler.NodeFn([](const gcExpression* node, float source, float) {
            return static_cast<const gcDoSetValue*>(node)->Assign(0.0f, source);
        }, this);
    }
    return true;
}

gcExpression* gcDoSetValue::GetChild(int index) const
{
    // Any index other than 0 yields the source, whereas SetChild ignores indices beyond 1.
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
