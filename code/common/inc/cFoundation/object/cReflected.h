#pragma once

// cReflected: the members every reflected class has, written once. A class derives from
// cReflected<itself, its base>, states its registration in kTypeInfo, and the library that
// holds it instantiates the helper once in the class's source:
//
//     // cNamed.h
//     class cNamed : public cReflected<cNamed, cBase> {
//     public:
//         static constexpr cTypeInfo kTypeInfo {.name = "cNamed", .friendlyName = "Named", .id = 2};
//         explicit cNamed(cBase* owner);
//         ...
//     };
//     extern template class cReflected<cNamed, cBase>;
//
//     // cNamed.cpp
//     template class cReflected<cNamed, cBase>;
//
// The instantiation registers the class while its library loads (its s_pType is set from
// Type()), so every type of a library is known before any of its code runs. It gives the
// class Type(), GetType(), GetProperties() and Properties() (the base's group until the
// class declares its own Properties()), and, unless kTypeInfo says the class is abstract,
// New(pool, owner) and GetNewFunc(). The pool operators come from cBase.

#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cType.h"

class cMemPool;
class cPropertyGroup;

// What a class registers (see cType::InitializeType).
struct cTypeInfo {
    const char* name; // the class name, "cNamed"
    const char* friendlyName; // "Named"
    unsigned int id; // 1 to cType::kNumTypes - 1, fixed: data files store it
    const char* dataDirectory = nullptr; // null: the parent's
    const char* fileExtension = nullptr; // without the dot; null: the parent's
    unsigned int flags = 0; // cType flag bits; 0: the parent's
    bool isAbstract = false; // true: no factory
};

template <class T, class Base>
class cReflected : public Base {
public:
    using Base::Base;

    static const cType* Type();
    const cType* GetType() const override { return Type(); }

    static const cPropertyGroup* Properties() { return Base::Properties(); }
    const cPropertyGroup* GetProperties() const override { return T::Properties(); }

    // A new object constructed with owner in pool; null when the pool refuses. A template,
    // so that its constraint is checked at the call, where T is complete.
    template <class U = T>
        requires(!U::kTypeInfo.isAbstract)
    static U* New(cMemPool* pool, cBase* owner)
    {
        return new (pool, __FILE__, __LINE__) U(owner);
    }

    // New as the type record's factory; null for an abstract class.
    static cType::cNewFunc GetNewFunc()
    {
        if constexpr (T::kTypeInfo.isAbstract) {
            return nullptr;
        } else {
            return [](cMemPool* pool, cBase* owner) -> cBase* { return New(pool, owner); };
        }
    }

private:
    static const cType* s_pType;
};

// The base registers first, so a parent's record exists whatever order libraries and
// their initialisers run in.
template <class T, class Base>
const cType* cReflected<T, Base>::Type()
{
    if (s_pType == nullptr) {
        const cTypeInfo& info = T::kTypeInfo;
        const cType* const parent = Base::Type();
        s_pType = cType::InitializeType(info.name, info.friendlyName, info.id, parent, GetNewFunc(),
            info.dataDirectory, info.fileExtension, info.flags);
    }
    return s_pType;
}

template <class T, class Base>
const cType* cReflected<T, Base>::s_pType = cReflected<T, Base>::Type();
