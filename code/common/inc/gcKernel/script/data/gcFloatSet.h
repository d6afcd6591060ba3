#pragma once

// gcFloatSet: a number for each entry of an enumeration (script variables saved with a
// profile or a save game, an entity template's numbers).

#include "gcKernel/script/data/gcNamedSet.h"

class gcFloatSet : public gcSetOf<gcFloatSet, float> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFloatSet", .friendlyName = "Float Set", .id = 174};
    static constexpr unsigned int kVersion = 1;

    using gcSetOf::gcSetOf;

    static const cFields& Fields();
};

extern template class cReflected<gcFloatSet, gcNamedSet>;
