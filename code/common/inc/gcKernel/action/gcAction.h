#pragma once

// gcAction: the abstract base of the script actions, the expressions evaluated for their
// effect that follow one another in a list. Its one word links the next expression of the
// list (not owned: the list owns the chain) with two flags below the address: commented out
// (kept and saved, never evaluated) and a free marker for tools (never saved).

#include "gcKernel/script/gcExpression.h"

class gcAction : public cReflected<gcAction, gcExpression> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcAction", .friendlyName = "Action", .id = 107, .isAbstract = true};
    static_assert(kTypeInfo.id == gcExpression::kActionTypeId, "stored lists take their members by this id");
    static constexpr unsigned int kVersion = 3;
    static constexpr unsigned int kActionFlag_Commented = kCommentedFlag;
    static constexpr unsigned int kActionFlag_Marker = 2;
    // Own text, "( ", the operands separated by ", ", " )".
    static constexpr unsigned int kActionExprFlags = kExprFlag_OpenParen | kExprFlag_CloseParen | kExprFlag_Function;

    explicit gcAction(cBase* owner) : cReflected(owner) {}
    // Takes the source's two flags; the next address stays.
    gcAction& operator=(const gcAction& source);

    float Evaluate() const override { return 1.0f; }
    uintptr_t GetNextWord() const override { return m_Next; }
    // Replaces the address and keeps both flags.
    void SetNext(gcExpression* next) override;
    unsigned int GetExprFlags() const override { return kActionExprFlags; }
    // "// " first for a commented action.
    void GetTextRecursive(gcText& out) const override;
    eColor GetTextColor() const override { return eColor(IsCommented() ? 0xFF808080u : 0xFF000000u); }

    void CommentOut(bool commented) { SetActionFlag(kActionFlag_Commented, commented); }
    bool IsCommented() const { return (m_Next & kActionFlag_Commented) != 0; }
    unsigned int GetActionFlags() const { return static_cast<unsigned int>(m_Next & kNextFlagMask); }
    // mask: 1, 2 or 3.
    void SetActionFlag(unsigned int mask, bool on);

    // The action block: the expression block, then the commented flag as a bool; the
    // next-link word itself is not stored.
    static const cFields& Fields();

private:
    void WriteCommented(cWriteBlock& block) const;
    bool ReadCommented(cReadBlock& block);

    uintptr_t m_Next = 0; // next expression | flags
};

extern template class cReflected<gcAction, gcExpression>;
