#pragma once

// gcScriptClass: what every script class shares beyond cReflected's registration, factory
// and copy: its stored block, its reference visit and its property group, all from the
// class's one field table T::Fields() (gcFields.h), and a hook after reading for the old
// forms of its block. A class without fields of its own declares no table (one it inherits
// is its base's): its block is empty and its group is its base's.
//
//     class gcDoWhile : public gcScriptClass<gcDoWhile, gcAction> {
//     public:
//         static constexpr cTypeInfo kTypeInfo {.name = "gcDoWhile", .friendlyName = "While", .id = 465};
//         static constexpr unsigned int kVersion = 1; // written, and the newest read
//         // static constexpr unsigned int kOldestVersion = 1; // when older blocks are read too
//         static const gcFields& Fields();
//         ...
//     };
//
// A class that must finish an old or short block (pad a list, take an old field's meaning)
// declares a public `bool OnRead(unsigned int version)`, run after its fields were read;
// false fails the read. A class that must not keep half a block declares a public
// `void OnReadFailed()`, run whenever its Read fails (its version refused, its base part
// or one of its fields unreadable). Whatever a block holds after the fields its version
// stores is stepped over.

#include "gcKernel/script/gcFields.h"

#include "cFoundation/object/cReflected.h"

#include <type_traits>

template <class T, class Base>
class gcScriptClass : public cReflected<T, Base> {
public:
    using cReflected<T, Base>::cReflected;
    // The base's other forms (a stream form, say) stay visible beside the block's.
    using Base::Read;
    using Base::Write;

    static const cPropertyGroup* Properties()
    {
        if constexpr (kHasFields) {
            return T::Fields().GetProperties();
        } else {
            return Base::Properties();
        }
    }

    void Write(cFile& file) const override
    {
        this->WriteBlock(file, T::kVersion, [&](cWriteBlock& block) {
            if constexpr (kHasFields) {
                T::Fields().Write(*this, block);
            }
        });
    }

    bool Read(cFile& file, cMemPool* pool) override
    {
        const bool read = this->ReadBlock(file, pool, OldestVersion(), T::kVersion, [&](cReadBlock& block) {
            if constexpr (kHasFields) {
                if (!T::Fields().Read(*this, block)) {
                    return false;
                }
            }
            if (!static_cast<T&>(*this).OnRead(block.GetVersion())) {
                return false;
            }
            // What an old form stores beyond the fields read (a field of that version
            // only) is stepped over.
            block.Skip();
            return true;
        });
        if (!read) {
            static_cast<T&>(*this).OnReadFailed();
        }
        return read;
    }

    void VisitReferences(unsigned int mask, cBase* referrer, cBase::cVisitFunc visit, void* context,
                         unsigned int flags) override
    {
        Base::VisitReferences(mask, referrer, visit, context, flags);
        if constexpr (kHasFields) {
            T::Fields().Visit(*this, gcVisit {mask, visit, context, flags});
        }
    }

protected:
    bool OnRead(unsigned int /*version*/) { return true; }
    void OnReadFailed() {}

    // The editor's view of an owned array member M (a cBaseArrayT), for
    // cPropertyDesc::ListAccessors: element i (null outside the array), a new element i
    // (owned from now on), the count.
    //     cPropertyDesc::ListAccessors<&C::SetOwned<&C::m_States>, &C::GetOwned<&C::m_States>,
    //                                  &C::GetOwnedCount<&C::m_States>>(kind, "States", "", limit)
    template <auto M>
    gcFieldDetail::cOwnedElement<M>* GetOwned(int i) const
    {
        auto& array = const_cast<T&>(static_cast<const T&>(*this)).*M;
        return i >= 0 && i < array.GetSize() ? array.Get(i) : nullptr;
    }
    template <auto M>
    void SetOwned(int i, gcFieldDetail::cOwnedElement<M>* element)
    {
        auto& array = static_cast<T&>(*this).*M;
        if (i >= 0 && i < array.GetSize()) {
            array.Set(i, element);
        }
    }
    template <auto M>
    int GetOwnedCount() const
    {
        return (static_cast<const T&>(*this).*M).GetSize();
    }

private:
    // Hides the base's table from T: a class that declares none of its own stores nothing of
    // its own, where it would otherwise write and visit its base's fields a second time.
    static void Fields() = delete;
    static constexpr bool kHasFields = requires { T::Fields(); };
    // Hides the base's oldest version the same way: a class that names none reads its own
    // kVersion only.
    struct cNewestOnly {};
    static constexpr cNewestOnly kOldestVersion {};

    static constexpr unsigned int OldestVersion()
    {
        if constexpr (!std::is_same_v<std::remove_cvref_t<decltype(T::kOldestVersion)>, cNewestOnly>) {
            return T::kOldestVersion;
        } else {
            return T::kVersion;
        }
    }
};
