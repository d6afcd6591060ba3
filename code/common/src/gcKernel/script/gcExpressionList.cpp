/*
 * Owns a singly linked chain of expressions and runs, copies, stores and searches it. The links
 * live in the expressions themselves, and the next word also carries flag bits such as the
 * commented mark. Evaluate needs the frame that gcEvent::Apply has put in place and leaves its
 * outcome in that frame's stack data. Changes to the chain are reported through
 * gcExpression::NoteEdit.
 */
#include "gcKernel/script/gcExpressionList.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventNotify.h"
#include "gcKernel/script/gcExpression.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cType.h"
#include "cFoundation/system/cLog.h"

gcExpressionList& gcExpressionList::operator=(const gcExpressionList& source)
{
    // Without this test, self-assignment would delete the expressions it is about to copy.
    if (&source == this) {
        return *this;
    }
    DeleteExpressions();
    gcExpression::NoteEdit();
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    gcExpression* last = nullptr;
    for (const gcExpression* e = source.m_pHead; e != nullptr; e = e->GetNext()) {
        // Copies are made in this list's pool and for its owner, not the source's. One that cannot
        // be made is left out and the rest still follow.
        gcExpression* const copy = static_cast<gcExpression*>(e->Copy(pool, m_pOwner));
        if (copy == nullptr) {
            continue;
        }
        // Any link that came along with the copy is dropped, so the new chain cannot run on into
        // the source's.
        copy->SetNext(nullptr);
        Append(copy, last);
    }
    return *this;
}

float gcExpressionList::Evaluate() const
{
    gcEvent::gcStack* const frame = gcEvent::s_pCurStack;
    if (frame == nullptr) {
        return 0.0f;
    }
    // Nested lists share the frame, so the expression that led here is remembered and made current
    // again at the end.
    gcExpression* const outer = frame->pCurExpression;
    gcEventStackData& data = *frame->pStackData;
    for (gcExpression* e = m_pHead; e != nullptr;) {
        // Tested before each expression, the first included, so a return inside a nested list also
        // stops the lists around it.
        if (data.IsReturningOrBreaking()) {
            break;
        }
        frame->pCurExpression = e;
        gcEventNotify::NotifyExpression(frame->pEvent, e);
        // Link and flags are taken in one read before the expression runs, and the expression is
        // not touched afterwards. A commented one is still announced to observers but not
        // evaluated.
        const uintptr_t next = e->GetNextWord();
        if ((next & gcExpression::kCommentedFlag) == 0) {
            e->Evaluate();
        }
        // The flag bits must be masked off before the word can serve as a pointer.
        e = reinterpret_cast<gcExpression*>(next & ~gcExpression::kNextFlagMask);
    }
    frame->pCurExpression = outer;
    return data.result;
}

// The link of the added expression is kept, so a chain passed in is joined as a whole. Finding the
// end walks the list, which makes repeated adding quadratic.
void gcExpressionList::AddExpression(gcExpression* expression)
{
    if (expression == nullptr) {
        return;
    }
    gcExpression::NoteEdit();
    if (gcExpression* const last = GetLast()) {
        last->SetNext(expression);
    } else {
        m_pHead = expression;
    }
}

// The previous chain is neither deleted nor joined to the new one; its ownership is the caller's
// concern.
void gcExpressionList::SetHead(gcExpression* first)
{
    gcExpression::NoteEdit();
    m_pHead = first;
}

int gcExpressionList::GetCount() const
{
    int count = 0;
    for (const gcExpression* e = m_pHead; e != nullptr; e = e->GetNext()) {
        ++count;
    }
    return count;
}

gcExpression* gcExpressionList::GetExpression(int index) const
{
    gcExpression* e = m_pHead;
    for (int i = 0; e != nullptr && i < index; ++i) {
        e = e->GetNext();
    }
    // A negative index skips the loop and leaves e at the head, hence this test. An index past the
    // end has already run to null.
    return index >= 0 ? e : nullptr;
}

