#pragma once

// eResourceGroup<G, T, id, name>: what every group class G of the engine's resource types
// holds beyond cGroup: its type record (name, id, friendly name from the class name, base
// cGroup, factory New, flags 8) and the queries about the one type T it manages. G adds
// nothing of its own (eHandles.h declares each in one line). Used as cGroup is: by the
// thread that loads into the group's pool.

#include "cFoundation/object/cGroup.h"

#include <algorithm>
#include <cstddef>

// A class name as a template argument: the characters of a string literal, terminator
// included, kept in the argument object, which lives as long as the program.
template <std::size_t N>
struct eClassName {
    constexpr eClassName(const char (&text)[N]) { std::copy_n(text, N, chars); }

    // Where cType::MakeFriendlyName starts the friendly name. Worked out on a copy: the
    // compiler cannot rule out a null address for the shared argument object itself.
    constexpr std::size_t FriendlyNameOffset() const
    {
        const eClassName copy = *this;
        return static_cast<std::size_t>(cType::MakeFriendlyName(copy.chars) - copy.chars);
    }

    char chars[N];
};

template <class G, class T, unsigned int kId, eClassName kName>
class eResourceGroup : public cReflected<G, cGroup> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = kName.chars, .friendlyName = kName.chars + kName.FriendlyNameOffset(),
        .id = kId, .flags = 8};
    static constexpr unsigned int kVersion = 1; // of the group's own block (empty), the only one read

    // The reference-forced flag is set, unless forceRefed is false and T's type is external.
    // New(pool, owner) constructs with forceRefed false: forced exactly when T is not external.
    explicit eResourceGroup(cBase* owner, bool forceRefed = false)
        : cReflected<G, cGroup>(owner, forceRefed || !IsManagedTypeExternalStatic())
    {
    }

    const cType* GetManagedType() const override { return T::Type(); }
    const char* GetDataDirectory() const override { return T::Type()->GetDataDirectory(); }
    const char* GetFileExtension() const override { return T::Type()->GetFileExtension(); }
    bool IsManagedTypeExternal() const override { return IsManagedTypeExternalStatic(); }
    static bool IsManagedTypeExternalStatic() { return T::Type()->IsExternal(); }
};
