#pragma once

// gcDesiredValue: the optional value operand a script object owns as a member (a random
// number's bounds, say): it evaluates its expression, or gives 0.0 and shows "0" while it
// holds none. Stored inside its owner's block as a small block of its own; assignment copies
// the expression deeply. Lives inside its owner; main thread only.

#include "gcKernel/script/gcExpression.h"

#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cPropertyDesc.h"

class cReadBlock;
class cWriteBlock;
class gcText;

// The kind of the property records of owned value operands.
inline constexpr cPropertyKind cPropertyKind_OwnedValue = cPropertyKind(107);

class gcDesiredValue {
public:
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read
    // Field tables show the member as the owned sub-object Get() gives (cFieldTable.h).
    static constexpr bool kOwnsSubObject = true;

    explicit gcDesiredValue(cBase* owner) : m_Value(owner) {}
    gcDesiredValue(const gcDesiredValue&) = delete;
    // Deletes the held expression and holds a copy of the source's, for this member's owner.
    gcDesiredValue& operator=(const gcDesiredValue& source) = default;
    gcDesiredValue& operator=(gcExpression* value)
    {
        SetValue(value);
        return *this;
    }

    float Evaluate() const;
    gcExpression* GetValue() const { return m_Value.Get(); }
    gcExpression* Get() const { return m_Value.Get(); }
    // Deletes the held expression and owns value (null: none) for this member's owner.
    void SetValue(gcExpression* value);
    void Clear() { SetValue(nullptr); }

    // The expression with its operands; "0" without one.
    void GetText(gcText& out) const;

    // A block of version 1 holding the expression as an embedded object (or the null mark).
    void Write(cWriteBlock& owner) const;
    // Replaces the expression with the stored one. A block of another version is skipped and
    // fails the read (logged), as does an expression that fails its own read.
    bool Read(cReadBlock& owner);

    // What its owner's field table visits: the expression.
    static constexpr auto ReferencedMember() { return &gcDesiredValue::m_Value; }

private:
    cBasePtrT<gcExpression> m_Value;
};
