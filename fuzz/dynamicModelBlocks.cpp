// Dynamic model blocks: the bytes as a file holding a dynamic model template's stored form
// (mesh and skin references, the settings, the look-at and physics controller templates,
// the node controller names and the keyframed controller template), read twice in a row,
// then a dynamic model's (its geometry part, lighting id and colour stream block), read
// twice into a model of that template and reset after each read. Bad versions and counts
// must fail the read, and nothing may stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"
#include "support/FuzzGeoms.h"

#include "eRuntime/model/eDynamicModelTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz dynamicModelBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.gt", data, size, [&](cFile& file) {
        fuzz::ReadTemplateAndInstance(eDynamicModelTemplate::New(pool, nullptr), file, pool);
    });
    return 0;
}
