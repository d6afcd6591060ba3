#pragma once

// gcDesiredValue: one optional value operand a script object owns (a row, a column, an
// offset): it evaluates to the operand's value, or to 0 and prints "0" without one. Stored in
// a block of its own inside its owner's block. Always a member of its owner.

#include "gcKernel/script/gcExpression.h"

#include "cFoundation/object/cBasePtr.h"

class gcText;

class gcDesiredValue : public cBasePtrT<gcExpression> {
public:
    static constexpr unsigned int kVersion = 1; // of the stored block

    explicit gcDesiredValue(cBase* owner) : cBasePtrT(owner) {}
    // A copy of the other's operand.
    gcDesiredValue& operator=(const gcDesiredValue& other)
    {
        cBasePtrT::operator=(other);
        return *this;
    }
    gcDesiredValue& operator=(gcExpression* value)
    {
        SetValue(value);
        return *this;
    }

    gcExpression* GetValue() const { return Get(); }
    // Deletes the operand held and takes value (owned from now on; null leaves none).
    void SetValue(gcExpression* value);
    void Clear() { SetValue(nullptr); }

    float Evaluate() const { return Get() != nullptr ? Get()->Evaluate() : 0.0f; }
    // The operand's whole text, "0" without one.
    void GetText(gcText& out) const;

    // A block of kVersion holding the operand as an embedded object.
    void Write(cWriteBlock& owner) const;
    // kVersion only: another fails the read (logged).
    bool Read(cReadBlock& owner);
};
