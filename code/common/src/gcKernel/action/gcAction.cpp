/*
 * Extends an expression with a link to the next one and a few flags, packed together in m_Next.
 * The bits under kNextFlagMask are flags and the rest is the pointer, so each setter must preserve
 * the other part. Edits are announced through NoteEdit before m_Next changes.
 */
#include "gcKernel/action/gcAction.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcAction, gcExpression>;

gcAction& gcAction::operator=(const gcAction& source)
{
    gcExpression::operator=(source);
    NoteEdit();
    // Assignment takes over the flags but keeps this action's own successor.
    m_Next = (m_Next & ~kNextFlagMask) | (source.m_Next & kNextFlagMask);
    return *this;
}

void gcAction::SetNext(gcExpression* next)
{
    NoteEdit();
    // The pointer must have its kNextFlagMask bits clear, or they would turn into flags.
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

void gcAction::WriteCommented(cWriteBlock& block) const { block.Write(IsCommented()); }

bool gcAction::ReadCommented(cReadBlock& block)
{
    bool commented = false;
    block.Read(commented);
    CommentOut(commented);
    return true;
}

const cFields& gcAction::Fields()
{
    static const cFieldTable<1> s_fields("General", gcExpression::Properties(), {
        cStoredForm<&gcAction::WriteCommented, &gcAction::ReadCommented>(),
    });
    return s_fields;
}
