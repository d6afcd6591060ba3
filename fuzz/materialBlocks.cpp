// Material blocks: the bytes as a file holding a geometry material's stored form (its
// material and object blocks inside, then its counted lists of material references) and
// then a geometry material set's; then a one-pass and a two-pass model material's (their
// embedded generators and the settings of their platform chunks), each read twice in a row
// so that a second read meets what the first left, and a model material set's. Bad
// versions, counts and embedded objects must fail the read, and nothing may stay behind
// once the objects are deleted. The other model material kinds follow, each read twice, then
// the standard and the dynamic-light heightmap materials, each read twice.

#include "support/FuzzDataFile.h"
#include "support/FuzzMaterials.h"

#include "eRuntime/render/material/eDynamicLightHeightmapMtl.h"
#include "eRuntime/render/material/eDynamicLightModelMtl.h"
#include "eRuntime/render/material/eExtrudedShadowVolumeModelMtl.h"
#include "eRuntime/render/material/eGeomMtlSet.h"
#include "eRuntime/render/material/eLightEmitModelMtl.h"
#include "eRuntime/render/material/eModelMtlSet.h"
#include "eRuntime/render/material/eOnePassModelMtl.h"
#include "eRuntime/render/material/eReflectionModelMtl.h"
#include "eRuntime/render/material/eRefractionModelMtl.h"
#include "eRuntime/render/material/eShadowFillModelMtl.h"
#include "eRuntime/render/material/eShadowVolumeModelMtl.h"
#include "eRuntime/render/material/eSilhouetteModelMtl.h"
#include "eRuntime/render/material/eStandardHeightmapMtl.h"
#include "eRuntime/render/material/eTwoPassModelMtl.h"

using fuzz::ReadTwiceAndDelete;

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
        ReadTwiceAndDelete(eOnePassModelMtl::New(pool, nullptr), file, pool);
        ReadTwiceAndDelete(eTwoPassModelMtl::New(pool, nullptr), file, pool);
        eModelMtlSet* const modelSet = eModelMtlSet::New(pool, nullptr);
        modelSet->Read(file, pool);
        delete modelSet;
        ReadTwiceAndDelete(eReflectionModelMtl::New(pool, nullptr), file, pool);
        ReadTwiceAndDelete(eRefractionModelMtl::New(pool, nullptr), file, pool);
        ReadTwiceAndDelete(eSilhouetteModelMtl::New(pool, nullptr), file, pool);
        ReadTwiceAndDelete(eLightEmitModelMtl::New(pool, nullptr), file, pool);
        ReadTwiceAndDelete(eDynamicLightModelMtl::New(pool, nullptr), file, pool);
        ReadTwiceAndDelete(eShadowVolumeModelMtl::New(pool, nullptr), file, pool);
        ReadTwiceAndDelete(eExtrudedShadowVolumeModelMtl::New(pool, nullptr), file, pool);
        ReadTwiceAndDelete(eShadowFillModelMtl::New(pool, nullptr), file, pool);
        ReadTwiceAndDelete(eStandardHeightmapMtl::New(pool, nullptr), file, pool);
        ReadTwiceAndDelete(eDynamicLightHeightmapMtl::New(pool, nullptr), file, pool);
    });
    return 0;
}
