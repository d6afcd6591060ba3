// Fire path blocks: the bytes as a file holding a fire path container template's stored
// form (the container template block, then material, flame template, burn duration, spread
// delay, water to destroy and, from version 2, reignite delay) and a fire path flame
// template's (the flame template block, version 1's radius, the node name), each read twice
// in a row. Bad versions and short blocks must fail the read, and nothing may stay behind
// once the objects are deleted.

#include "support/FuzzDataFile.h"

#include "gcKernel/fire/gcFireContFirePathTemplate.h"
#include "gcKernel/fire/gcFlameFirePathTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz firePathBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.fct", data, size, [&](cFile& file) {
        gcFireContFirePathTemplate* const pathTemplate = gcFireContFirePathTemplate::New(pool, nullptr);
        pathTemplate->Read(file, pool);
        pathTemplate->Read(file, pool);
        gcFlameFirePathTemplate* const flameTemplate = gcFlameFirePathTemplate::New(pool, nullptr);
        flameTemplate->Read(file, pool);
        flameTemplate->Read(file, pool);
        delete flameTemplate;
        delete pathTemplate;
    });
    return 0;
}
