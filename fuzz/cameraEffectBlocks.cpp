// Camera effect blocks: the bytes as a file holding a camera effect's stored form (its
// layers inside), read twice into one effect. Bad versions, counts and draw layers must
// fail the read, and nothing may stay behind once the effect is deleted.

#include "support/FuzzDataFile.h"

#include "eRuntime/effect/eCameraEffect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DataFileScope scope("fuzz cameraEffectBlocks", 1024 * 1024);
    cDynamicMemPool* const pool = scope.GetPool();
    scope.ReadInput("input.cfx", data, size, [&](cFile& file) {
        fuzz::ReadTwiceAndDelete(eCameraEffect::New(pool, nullptr), file, pool, [](const eCameraEffect& effect) {
            for (int i = 0; i < effect.GetNumLayers(); ++i) {
                if (const eCameraEffectLayer* const layer = effect.GetLayer(i)) {
                    (void)layer->GetLayer();
                }
            }
        });
    });
    return 0;
}
