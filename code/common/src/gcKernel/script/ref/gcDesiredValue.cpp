#include "gcKernel/script/ref/gcDesiredValue.h"

#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

void gcDesiredValue::SetValue(gcExpression* value)
{
    gcTakeOperand<gcExpression>(*this, value);
}

void gcDesiredValue::GetText(gcText& out) const
{
    out.AppendOperand(Get());
}

void gcDesiredValue::Write(cWriteBlock& owner) const
{
    cWriteBlock block(owner.GetFile(), kVersion);
    cBasePtrT::Write(block);
}

bool gcDesiredValue::Read(cReadBlock& owner)
{
    cReadBlock block(owner.GetFile(), kVersion, false);
    if (!cAcceptBlockVersion(block, "gcDesiredValue", kVersion, kVersion)) {
        block.Skip();
        return false;
    }
    return cBasePtrT::Read(block);
}
