// Lens flare blocks: the bytes as a file holding a lens flare's stored form (its sprites
// inside), read twice into one flare. Bad versions and counts must fail the read, and
// nothing may stay behind once the flare is deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/effect/eLensFlare.h"

#include "cFoundation/object/cPropertyDesc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz lensFlareBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.lfl", data, size, [&](cFile& file) {
        fuzz::ReadTwiceAndDelete(eLensFlare::New(pool, nullptr), file, pool, [](const eLensFlare& flare) {
            char name[cPropertyListParams::kLabelSize];
            for (int i = 0; i < flare.GetNumSprites(); ++i) {
                if (const eLensFlareSprite* const sprite = flare.GetSprite(i)) {
                    sprite->GetName(name);
                }
            }
        });
    });
    return 0;
}
