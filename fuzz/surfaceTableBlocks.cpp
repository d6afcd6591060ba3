// Surface property table blocks: the bytes as a file holding a table's stored form, read
// twice into one table (the second read reuses the entries the first built), then brought
// into shape. Bad versions and counts must fail the read, and nothing may stay behind once
// the table is deleted.

#include "support/FuzzDataFile.h"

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
        delete table;
    });
    return 0;
}
