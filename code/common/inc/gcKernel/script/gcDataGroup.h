#pragma once

// gcDataGroup<T, Managed>: the group that holds the script data objects of one class
// (enumerations, string tables) inside a factory, in that class's folder with its extension.
// It is reference-forced when its owner asks for it, and always when the class's objects are
// not files of their own. A group adds only its registration (T's kTypeInfo) to this:
//
//     class gcStringTableGroup : public gcDataGroup<gcStringTableGroup, gcStringTable> {
//     public:
//         static constexpr cTypeInfo kTypeInfo {...};
//         using gcDataGroup::gcDataGroup;
//     };

#include "cFoundation/object/cGroup.h"

template <class T, class Managed>
class gcDataGroup : public cReflected<T, cGroup> {
public:
    explicit gcDataGroup(cBase* owner, bool forceRefed = false)
        : cReflected<T, cGroup>(owner, forceRefed || !Managed::Type()->IsExternal())
    {
    }

    const cType* GetManagedType() const override { return Managed::Type(); }
    const char* GetDataDirectory() const override { return Managed::Type()->GetDataDirectory(); }
    const char* GetFileExtension() const override { return Managed::Type()->GetFileExtension(); }
    bool IsManagedTypeExternal() const override { return Managed::Type()->IsExternal(); }
};
