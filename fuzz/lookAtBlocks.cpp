// Look-at template blocks: the bytes as a file holding a dynamic model look-at template's
// stored form (the clamp switch and the four limits and dampening after the empty base
// part), read twice in a row into one template. Bad versions and short blocks must fail
// the read, and nothing may stay behind once the template is deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/anim/eDynamicModelLookAtTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz lookAtBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.gt", data, size, [&](cFile& file) {
        eDynamicModelLookAtTemplate* const settings = eDynamicModelLookAtTemplate::New(pool, nullptr);
        settings->Read(file, pool);
        settings->Read(file, pool);
        delete settings;
    });
    return 0;
}
