// Redraw blocks: the bytes as a file holding, in turn, a dynamic light template and a
// dynamic light, a shadow template and a shadow, a projector template and a projector
// (each template its fields around the dynamic template's block, each geometry a block
// around the dynamic geometry's), then a projected model, a projected dynamic and a
// projected heightmap material. Bad versions and material counts must fail the read, and nothing may stay behind once the objects are
// deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/render/light/eDynamicLight.h"
#include "eRuntime/render/light/eDynamicLightTemplate.h"
#include "eRuntime/render/light/eProjector.h"
#include "eRuntime/render/light/eProjectorTemplate.h"
#include "eRuntime/render/light/eShadow.h"
#include "eRuntime/render/light/eShadowTemplate.h"
#include "eRuntime/render/material/eProjectedDynamicMtl.h"
#include "eRuntime/render/material/eProjectedHeightmapMtl.h"
#include "eRuntime/render/material/eProjectedModelMtl.h"

namespace {

template <class T>
void ReadAndDelete(cFile& file, cMemPool* pool)
{
    T* const object = T::New(pool, nullptr);
    object->Read(file, pool);
    delete object;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz redrawBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.gt", data, size, [&](cFile& file) {
        ReadAndDelete<eDynamicLightTemplate>(file, pool);
        ReadAndDelete<eDynamicLight>(file, pool);
        ReadAndDelete<eShadowTemplate>(file, pool);
        ReadAndDelete<eShadow>(file, pool);
        ReadAndDelete<eProjectorTemplate>(file, pool);
        ReadAndDelete<eProjector>(file, pool);
        ReadAndDelete<eProjectedModelMtl>(file, pool);
        ReadAndDelete<eProjectedDynamicMtl>(file, pool);
        ReadAndDelete<eProjectedHeightmapMtl>(file, pool);
    });
    return 0;
}
