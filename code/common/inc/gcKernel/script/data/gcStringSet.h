#pragma once

// gcStringSet: a string of a string table for each entry of an enumeration (the strings saved
// with a profile or a save game).

#include "gcKernel/script/data/gcNamedSet.h"
#include "gcKernel/script/data/gcStringTable.h"

class gcStringSet : public gcSetOf<gcStringSet, gcStringRef> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcStringSet", .friendlyName = "String Set", .id = 493};
    static constexpr unsigned int kVersion = 1;

    using gcSetOf::gcSetOf;

    static const cFields& Fields();
};

extern template class cReflected<gcStringSet, gcNamedSet>;
