// Heightmap blocks: the bytes as a file holding a heightmap template's stored form (its
// height file name, window, size and tiles, the tile records, the collision shape and the
// platform block with or without prebuilt vertices), read twice in a row, then a
// heightmap's (its frame and colour stream block), read twice into a heightmap of that
// template and reset after each read. Bad versions, sizes and counts must fail the read,
// and nothing may stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"
#include "support/FuzzGeoms.h"

#include "eRuntime/terrain/eHeightmapTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz heightmapBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.gt", data, size, [&](cFile& file) {
        fuzz::ReadTemplateAndInstance(eHeightmapTemplate::New(pool, nullptr), file, pool);
    });
    return 0;
}
