// Explodeable fire blocks: the bytes as a file holding an explodeable container template's
// stored form (the container template block, then material and flame handles, delay,
// projectile count and template, and six clamps) and an explosion flame template's (the
// flame template block, the push and the rumble), each read twice in a row. Bad versions,
// short blocks and projectile counts outside 0 to 100 must fail the read, and nothing may
// stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"

#include "gcKernel/fire/gcFireContExplodeableTemplate.h"
#include "gcKernel/fire/gcFlameExplosionTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz explodeableFireBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.fct", data, size, [&](cFile& file) {
        gcFireContExplodeableTemplate* const containerTemplate = gcFireContExplodeableTemplate::New(pool, nullptr);
        containerTemplate->Read(file, pool);
        containerTemplate->Read(file, pool);
        gcFlameExplosionTemplate* const flameTemplate = gcFlameExplosionTemplate::New(pool, nullptr);
        flameTemplate->Read(file, pool);
        flameTemplate->Read(file, pool);
        delete flameTemplate;
        delete containerTemplate;
    });
    return 0;
}
