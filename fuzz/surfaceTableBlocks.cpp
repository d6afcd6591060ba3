// Surface blocks: the bytes as a file holding a surface property table's stored form, read
// twice into one table (the second read reuses the entries the first built), then brought
// into shape; then a surface's (its collision mask, flags, colour, the table entry it is
// made of and the slide and force values of its version), read twice. Bad versions and
// counts must fail the read, and nothing may stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"
#include "support/FuzzSurfaces.h"

#include "eRuntime/collision/eSurfacePropertyTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz surfaceTableBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.spt", data, size, [&](cFile& file) {
        eSurfacePropertyTable* const table = eSurfacePropertyTable::New(pool, nullptr);
        table->Read(file, pool);
        table->Read(file, pool);
        table->Reset(pool, true);
        table->GetPair(0, table->GetSize() - 1);
        fuzz::ReadTwiceAndDelete(new (pool, __FILE__, __LINE__) fSurface(nullptr), file, pool);
        delete table;
    });
    return 0;
}
