// Human fire blocks: the bytes as a file holding a human container template's stored form
// (the container template block, then detection radius, insulation and, by version, the
// dropped floats and the two flags), read twice in a row, then a human container's block.
// Bad versions and blocks too short for their version's fields must fail the read, and
// nothing may stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"

#include "gcKernel/fire/gcFireContHuman.h"
#include "gcKernel/fire/gcFireContHumanTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz humanFireBlocks", 256 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.fct", data, size, [&](cFile& file) {
        gcFireContHumanTemplate* const humanTemplate = gcFireContHumanTemplate::New(pool, nullptr);
        humanTemplate->Read(file, pool);
        humanTemplate->Read(file, pool);
        gcFireContHuman* const sensor = gcFireContHuman::New(pool, nullptr);
        sensor->Read(file, pool);
        delete sensor;
        delete humanTemplate;
    });
    return 0;
}
