#include "gcKernel/action/gcAction.h"

#include "gcKernel/script/gcText.h"

template class cReflected<gcAction, gcExpression>;

gcAction& gcAction::operator=(const gcAction& source)
{
    gcExpression::operator=(source);
    NoteEdit();
    m_Next = (m_Next & ~kNextFlagMask) | (source.m_Next & kNextFlagMask);
    return *this;
}

void gcAction::SetNext(gcExpression* next)
{
    NoteEdit();
    m_Next = reinterpret_cast<uintptr_t>(next) | (m_Next & kNextFlagMask);
}

void gcAction::SetActionFlag(unsigned int mask, bool on)
{
    NoteEdit();
    const uintptr_t bits = mask & kNextFlagMask;
    m_Next = on ? (m_Next | bits) : (m_Next & ~bits);
}

void gcAction::GetTextRecursive(gcText& out) const
{
    if (IsCommented()) {
        out.Append("// ");
    }
    gcExpression::GetTextRecursive(out);
}

void gcAction::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { block.Write(IsCommented()); });
}

bool gcAction::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        bool commented = false;
        block.Read(commented);
        CommentOut(commented);
        return true;
    });
}
