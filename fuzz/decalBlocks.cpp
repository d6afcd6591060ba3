// Decal blocks: the bytes as a file holding a decal system's stored form (a block around the
// geometry's), read twice into one system. Bad versions must fail the read, and nothing may
// stay behind once the system is deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/effect/eDecalSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz decalBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.bin", data, size, [&](cFile& file) {
        fuzz::ReadTwiceAndDelete(eDecalSystem::New(pool, nullptr), file, pool);
    });
    return 0;
}
