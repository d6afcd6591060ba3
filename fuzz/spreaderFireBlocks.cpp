// Fire spreader blocks: the bytes as a file holding a fire spreader template's stored form
// (the container template block, material, flame, the path values, the effect list or an
// older object list, shut-off distance, heading variance and player targeting) and a fire
// spreader flame template's (the flame template block), each read twice in a row. Bad
// versions, short blocks and lists the block cannot hold must fail the read, and nothing may
// stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"

#include "gcKernel/fire/gcFireContFireSpreaderTemplate.h"
#include "gcKernel/fire/gcFlameFireSpreaderTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz spreaderFireBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.fct", data, size, [&](cFile& file) {
        gcFireContFireSpreaderTemplate* const spreaderTemplate = gcFireContFireSpreaderTemplate::New(pool, nullptr);
        spreaderTemplate->Read(file, pool);
        spreaderTemplate->Read(file, pool);
        gcFlameFireSpreaderTemplate* const flameTemplate = gcFlameFireSpreaderTemplate::New(pool, nullptr);
        flameTemplate->Read(file, pool);
        flameTemplate->Read(file, pool);
        delete flameTemplate;
        delete spreaderTemplate;
    });
    return 0;
}
