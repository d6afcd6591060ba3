#pragma once

// gcExpression: the abstract node of an event script's tree. Actions are evaluated for their
// effect and follow one another in a list; values are evaluated for a number and hang below
// other expressions as operands. The node has a fixed number of children (operands) and of
// branches (nested lists, each given by its first expression), a next link (actions only),
// the flags that shape its text and the text forms the editor and debugger show. Owned by
// the list or the expression that holds it; main thread only.

#include "eRuntime/view/eColor.h"

#include <cstdint>

#include "cFoundation/object/cReflected.h"

class gcCompiler;
class gcText;

// Bits of GetExprFlags: how GetTextRecursive joins an expression's text and its operands.
enum gcExprFlag : unsigned int {
    kExprFlag_OpenParen = 1, // "( " before the operands
    kExprFlag_CloseParen = 2, // " )" after them, ")" when none was written
    kExprFlag_TextOnly = 4, // never the operands
    kExprFlag_Function = 8, // own text first, operands after it separated by ", "; else infix
    kExprFlag_OpenBlank = 16, // " " before the operands, when kExprFlag_OpenParen is clear
};

class gcExpression : public cReflected<gcExpression, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcExpression", .friendlyName = "Expression", .id = 106, .isAbstract = true};
    static constexpr unsigned int kVersion = 1;
    // The type id of the return action, which ends the list it stands in.
    static constexpr unsigned int kReturnTypeId = 119;
    // The type id of the action base: a list's members are actions, chained by their next
    // words (a value has none, so nothing could follow it).
    static constexpr unsigned int kActionTypeId = 107;
    // Bits of the next word below the address (expressions are at least 4-byte aligned).
    static constexpr uintptr_t kNextFlagMask = 3;
    static constexpr uintptr_t kCommentedFlag = 1;
    // The type flag of the expressions that an editor's menu of values offers: every value,
    // and the actions whose result scripts read (calls, and world actions that answer or
    // start something with a duration). Nothing in the game reads it (cType::IsOffered).
    static constexpr unsigned int kTypeFlag_Value = 128;

    // Receives every expression of a walk and whether it can never run where it stands.
    using cExprVisitor = void (*)(gcExpression* expression, bool unreachable, void* context);

    explicit gcExpression(cBase* owner) : cReflected(owner) {}
    ~gcExpression() override { NoteEdit(); }

    virtual float Evaluate() const = 0;
    // Emits the compiled form of this expression, which pushes exactly the value Evaluate
    // answers with the same effects in the same order; false, with nothing emitted, for an
    // expression that has none (the form then calls Evaluate).
    virtual bool Compile(gcCompiler& /*compiler*/) const { return false; }
    virtual int GetMaxChildren() const { return 0; }
    virtual int GetMaxBranches() const { return 0; }
    virtual void SetChild(int /*index*/, gcExpression* /*child*/) {}
    virtual gcExpression* GetChild(int /*index*/) const { return nullptr; }
    // The first expression of branch index, null for an empty branch.
    virtual gcExpression* GetBranch(int /*index*/) const { return nullptr; }
    virtual void SetBranch(int /*index*/, gcExpression* /*first*/) {}
    gcExpression* GetNext() const { return reinterpret_cast<gcExpression*>(GetNextWord() & ~kNextFlagMask); }
    virtual void SetNext(gcExpression* /*next*/) {}
    // The next expression's address with the link's flag bits below it (kCommentedFlag and a
    // tool marker); 0 for a value, which has no link. One call gives a list walk both.
    virtual uintptr_t GetNextWord() const { return 0; }
    bool IsCommentedOut() const { return (GetNextWord() & kCommentedFlag) != 0; }
    virtual unsigned int GetExprFlags() const { return 0; }
    // What stands before operand index in the function form: "" first, ", " after.
    virtual const char* GetTextSeparator(int index) const;
    // Appends the expression's own text; the base, its type's friendly name.
    virtual void GetText(gcText& out) const;
    // Appends the expression with its operands, as the flags shape it.
    virtual void GetTextRecursive(gcText& out) const;
    virtual eColor GetTextColor() const { return eColor(0xFF000000u); }

    // The reachability walk of this expression and its branches; a return sets unreachable
    // for the siblings after it.
    void VisitExpr(cExprVisitor visitor, bool& unreachable, void* context);
    // This expression when counter has reached line, else the hit among its branches' lines;
    // counter counts the lines passed.
    gcExpression* GetExprForLineNumber(int line, int& counter);

    bool IsReturn() const { return GetType()->GetTypeId() == kReturnTypeId; }

    // An edit of this expression (notes it, then marks its owners dirty).
    void SetDirty() override;
    // Counts every change to any expression tree: a setter, an operand or link replaced, an
    // expression read, copied or deleted, an edit marked dirty. Compiled forms made at
    // another count are rebuilt.
    static void NoteEdit() { ++s_nEdits; }
    static uint32_t GetEditCount() { return s_nEdits; }

private:
    static uint32_t s_nEdits;
};

extern template class cReflected<gcExpression, cBase>;
