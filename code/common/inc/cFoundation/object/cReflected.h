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
//
// It also gives the two things every class would otherwise write out again:
// - AssignCopy, the copy Copy and the groups make: the class's own assignment from a source
//   of its class or a derived one, nothing from any other. A class whose copy is not its
//   assignment overrides it; either way the class stays copy-assignable.
// - WriteBlock and ReadBlock, the stored form: one versioned block of the class's own that
//   holds its base's stored form first and then its own fields. A class's Write and Read
//   are one call each, side by side, and hold only its own fields:
//
//     void cGauge::Write(cFile& file) const
//     {
//         WriteBlock(file, kVersion, [&](cWriteBlock& block) {
//             block.Write(m_fPressure);
//             block.Write(m_nDial);
//         });
//     }
//
//     bool cGauge::Read(cFile& file, cMemPool* pool)
//     {
//         return ReadBlock(file, pool, 1, kVersion, [&](cReadBlock& block) {
//             block.Read(m_fPressure);
//             if (block.GetVersion() >= 2) { // version 1 has no dial
//                 block.Read(m_nDial);
//             }
//             return true;
//         });
//     }
//
//   A class with no fields of its own writes WriteBlock(file, kVersion) and reads
//   ReadBlock(file, pool, kVersion, kVersion).

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cMemBlockAllocation.h"
#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cType.h"

#include <optional>

class cFile;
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

// The own fields of a class that stores none beyond its block.
struct cNoFields {
    void operator()(cWriteBlock& /*block*/) const {}
    bool operator()(cReadBlock& /*block*/) const { return true; }
};

// True when block's version lies in oldest to newest. Otherwise false, logged for the class
// named; a bad block was logged when it was opened and is not logged again.
bool cAcceptBlockVersion(const cReadBlock& block, const char* className, unsigned int oldest, unsigned int newest);

// Reads a platform block: the nested block that ends a resource's stored form, written by
// the writer of the file's target platform. One version rule for every class:
// - a block older than oldest holds no form this platform reads (version 0 holds none):
//   it is stepped over, nothing is read from it, and the result is true;
// - a block of oldest or newer is read by readFields(block), which asks the block its
//   version where forms differ; a newer block is read in the newest form the class
//   knows, so a writer that appends fields stays readable;
// - a bad block gives false.
// What readFields leaves unread is stepped over, so the next read starts after the block;
// the result is then readFields'. While it runs, pool's block allocation is suspended
// (nothing for a null pool): platform data is freed on its own, so it must not be carved
// out of the loading block.
template <class ReadFields = cNoFields>
bool cReadPlatformBlock(cFile& file, cMemPool* pool, unsigned int oldest, ReadFields&& readFields = {})
{
    std::optional<cMemBlockSuspend> suspend;
    if (pool != nullptr) {
        suspend.emplace(pool);
    }
    cReadBlock block(file, oldest, false);
    if (block.GetVersion() == cReadBlock::kBadVersion) {
        return false;
    }
    const bool read = block.GetVersion() < oldest || readFields(block);
    block.Skip();
    return read;
}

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

protected:
    // Copies source with T's assignment when source is a T or derived from one.
    void AssignCopy(const cBase* source) override
    {
        if (source->IsA(Type())) {
            static_cast<T&>(*this) = static_cast<const T&>(*source);
        }
    }

    // A block of version holding what the base writes, then what writeFields(block) writes.
    template <class WriteFields = cNoFields>
    void WriteBlock(cFile& file, unsigned int version, WriteFields&& writeFields = {}) const
    {
        cWriteBlock block(file, version);
        Base::Write(file);
        writeFields(block);
    }

    // WriteBlock's form, from a block of version oldest to newest: the base's part, then
    // readFields(block), which asks the block its version for old forms and returns false
    // for fields it cannot take. False, with the block skipped, when the version is not
    // accepted or either part fails.
    template <class ReadFields = cNoFields>
    bool ReadBlock(cFile& file, cMemPool* pool, unsigned int oldest, unsigned int newest, ReadFields&& readFields = {})
    {
        cReadBlock block(file, newest, false);
        if (!cAcceptBlockVersion(block, T::kTypeInfo.name, oldest, newest) || !Base::Read(file, pool) ||
            !readFields(block)) {
            block.Skip();
            return false;
        }
        return true;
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
