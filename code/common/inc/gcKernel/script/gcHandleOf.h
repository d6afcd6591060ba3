#pragma once

// gcHandleOf: the object a handle names when it is a T, for the handles resolved on every
// send of a message. An object of exactly T is answered without walking its type's chain of
// bases, which cHandleT::Get does for every object; any thread that may resolve the handle.

#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObject.h"

template <class T>
T* gcHandleOf(const cHandle& handle)
{
    cObject* const object = handle.Get();
    if (object == nullptr || (object->GetType() != T::Type() && !object->IsA(T::Type()))) {
        return nullptr;
    }
    return static_cast<T*>(object);
}
