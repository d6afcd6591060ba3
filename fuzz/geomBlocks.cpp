// Geometry blocks: the bytes as a file holding a dynamic geometry template's stored form
// (its fade distance around the template's and the object's blocks) and then a dynamic
// geometry's (a block around the geometry's). Bad versions must fail the read, and nothing
// may stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"
#include "support/FuzzGeoms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz geomBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.gt", data, size, [&](cFile& file) {
        fDynamicGeomTemplate* const geomTemplate = fDynamicGeomTemplate::New(pool, nullptr);
        fDynamicGeom* const geom = fDynamicGeom::New(pool, nullptr);
        geomTemplate->Read(file, pool);
        geom->Read(file, pool);
        delete geom;
        delete geomTemplate;
    });
    return 0;
}
