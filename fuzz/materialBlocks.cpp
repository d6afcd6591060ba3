// Material blocks: the bytes as a file holding a geometry material's stored form (its
// material and object blocks inside, then its counted lists of material references) and
// then a geometry material set's. Bad versions and counts must fail the read, and nothing
// may stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"
#include "support/FuzzMaterials.h"

#include "eRuntime/render/material/eGeomMtlSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz materialBlocks", 8 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.mtl", data, size, [&](cFile& file) {
        fGeomMtl* const material = fGeomMtl::New(pool, nullptr);
        eGeomMtlSet* const set = new (pool, __FILE__, __LINE__) eGeomMtlSet(nullptr);
        material->Read(file, pool);
        set->Read(file, pool);
        delete set;
        delete material;
    });
    return 0;
}
