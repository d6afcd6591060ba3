#pragma once

// gcEntityFilter: the test the entity loops apply to each entity (any or all of a category
// list, one template, or every entity) and the text of a category list. The numbers of the
// kinds are those the loops store.

#include "gcKernel/script/gcEnumeration.h"

#include "cFoundation/container/cArray.h"

#include <cstdint>

class gcEntity;
class gcEntityTemplate;
class gcText;

class gcEntityFilter {
public:
    enum gcKind : int32_t {
        kMatchAnyCategory = 0,
        kMatchAllCategories = 1,
        kEntityTemplate = 2, // every other number lets every entity pass
    };

    static bool UsesCategories(int32_t kind) { return kind == kMatchAnyCategory || kind == kMatchAllCategories; }

    // Both category tests fail for an empty list; the template test compares with
    // entityTemplate, so a null one passes only entities without a template.
    static bool Passes(const gcEntity& entity, int32_t kind, const cArray<gcEnumEntryRef>& categories,
                       const gcEntityTemplate* entityTemplate);
    // Each category's entry name ("<none>" for one that names none), the first as "%s ", the
    // others as "and %s " (all) or "or %s ".
    static void AppendCategories(gcText& out, const cArray<gcEnumEntryRef>& categories, bool all);
};
