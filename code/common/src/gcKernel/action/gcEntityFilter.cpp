/*
 * Tests an entity against a category list or a template, and writes such a list as script text.
 */
#include "gcKernel/action/gcEntityFilter.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/script/gcText.h"

bool gcEntityFilter::Passes(const gcEntity& entity, int32_t kind, const cArray<gcEnumEntryRef>& categories,
                            const gcEntityTemplate* entityTemplate)
{
    const int count = categories.GetSize();
    switch (kind) {
    // An empty list matches nothing, and the count test keeps &categories[0] from indexing an
    // empty array.
    case kMatchAnyCategory: return count > 0 && entity.HasAnyCategory(count, &categories[0]);
    case kMatchAllCategories: return count > 0 && entity.HasAllCategories(count, &categories[0]);
    case kEntityTemplate: return entity.GetTemplate() == entityTemplate;
    default: return true;
    }
}

void gcEntityFilter::AppendCategories(gcText& out, const cArray<gcEnumEntryRef>& categories, bool all)
{
    for (int i = 0; i < categories.GetSize(); ++i) {
        const gcEnumEntryRef& category = categories[i];
        const gcEnumeration* const enumeration = category.Get();
        // The placeholder stays when the enumeration or its entry does not resolve.
        char name[gcEnumeration::kEntryNameSize] = "<none>";
        if (enumeration != nullptr && enumeration->IsValid(category.sub, 0)) {
            enumeration->GetEntryName(category.sub.GetIndex(), name);
        }
        // Entries A, B and C give "A and B and C " or "A or B or C ", with a trailing space.
        out.AppendF(i == 0 ? "%s " : (all ? "and %s " : "or %s "), name);
    }
}
