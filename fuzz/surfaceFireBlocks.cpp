// Surface fire blocks: the bytes as a file holding a surface container template's stored form
// (the container template block, then material, spread delay, surface and the flame level
// list) and a surface flame template's (the flame template block and the spread radius),
// each read twice in a row. Bad versions, short blocks and level lists the block cannot hold
// must fail the read, and nothing may stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"

#include "gcKernel/fire/gcFireContSurfaceTemplate.h"
#include "gcKernel/fire/gcFlameSurfaceTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz surfaceFireBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.fct", data, size, [&](cFile& file) {
        gcFireContSurfaceTemplate* const surfaceTemplate = gcFireContSurfaceTemplate::New(pool, nullptr);
        surfaceTemplate->Read(file, pool);
        surfaceTemplate->Read(file, pool);
        gcFlameSurfaceTemplate* const flameTemplate = gcFlameSurfaceTemplate::New(pool, nullptr);
        flameTemplate->Read(file, pool);
        flameTemplate->Read(file, pool);
        delete flameTemplate;
        delete surfaceTemplate;
    });
    return 0;
}
