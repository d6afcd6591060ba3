// Particle material blocks: the bytes as a file holding a standard particle-system
// material's stored form (its particle material block with the geometry material, material
// and object blocks inside, the diffuse texture reference, the platform chunk), read twice
// in a row into one material, so that a second read meets what the first left. Bad
// versions, lists and references must fail the read, and nothing may stay behind once the
// material is deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/render/material/eStandardParticleSystemMtl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz particleMtlBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.mtl", data, size, [&](cFile& file) {
        eStandardParticleSystemMtl* const material = eStandardParticleSystemMtl::New(pool, nullptr);
        material->Read(file, pool);
        material->Read(file, pool);
        delete material;
    });
    return 0;
}