void gcExpressionList::DeleteExpressions()
{
    gcExpression::NoteEdit();
    for (gcExpression* e = m_pHead; e != nullptr;) {
        gcExpression* const next = e->GetNext();
        delete e;
        e = next;
    }
    m_pHead = nullptr;
}

// The caller keeps the tail in last between calls, which saves a walk per expression. It must
// start as null with an empty list, since null makes the expression the head.
void gcExpressionList::Append(gcExpression* expression, gcExpression*& last)
{
    if (last == nullptr) {
        m_pHead = expression;
    } else {
        last->SetNext(expression);
    }
    last = expression;
}

gcExpression* gcExpressionList::GetLast() const
{
    gcExpression* last = m_pHead;
    while (last != nullptr && last->GetNext() != nullptr) {
        last = last->GetNext();
    }
    return last;
}

void gcExpressionList::Write(cWriteBlock& outer) const
{
    cWriteBlock block(outer.GetFile(), kVersion);
    block.Write(GetCount());
    for (const gcExpression* e = m_pHead; e != nullptr; e = e->GetNext()) {
        block.WriteBase(e);
    }
}

// Replaces the contents: the old expressions go first, so a refused block leaves the list empty.
bool gcExpressionList::Read(cReadBlock& outer)
{
    DeleteExpressions();
    cReadBlock block(outer.GetFile(), kVersion, false);
    if (block.GetVersion() != kVersion) {
        cLogWarn_("gcExpressionList: block version [%u] refused in [%s].", block.GetVersion(),
            block.GetFile().GetFilename());
        block.Skip();
        return false;
    }
    int count = 0;
    if (!block.ReadCount(4, kMaxExpressions, "gcExpressionList", "expressions", &count)) {
        block.Skip();
        return false;
    }
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    const cType* const member = cType::GetTypeFromId(gcExpression::kActionTypeId);
    gcExpression* last = nullptr;
    for (int i = 0; i < count; ++i) {
        cBase* object = nullptr;
        if (!block.CreateBase(pool, m_pOwner, object, member != nullptr ? member : gcExpression::Type())) {
            continue; // unknown or of another class: left out, logged
        }
        if (object == nullptr) {
            continue;
        }
        if (!object->Read(block.GetFile(), pool)) {
            cLogWarn_("gcExpressionList: expression %d of %d could not be read in [%s].", i, count,
                block.GetFile().GetFilename());
            // This object is not in the chain yet and has to be deleted on its own. The ones read
            // before it go too, so a failed read never leaves half a script.
            delete object;
            DeleteExpressions();
            block.Skip();
            return false;
        }
        gcExpression* const expression = static_cast<gcExpression*>(object);
        expression->SetNext(nullptr);
        Append(expression, last);
    }
    gcExpression::NoteEdit();
    return true;
}

void gcExpressionList::VisitReferences(unsigned int mask, cBase* owner, cBase::cVisitFunc visit, void* context,
                                       unsigned int flags)
{
    for (gcExpression* e = m_pHead; e != nullptr; e = e->GetNext()) {
        cObject::VisitReferenced(e, mask, owner, visit, context, flags);
    }
}

// Works on a copy of the flag: a return in this list marks the rest of it, but the caller's flag
// stays as it was.
void gcExpressionList::VisitExpr(void (*visitor)(gcExpression*, bool, void*), bool& unreachable, void* context)
{
    bool flag = unreachable;
    for (gcExpression* e = m_pHead; e != nullptr; e = e->GetNext()) {
        e->VisitExpr(visitor, flag, context);
    }
}

gcExpression* gcExpressionList::GetExprForLineNumber(int line, int& counter)
{
    // The counter runs on from one expression to the next, nested lines included.
    for (gcExpression* e = m_pHead; e != nullptr; e = e->GetNext()) {
        if (gcExpression* const hit = e->GetExprForLineNumber(line, counter)) {
            return hit;
        }
    }
    return nullptr;
}
