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
// - The stored form, the reference visit and the property group, from the class's one field
//   table: a class with fields of its own declares them once, in `static const cFields&
//   Fields()`, defined in its source with the templates of cFieldTable.h, and its block
//   version in kVersion:
//
//     // cGauge.h
//     class cGauge : public cReflected<cGauge, cNamed> {
//     public:
//         static constexpr cTypeInfo kTypeInfo {.name = "cGauge", .friendlyName = "Gauge", .id = 3};
//         static constexpr unsigned int kVersion = 2; // written, and the newest read
//         static constexpr unsigned int kOldestVersion = 1; // when older blocks are read too
//         static const cFields& Fields();
//         ...
//     private:
//         float m_fPressure = 0.0f; // bar, >= 0
//         int32_t m_nDial = 0; // stored since version 2
//     };
//
//     // cGauge.cpp
//     #include "cFoundation/object/cFieldTable.h"
//
//     const cFields& cGauge::Fields()
//     {
//         static const cFieldTable<2> s_fields("General", cNamed::Properties(), {
//             cField<&cGauge::m_fPressure>(cPropertyKind_Float, "Pressure", "Bar."),
//             cField<&cGauge::m_nDial>(cPropertyKind_Int, "Dial", "").Since(2),
//         });
//         return s_fields;
//     }
//
//   Write is then one versioned block of kVersion that holds the base's stored form first and
//   then the table's stored fields; Read accepts blocks of kOldestVersion (kVersion when not
//   declared) to kVersion and steps over whatever an old block holds after the fields its
//   version stores; VisitReferences visits the base's references, then the table's;
//   Properties() is the table's group. A class that must finish an old or short block (pad a
//   list, take an old field's meaning) declares a public `bool OnRead(unsigned int version)`,
//   run after its fields were read; false fails the read. A class whose fields must not
//   stay half-read declares a public `void OnReadFailed()`, run when its block (its base's
//   included) fails to read, which puts them back to what a failed read leaves. A class
//   with kVersion and no fields of its own writes an empty block of kVersion. A class with
//   neither keeps its base's stored form, visit and group. OnRead, OnReadFailed and
//   kOldestVersion count only where the class declares them: a base's serve the base's
//   block.
//
//   A form that is not a list of fields is a row of the same table: ReadBy and WriteBy for
//   one member's older or value-dependent form, cStoredForm for a form over several
//   members. Only the few forms that are no class's fields (the foundation's object, group
//   and factory files) write their own Write and Read over WriteBlock and ReadBlock; they
//   are listed in scripts/stored-block-forms.txt, which `make test` holds.

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cMemBlockAllocation.h"
#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cFields.h"
#include "cFoundation/object/cType.h"

#include <concepts>
#include <optional>

class cFile;
class cMemPool;
class cPropertyGroup;

namespace cFieldDetail {
template <auto M>
struct cOwnedElementOf; // cFieldTable.h
} // namespace cFieldDetail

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

namespace cReflectedDetail {

// Whether T declares Fields() or kVersion itself: what it inherits from a reflected base
// belongs to the base's block. The addresses compare at run time (the sanitizers keep the
// comparison out of constant expressions); the compiler folds it.
template <class T, class Base>
bool DeclaresFields()
{
    if constexpr (!requires { Base::Fields(); }) {
        return true;
    } else {
        return &T::Fields != &Base::Fields;
    }
}

template <class T, class Base>
bool DeclaresVersion()
{
    if constexpr (!requires { Base::kVersion; }) {
        return true;
    } else {
        return &T::kVersion != &Base::kVersion;
    }
}

// Whether C has a public bool OnRead(unsigned int), declared or inherited.
template <class C>
concept cHasOnRead = requires(C& object, unsigned int version) {
    { object.OnRead(version) } -> std::same_as<bool>;
};

// Whether T's OnRead is its own: a base's finishes the base's block, not T's.
template <class T, class Base>
bool DeclaresOnRead()
{
    if constexpr (!cHasOnRead<Base>) {
        return true;
    } else {
        using tOnRead = bool (T::*)(unsigned int);
        return static_cast<tOnRead>(&T::OnRead) != static_cast<tOnRead>(&Base::OnRead);
    }
}

// Whether C has a public void OnReadFailed(), declared or inherited.
template <class C>
concept cHasOnReadFailed = requires(C& object) { object.OnReadFailed(); };

// Whether T's OnReadFailed is its own: a base's puts back the base's fields only.
template <class T, class Base>
bool DeclaresOnReadFailed()
{
    if constexpr (!cHasOnReadFailed<Base>) {
        return true;
    } else {
        using tOnReadFailed = void (T::*)();
        return static_cast<tOnReadFailed>(&T::OnReadFailed) != static_cast<tOnReadFailed>(&Base::OnReadFailed);
    }
}

// The oldest block version T reads: its own kOldestVersion, else kVersion; a base's oldest
// version is the base block's.
template <class T, class Base>
unsigned int OldestVersion()
{
    if constexpr (!requires { T::kOldestVersion; }) {
        return T::kVersion;
    } else if constexpr (requires { Base::kOldestVersion; }) {
        return &T::kOldestVersion != &Base::kOldestVersion ? T::kOldestVersion : T::kVersion;
    } else {
        return T::kOldestVersion;
    }
}

} // namespace cReflectedDetail

