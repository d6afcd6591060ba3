// Sky blocks: the bytes as a file holding a sky's stored form, read twice into one sky (the
// second read reuses what the first built). Bad versions and counts must fail the read, and
// nothing may stay behind once the sky is deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/world/eSky.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz skyBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.sky", data, size, [&](cFile& file) {
        eSky* const sky = eSky::New(pool, nullptr);
        sky->Read(file, pool);
        sky->Read(file, pool);
        sky->Reset(pool, true);
        delete sky;
    });
    return 0;
}
