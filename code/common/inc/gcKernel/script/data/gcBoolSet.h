#pragma once

// gcBoolSet: a true or false for each entry of an enumeration.

#include "gcKernel/script/data/gcNamedSet.h"

class gcBoolSet : public gcSetOf<gcBoolSet, bool> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcBoolSet", .friendlyName = "Bool Set", .id = 175};
    static constexpr unsigned int kVersion = 1;

    using gcSetOf::gcSetOf;

    static const cFields& Fields();
};

extern template class cReflected<gcBoolSet, gcNamedSet>;
