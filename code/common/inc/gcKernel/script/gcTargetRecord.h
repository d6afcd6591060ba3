#pragma once

// gcTargetRecord<R, Parent>: the type record of a class that references find but that the
// game library does not build yet (entity templates, dialogs, fire detectors ...). R states
// the class's kTypeInfo; Type() gives the class's own record once the class registers under
// that id, and until then a record of those names without a factory, so that nothing is
// found as one and files that store the id make nothing. A reference whose target is such a
// record gives the object it finds as a cObject. The change that builds the class makes the
// reference take the class itself, and R goes.
//
//     struct gcFireVolumeRecord : gcTargetRecord<gcFireVolumeRecord> {
//         static constexpr cTypeInfo kTypeInfo {.name = "gcFireVolume", .friendlyName = "FireVolume", .id = 715};
//     };
//
// gcTargetObject<Target> is the class a reference to Target gives: Target itself, or cObject
// for such a record.

#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cType.h"

template <class R, class Parent = cObject>
struct gcTargetRecord {
    using gcFoundAs = cObject;

    // Registered on first use, after every class of the libraries registered at load (a
    // registration at load could come before the class's own and take its id). The first
    // use is a reference's resolution or property table, which script loading and running
    // reach on one thread at a time; the record then joins its parent's children.
    static const cType* Type()
    {
        static const cType* const s_pType = Register();
        return s_pType;
    }

private:
    static const cType* Register()
    {
        const cTypeInfo& info = R::kTypeInfo;
        if (const cType* const known = cType::GetTypeFromId(info.id)) {
            return known;
        }
        return cType::InitializeType(info.name, info.friendlyName, info.id, Parent::Type(), nullptr,
            info.dataDirectory, info.fileExtension, info.flags);
    }
};

namespace gcTargetDetail {

template <class Target>
struct cFoundAs {
    using Type = Target;
};
template <class Target>
    requires requires { typename Target::gcFoundAs; }
struct cFoundAs<Target> {
    using Type = typename Target::gcFoundAs;
};

} // namespace gcTargetDetail

template <class Target>
using gcTargetObject = typename gcTargetDetail::cFoundAs<Target>::Type;
