/*
 * Renders an expression as text and walks the expressions nested in it. Text follows the children
 * from GetChild, whereas visits and line numbers follow the branches from GetBranch and the next
 * links within them.
 */
#include "gcKernel/script/gcExpression.h"

#include "gcKernel/script/gcText.h"

template class cReflected<gcExpression, cBase>;

uint32_t gcExpression::s_nEdits = 0;

void gcExpression::SetDirty()
{
    NoteEdit();
    cReflected::SetDirty();
}

const char* gcExpression::GetTextSeparator(int index) const
{
    return (GetExprFlags() & kExprFlag_Function) != 0 && index > 0 ? ", " : "";
}

void gcExpression::GetText(gcText& out) const
{
    out.Append(GetType()->GetFriendlyName());
}

void gcExpression::GetTextRecursive(gcText& out) const
{
    const unsigned int flags = GetExprFlags();
    const int children = GetMaxChildren();
    if ((flags & kExprFlag_TextOnly) != 0 || children == 0) {
        GetText(out);
        return;
    }
    // A function puts its own text before its children. Otherwise it follows child 0, so children
    // A and B with both parenthesis flags give "( A name B )".
    const bool function = (flags & kExprFlag_Function) != 0;
    if (function) {
        GetText(out);
    }
    if ((flags & kExprFlag_OpenParen) != 0) {
        out.Append("( ");
    } else if ((flags & kExprFlag_OpenBlank) != 0) {
        out.Append(" ");
    }
    int written = 0;
    for (int i = 0; i < children; ++i) {
        if (const gcExpression* const child = GetChild(i)) {
            out.Append(GetTextSeparator(i));
            child->GetTextRecursive(out);
            ++written;
        }
        if (!function && i == 0) {
            out.Append(" ");
            GetText(out);
            out.Append(" ");
        }
    }
    if ((flags & kExprFlag_CloseParen) != 0) {
        // The opening already ended in a blank, so with no child written a bare ")" completes "(
        // )".
        out.Append(written > 0 ? " )" : ")");
    }
}

// The flag works both ways: a return sets it for the expressions that follow in the same list.
// Each branch gets its own copy, so a return inside one branch does not mark its siblings or what
// comes after.
void gcExpression::VisitExpr(cExprVisitor visitor, bool& unreachable, void* context)
{
    visitor(this, unreachable, context);
    const bool isReturn = IsReturn();
    if (isReturn) {
        unreachable = true;
    }
    const bool branchesUnreachable = isReturn || unreachable || IsCommentedOut();
    for (int b = 0; b < GetMaxBranches(); ++b) {
        bool flag = branchesUnreachable;
        for (gcExpression* e = GetBranch(b); e != nullptr; e = e->GetNext()) {
            e->VisitExpr(visitor, flag, context);
        }
    }
}

// Lines are counted parent first, through one shared counter. Looking for 5 from a counter of 3,
// this expression is 3, its first nested one 4 and the second 5, which is returned.
gcExpression* gcExpression::GetExprForLineNumber(int line, int& counter)
{
    if (counter == line) {
        return this;
    }
    ++counter;
    for (int b = 0; b < GetMaxBranches(); ++b) {
        for (gcExpression* e = GetBranch(b); e != nullptr; e = e->GetNext()) {
            if (gcExpression* const hit = e->GetExprForLineNumber(line, counter)) {
                return hit;
            }
        }
    }
    return nullptr;
}
