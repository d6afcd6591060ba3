#pragma once

// The operand slots of expressions. How SetChild replaces an operand: the old one is let go
// without being deleted (whoever set the child keeps it, as an editor does while it moves
// operands), and the new one is taken only when it is of the slot's class; the slot becomes
// the new operand's owner. How an object's own setters take an operand (gcTakeOperand): the
// old one is deleted. What an empty slot gives: 0.0. How an editor sees a fixed row of
// operand slots: one list record over the expression's children.

#include "gcKernel/script/gcExpression.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cPropertyDesc.h"

template <class T>
void gcReplaceOperand(cBasePtrT<T>& slot, gcExpression* operand)
{
    gcExpression::NoteEdit();
    cBase* const owner = slot.GetOwner();
    slot.Detach();
    if (operand != nullptr && operand->IsA(T::Type())) {
        operand->SetOwner(owner);
        slot = static_cast<T*>(operand);
    }
}

// Slot index of a fixed row of slots; nothing outside the row.
template <class T, int N>
void gcReplaceOperand(cBasePtrT<T> (&slots)[N], int index, gcExpression* operand)
{
    if (index >= 0 && index < N) {
        gcReplaceOperand(slots[index], operand);
    }
}

// The operand in slot index of a fixed row of slots; null outside the row.
template <class T, int N>
T* gcOperandAt(const cBasePtrT<T> (&slots)[N], int index)
{
    return index >= 0 && index < N ? slots[index].Get() : nullptr;
}

// Slot index of array, which must exist.
template <class T>
void gcReplaceOperand(cBaseArrayT<T>& array, int index, gcExpression* operand)
{
    gcExpression::NoteEdit();
    array.Take(index);
    if (operand != nullptr && operand->IsA(T::Type())) {
        array.Set(index, operand);
    }
}

// operand (null for none) owned by the slot's owner from now on; the old one is deleted.
template <class T>
void gcTakeOperand(cBasePtrT<T>& slot, T* operand)
{
    gcExpression::NoteEdit();
    if (operand != nullptr) {
        operand->SetOwner(slot.GetOwner());
    }
    slot = operand;
}

// The operand's value; 0.0 for an empty slot.
inline float gcEvaluateOperand(const gcExpression* operand)
{
    return operand != nullptr ? operand->Evaluate() : 0.0f;
}

// The property record of an expression's operand slots: a list of count owned objects of
// class accepted, read through GetChild; only SetChild changes them.
inline cPropertyDesc gcOperandsRecord(const char* name, const char* description, uint32_t count, const cType* accepted)
{
    return cPropertyDesc::ListAccessors<nullptr, &gcExpression::GetChild, &gcExpression::GetMaxChildren>(
        cPropertyKind_SubObject, name, description, count)
        .Accepts(accepted);
}
