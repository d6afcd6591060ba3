/*
 * Finds a property by its exact, case-sensitive name, searching the group itself before its
 * parents, so the nearest of two equal names wins.
 */
#include "cFoundation/object/cPropertyGroup.h"

#include <cstring>

const cPropertyDesc* cPropertyGroup::FindProperty(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    for (const cPropertyGroup* group = this; group != nullptr; group = group->GetParent()) {
        for (const cPropertyDesc* desc = group->GetFirst(); desc != nullptr; desc = desc->GetNext()) {
            if (std::strcmp(desc->GetName(), name) == 0) {
                return desc;
            }
        }
    }
    return nullptr;
}
