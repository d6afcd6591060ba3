// Sprite material blocks: the bytes as a file holding a standard sprite material's stored
// form (its sprite, material and object blocks inside, the diffuse texture reference, the
// type, the embedded texture-coordinate generator, the platform chunk), read twice in a row,
// then a sprite material set's, then a sprite's (its object block, orientation, size, the
// material reference, corners and hotspot). Bad versions and embedded objects must fail the
// read, and nothing may stay behind once the objects are deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/render/eSprite.h"
#include "eRuntime/render/eSpriteMtlSet.h"
#include "eRuntime/render/eStandardSpriteMtl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz spriteMtlBlocks", 4 * 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.mtl", data, size, [&](cFile& file) {
        eStandardSpriteMtl* const material = eStandardSpriteMtl::New(pool, nullptr);
        material->Read(file, pool);
        material->Read(file, pool);
        eSpriteMtlSet* const set = eSpriteMtlSet::New(pool, nullptr);
        set->Read(file, pool);
        eSprite* const sprite = eSprite::New(pool, nullptr);
        sprite->Read(file, pool);
        delete sprite;
        delete set;
        delete material;
    });
    return 0;
}
