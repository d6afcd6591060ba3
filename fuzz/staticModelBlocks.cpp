// Static model blocks: the bytes as a file holding a static model template's stored form
// (its mesh and set references, or the lists of sets of version 3, the near fade and the
// distances), read twice in a row, then a static model's (its frame, lighting id and colour
// stream block), read twice into a model of that template and reset after each read, then
// a surface set's (its surface references), read twice. Bad versions and counts must fail
// the read, and nothing may stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"
#include "support/FuzzGeoms.h"

#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/geom/eStaticModelTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz staticModelBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.gt", data, size, [&](cFile& file) {
        fuzz::ReadTemplateAndInstance(eStaticModelTemplate::New(pool, nullptr), file, pool);
        eSurfaceSet* const surfaces = eSurfaceSet::New(pool, nullptr);
        surfaces->Read(file, pool);
        surfaces->Read(file, pool);
        delete surfaces;
    });
    return 0;
}
