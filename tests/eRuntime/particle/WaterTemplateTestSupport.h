#pragma once

// Shared by the water particle template tests: the names of a property group's own
// records in editing order, and whether every float record shows 2 decimals.

#include "cFoundation/object/cPropertyGroup.h"

#include <string>
#include <vector>

inline std::vector<std::string> PropertyNames(const cPropertyGroup& group)
{
    std::vector<std::string> names;
    for (const cPropertyDesc* desc = group.GetFirst(); desc != nullptr; desc = desc->GetNext()) {
        names.emplace_back(desc->GetName());
    }
    return names;
}

inline bool FloatsShowTwoDecimals(const cPropertyGroup& group)
{
    for (const cPropertyDesc* desc = group.GetFirst(); desc != nullptr; desc = desc->GetNext()) {
        if (desc->GetKind() == cPropertyKind_Float &&
            (desc->GetParams() == nullptr || desc->GetParams()->precision != 2)) {
            return false;
        }
    }
    return true;
}
