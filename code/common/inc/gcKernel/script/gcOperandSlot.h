#pragma once

// How SetChild replaces an operand: the old one is let go without being deleted (whoever set
// the child keeps it, as an editor does while it moves operands), and the new one is taken
// only when it is of the slot's class; the slot becomes the new operand's owner. And how an
// object's own setters take an operand (gcTakeOperand): the old one is deleted.

#include "gcKernel/script/gcExpression.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cBasePtr.h"

template <class T>
void gcReplaceOperand(cBasePtrT<T>& slot, gcExpression* operand)
{
    cBase* const owner = slot.GetOwner();
    slot.Detach();
    if (operand != nullptr && operand->IsA(T::Type())) {
        operand->SetOwner(owner);
        slot = static_cast<T*>(operand);
    }
}

// Slot index of array, which must exist.
template <class T>
void gcReplaceOperand(cBaseArrayT<T>& array, int index, gcExpression* operand)
{
    array.Take(index);
    if (operand != nullptr && operand->IsA(T::Type())) {
        array.Set(index, operand);
    }
}

// operand (null for none) owned by the slot's owner from now on; the old one is deleted.
template <class T>
void gcTakeOperand(cBasePtrT<T>& slot, T* operand)
{
    if (operand != nullptr) {
        operand->SetOwner(slot.GetOwner());
    }
    slot = operand;
}
