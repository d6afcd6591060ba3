/*
 * Wraps an owned expression that supplies a number to a script, with its evaluation, text and
 * versioned storage. The expression sits in m_Value, whose owner is passed on to a newly set
 * expression.
 */
#include "gcKernel/script/ref/gcDesiredValue.h"

#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/system/cLog.h"

float gcDesiredValue::Evaluate() const
{
    return gcEvaluateOperand(m_Value.Get());
}

void gcDesiredValue::SetValue(gcExpression* value)
{
    gcExpression::NoteEdit();
    // The owner comes from the slot, not from the old expression, so it is known even when the
    // slot was empty.
    cBase* const owner = m_Value.GetOwner();
    m_Value = value;
    if (value != nullptr) {
        value->SetOwner(owner);
    }
}

void gcDesiredValue::GetText(gcText& out) const
{
    out.AppendOperand(m_Value.Get());
}

void gcDesiredValue::Write(cWriteBlock& owner) const
{
    cWriteBlock block(owner.GetFile(), kVersion);
    m_Value.Write(block);
}

bool gcDesiredValue::Read(cReadBlock& owner)
{
    cReadBlock block(owner.GetFile(), kVersion, false);
    // Accepts exactly kVersion; another version is skipped and m_Value keeps its expression.
    if (block.GetVersion() != kVersion) {
        cLogWarn_("gcDesiredValue: block version [%u] refused in [%s].", block.GetVersion(),
            block.GetFile().GetFilename());
        block.Skip();
        return false;
    }
    return m_Value.Read(block);
}
