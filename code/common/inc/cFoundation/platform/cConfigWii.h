#pragma once

// cConfigWii: the foundation configuration of the Wii: the gc family's settings and defaults,
// stored in a block of its own around them.

#include "cFoundation/platform/cConfigGC.h"

class cConfigWii : public cReflected<cConfigWii, cConfigGC> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "cConfigWii", .friendlyName = "Foundation Config (Wii)", .id = 658};
    static constexpr unsigned int kVersion = 1; // of the stored block

    explicit cConfigWii(cBase* owner) : cReflected(owner) {}
};

extern template class cReflected<cConfigWii, cConfigGC>;
