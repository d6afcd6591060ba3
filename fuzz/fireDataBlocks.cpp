// Fire data blocks: the bytes as a file holding a flammable material's stored form, then a
// flame template's (heat, radius, the flame's geometry templates, the steam template, with
// the obsolete list of the old versions), each read twice in a row. Bad versions, short
// blocks and lists the block cannot hold must fail the read, and nothing may stay behind
// once the objects are deleted.

#include "support/FuzzDataFile.h"
#include "support/FuzzFlameTemplate.h"

#include "gcKernel/fire/gcFlammableMaterial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz fireDataBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.fm", data, size, [&](cFile& file) {
        gcFlammableMaterial* const material = gcFlammableMaterial::New(pool, nullptr);
        material->Read(file, pool);
        material->Read(file, pool);
        fuzz::PlainFlameTemplate* const flameTemplate = fuzz::PlainFlameTemplate::New(pool);
        flameTemplate->Read(file, pool);
        flameTemplate->Read(file, pool);
        delete flameTemplate;
        delete material;
    });
    return 0;
}