template <class T, class Base>
class cReflected : public Base {
public:
    using Base::Base;
    // The base's other forms (a stream form, say) stay visible beside the block's.
    using Base::Read;
    using Base::Write;

    static const cType* Type();
    const cType* GetType() const override { return Type(); }

    // The table's group, else the base's, until the class declares its own Properties().
    static const cPropertyGroup* Properties()
    {
        if constexpr (kMayHaveFields) {
            if (cReflectedDetail::DeclaresFields<T, Base>()) {
                return T::Fields().GetProperties();
            }
        }
        return Base::Properties();
    }
    const cPropertyGroup* GetProperties() const override { return T::Properties(); }

    void Write(cFile& file) const override
    {
        if constexpr (kMayHaveVersion) {
            if (cReflectedDetail::DeclaresVersion<T, Base>()) {
                WriteBlock(file, T::kVersion, [&](cWriteBlock& block) {
                    if constexpr (kMayHaveFields) {
                        if (cReflectedDetail::DeclaresFields<T, Base>()) {
                            T::Fields().Write(*this, block);
                        }
                    }
                });
                return;
            }
        }
        Base::Write(file);
    }

    bool Read(cFile& file, cMemPool* pool) override
    {
        if constexpr (kMayHaveVersion) {
            if (cReflectedDetail::DeclaresVersion<T, Base>()) {
                const bool read = ReadBlock(file, pool, cReflectedDetail::OldestVersion<T, Base>(), T::kVersion,
                                            [&](cReadBlock& block) { return ReadTable(block); });
                if constexpr (cReflectedDetail::cHasOnReadFailed<T>) {
                    if (!read && cReflectedDetail::DeclaresOnReadFailed<T, Base>()) {
                        static_cast<T&>(*this).OnReadFailed();
                    }
                }
                return read;
            }
        }
        return Base::Read(file, pool);
    }

    void VisitReferences(unsigned int mask, cBase* referrer, cBase::cVisitFunc visit, void* context,
                         unsigned int flags) override
    {
        Base::VisitReferences(mask, referrer, visit, context, flags);
        if constexpr (kMayHaveFields) {
            if (cReflectedDetail::DeclaresFields<T, Base>()) {
                T::Fields().Visit(*this, cVisit {mask, visit, context, flags});
            }
        }
    }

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

    // The editor's view of an owned array member M, for a table's list record; defined in
    // cFieldTable.h.
    template <auto M>
    typename cFieldDetail::cOwnedElementOf<M>::Type* GetOwned(int i) const;
    template <auto M>
    void SetOwned(int i, typename cFieldDetail::cOwnedElementOf<M>::Type* element);
    template <auto M>
    int GetOwnedCount() const;

private:
    // What T has, declared or inherited (see cReflectedDetail::DeclaresFields).
    static constexpr bool kMayHaveFields = requires { T::Fields(); };
    static constexpr bool kMayHaveVersion = requires { T::kVersion; };
    static constexpr bool kHasOnRead = cReflectedDetail::cHasOnRead<T>;

    // The table's fields of a block, then OnRead; what an old form stores beyond the fields
    // its version has (a field of that version only) is stepped over.
    bool ReadTable(cReadBlock& block)
    {
        if constexpr (kMayHaveFields) {
            if (cReflectedDetail::DeclaresFields<T, Base>() && !T::Fields().Read(*this, block)) {
                return false;
            }
        }
        if constexpr (kHasOnRead) {
            if (cReflectedDetail::DeclaresOnRead<T, Base>() && !static_cast<T&>(*this).OnRead(block.GetVersion())) {
                return false;
            }
        }
        block.Skip();
        return true;
    }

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
