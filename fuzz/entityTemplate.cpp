// Entity template blocks: the bytes as a file holding entity templates in a row (their sound
// and rumble configurations, sub-geometries, controller arrays, value sets, handle lists,
// categories and default relationships), each read twice into one template. A version
// outside 16 to 18, a count that does not fit, an element of a class the array does not
// take, or an unknown replication mode must fail the read and step over the block; whatever
// reads must answer its queries, reset, visit and copy itself, and nothing may stay behind
// once it is deleted.

#include "support/FuzzDataFile.h"

#include "gcKernel/entity/gcEntityTemplate.h"

#include "cFoundation/object/cPropertyGroup.h"

#include <cstdint>
#include <vector>

namespace {

constexpr int kMaxTemplates = 3;

void Use(gcEntityTemplate& entityTemplate, cMemPool* pool)
{
    const int controllers = entityTemplate.GetControllers().GetSize();
    std::vector<char> buffers(static_cast<size_t>(controllers) * gcEntityTemplate::kControllerNameSize);
    std::vector<char*> names;
    for (int i = 0; i < controllers; ++i) {
        names.push_back(&buffers[static_cast<size_t>(i) * gcEntityTemplate::kControllerNameSize]);
    }
    entityTemplate.BuildControllerList(names.data());
    for (int i = 0; i < entityTemplate.GetCategories().GetSize(); ++i) {
        const gcEnumEntryRef& category = entityTemplate.GetCategories()[i];
        entityTemplate.HasCategory(category);
        entityTemplate.FindConstantsIndex(category.handle);
        entityTemplate.FindVariablesIndex(category.handle);
        entityTemplate.FindTimeSinceSetIndex(category.handle);
    }
    for (const cPropertyGroup* group = entityTemplate.GetProperties(); group != nullptr; group = group->GetParent()) {
        for (const cPropertyDesc* property = group->GetFirst(); property != nullptr; property = property->GetNext()) {
            property->GetCount(entityTemplate);
        }
    }
    entityTemplate.SetFlag(gcEntityTemplate::kAssignDefaultRelationships,
                           !entityTemplate.GetFlag(gcEntityTemplate::kAssignDefaultRelationships));
    entityTemplate.Reset(pool, false);
    entityTemplate.VisitReferences(0, nullptr, nullptr, nullptr, 0);
    if (gcEntityTemplate* const copy = gcEntityTemplate::New(pool, nullptr)) {
        *copy = entityTemplate;
        delete copy;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz entityTemplate", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.et", data, size, [&](cFile& file) {
        for (int i = 0; i < kMaxTemplates; ++i) {
            gcEntityTemplate* const entityTemplate = gcEntityTemplate::New(pool, nullptr);
            for (int pass = 0; pass < 2 && entityTemplate != nullptr; ++pass) {
                if (entityTemplate->Read(file, pool)) {
                    Use(*entityTemplate, pool);
                }
            }
            delete entityTemplate;
        }
    });
    return 0;
}
